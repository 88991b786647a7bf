// The door's and the bush's sprite sets as the build writes them into the
// game folder, loaded by name as the kinds load them: the sequences, frame
// counts and sizes the kinds draw and measure.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

const PackedSet kSets[] = {
    // Closed, open.
    {"door.npx", {2}, {64}},
    // Standing, then the cut leaves.
    {"bush.npx", {1, 5}, {32, 48}},
};

class DoorsArtTest : public SampleArtTest {};

TEST_F(DoorsArtTest, EachSetHasTheSequencesAndSizesItsKindDraws) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kAny));
    }
}

// The bush stands on a clear ground, so that the map shows around it.
TEST_F(DoorsArtTest, TheBushsCornersAreClear) {
    SpriteSet* set = cache_.LoadSpriteSet("bush.npx", false);
    ASSERT_NE(set, nullptr);
    for (int sequence = 0; sequence < set->GetSequenceCount(); ++sequence) {
        Surface* picture = set->GetFrame(sequence, 0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetPixelChecked(0, 0), 0u) << sequence;
        EXPECT_EQ(picture->GetPixelChecked(picture->width - 1, 0), 0u) << sequence;
    }
}

// Closed, the doorway is filled with the door; open, it shows something else.
TEST_F(DoorsArtTest, TheOpenDoorDiffersFromTheClosedOneOnlyInItsDoorway) {
    SpriteSet* set = cache_.LoadSpriteSet("door.npx", false);
    ASSERT_NE(set, nullptr);
    Surface* closed = set->GetFrame(0, 0);
    Surface* open = set->GetFrame(0, 1);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    bool doorwayDiffers = false;
    for (int y = 0; y < closed->height; ++y) {
        for (int x = 0; x < closed->width; ++x) {
            const bool differs = closed->GetPixelChecked(x, y) != open->GetPixelChecked(x, y);
            const bool inDoorway = x >= 16 && x < 48;
            if (!inDoorway) {
                ASSERT_FALSE(differs) << x << "," << y;
            }
            doorwayDiffers = doorwayDiffers || differs;
        }
    }
    EXPECT_TRUE(doorwayDiffers);
}

}  // namespace
}  // namespace velquin::testing
