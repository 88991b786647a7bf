// The spells' sprite sets as the build writes them into the game folder,
// loaded by name as the spells load them: the sequences and frame counts the
// spells draw from, each frame a shape on a clear ground.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

const PackedSet kSets[] = {
    // Flight by facing (down, right, up, left), then the burst.
    {"Fireball.npx", {3, 3, 3, 3, 4}},
    {"Dazer.npx", {4}},
    // Whole, then cracked.
    {"Frostbite.npx", {3, 3}},
};

class MagicArtTest : public SampleArtTest {};

TEST_F(MagicArtTest, EachSpellSetHasTheSequencesItsSpellDraws) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
    }
}

// The flight frames differ by facing: each points its own way.
TEST_F(MagicArtTest, TheFireballsFacingsAreDifferentPictures) {
    SpriteSet* set = cache_.LoadSpriteSet("Fireball.npx", false);
    ASSERT_NE(set, nullptr);
    for (int facing = 0; facing < 4; ++facing) {
        for (int other = facing + 1; other < 4; ++other) {
            Surface* a = set->GetFrame(facing, 0);
            Surface* b = set->GetFrame(other, 0);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            bool differs = a->width != b->width || a->height != b->height;
            for (int y = 0; y < a->height && !differs; ++y) {
                for (int x = 0; x < a->width && !differs; ++x) {
                    differs = a->GetPixelChecked(x, y) != b->GetPixelChecked(x, y);
                }
            }
            EXPECT_TRUE(differs) << facing << " and " << other;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
