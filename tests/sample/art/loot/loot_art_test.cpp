// The chest's and the loot's sprite sets as the build writes them into the
// game folder, loaded by the names the chest and the loot load: the sequences
// and frames they draw from, 32 by 32 shapes on a clear ground.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

const PackedSet kSets[] = {
    // The lid closed, then open.
    {"chest.npx", {2}, {32}},
    // Gold by amount (a few coins, a small pile, a pile, a heap), then the
    // herb, the fig seed and the peach.
    {"money.npx", {2, 2, 2, 2, 1, 1, 1}, {32, 32, 32, 32, 32, 32, 32}},
};

class LootArtTest : public SampleArtTest {};

TEST_F(LootArtTest, EachSetHasTheSequencesItsKindDraws) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
    }
}

TEST_F(LootArtTest, TheOpenChestDiffersFromTheClosedOne) {
    SpriteSet* set = cache_.LoadSpriteSet("chest.npx", false);
    ASSERT_NE(set, nullptr);
    Surface* closed = set->GetFrame(0, 0);
    Surface* open = set->GetFrame(0, 1);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(SamePicture(*closed, *open));
}

// More gold covers more ground.
TEST_F(LootArtTest, TheGoldGrowsWithItsAmount) {
    SpriteSet* set = cache_.LoadSpriteSet("money.npx", false);
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->GetSequenceCount(), 4);
    for (int sequence = 1; sequence < 4; ++sequence) {
        Surface* smaller = set->GetFrame(sequence - 1, 0);
        Surface* larger = set->GetFrame(sequence, 0);
        ASSERT_NE(smaller, nullptr);
        ASSERT_NE(larger, nullptr);
        EXPECT_LT(DrawnPixels(*smaller), DrawnPixels(*larger)) << sequence;
    }
}

}  // namespace
}  // namespace velquin::testing
