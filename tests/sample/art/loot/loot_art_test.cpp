// The chest's and the loot's sprite sets as the build writes them into the
// game folder, loaded by the names the chest and the loot load: the sequences
// and frames they draw from, 32 by 32 shapes on a clear ground.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

struct LootSet {
    const char* file;
    std::vector<int> frames;  // by sequence
};

const LootSet kSets[] = {
    // The lid closed, then open.
    {"chest.npx", {2}},
    // Gold by amount (a few coins, a small pile, a pile, a heap), then the
    // herb, the fig seed and the peach.
    {"money.npx", {2, 2, 2, 2, 1, 1, 1}},
};

int DrawnPixels(Surface& picture) {
    int drawn = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            drawn += picture.GetPixelChecked(x, y) != 0 ? 1 : 0;
        }
    }
    return drawn;
}

bool SamePicture(Surface& a, Surface& b) {
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.GetPixelChecked(x, y) != b.GetPixelChecked(x, y)) {
                return false;
            }
        }
    }
    return a.width == b.width && a.height == b.height;
}

class LootArtTest : public SampleArtTest {};

TEST_F(LootArtTest, EachSetHasTheSequencesItsKindDraws) {
    for (const LootSet& expected : kSets) {
        SCOPED_TRACE(expected.file);
        SpriteSet* set = cache_.LoadSpriteSet(expected.file, false);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), static_cast<int>(expected.frames.size()));
        for (int sequence = 0; sequence < set->GetSequenceCount(); ++sequence) {
            ASSERT_EQ(set->GetFrameCount(sequence), expected.frames[sequence]) << sequence;
            for (int frame = 0; frame < set->GetFrameCount(sequence); ++frame) {
                Surface* picture = set->GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->width, 32);
                EXPECT_EQ(picture->height, 32);
                EXPECT_GT(DrawnPixels(*picture), 0) << sequence << "/" << frame;
                EXPECT_EQ(picture->GetPixelChecked(0, 0), 0u) << sequence << "/" << frame;
            }
        }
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
