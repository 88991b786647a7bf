// The damage numbers' digits, flash and spark, and the footprints, as the
// build writes them into the game folder, loaded by name as the kinds load
// them: the sequences and frame counts they draw from, each frame a shape on a
// clear ground, the digits all different and the bold ones bolder.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

const PackedSet kSets[] = {
    // The digits 0 to 9, small and bold.
    {"rednumbers.npx", {10, 10}},
    {"purplenumbers.npx", {10, 10}},
    {"FlashNumbers01.npx", {10, 10}},
    // The glint, then the burst behind a fresh number.
    {"hit-thing.npx", {1, 1}},
    // By facing: down, right, up, left.
    {"Footprints.npx", {3, 3, 3, 3}},
};
const char* const kDigitSets[] = {"rednumbers.npx", "purplenumbers.npx", "FlashNumbers01.npx"};

class NumbersArtTest : public SampleArtTest {};

TEST_F(NumbersArtTest, EachSetHasTheSequencesItsKindDraws) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
    }
}

// Digits sit side by side at their width: all of one size, each its own
// picture, the bold ones with more ink than the small.
TEST_F(NumbersArtTest, TheDigitsAreDistinctAndOfOneSizeAndTheBoldOnesBolder) {
    for (const char* file : kDigitSets) {
        SCOPED_TRACE(file);
        SpriteSet* set = cache_.LoadSpriteSet(file, false);
        ASSERT_NE(set, nullptr);
        for (int sequence = 0; sequence < 2; ++sequence) {
            for (int digit = 0; digit < 10; ++digit) {
                Surface* picture = set->GetFrame(sequence, digit);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->width, 8) << sequence << "/" << digit;
                EXPECT_EQ(picture->height, 12) << sequence << "/" << digit;
                for (int other = digit + 1; other < 10; ++other) {
                    EXPECT_FALSE(SamePicture(*picture, *set->GetFrame(sequence, other)))
                        << sequence << ": " << digit << " and " << other;
                }
            }
        }
        for (int digit = 0; digit < 10; ++digit) {
            EXPECT_GT(DrawnPixels(*set->GetFrame(1, digit)), DrawnPixels(*set->GetFrame(0, digit)))
                << digit;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
