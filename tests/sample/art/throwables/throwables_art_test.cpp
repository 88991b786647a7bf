// The throwable rock's, its shadow's and the splash's sprite sets as the build
// writes them into the game folder, loaded by name as the kinds load them:
// the sequences, frame counts and sizes the kinds draw.
#include <gtest/gtest.h>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

const PackedSet kSets[] = {
    // Lying, the spot left behind, carried and flying, shattering.
    {"rock.npx", {1, 1, 1, 4}, {32, 32, 32, 32}},
    // A ripple, then the splash.
    {"splash.npx", {1, 5}, {32, 32}},
    {"shadow.npx", {1}},
};

class ThrowablesArtTest : public SampleArtTest {};

TEST_F(ThrowablesArtTest, EachSetHasTheSequencesItsKindDraws) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
    }
}

// The shadow lies flat under the rock: as wide as the rock, much lower.
TEST_F(ThrowablesArtTest, TheShadowIsAFlatEllipseAsWideAsTheRock) {
    SpriteSet* set = cache_.LoadSpriteSet("shadow.npx", false);
    ASSERT_NE(set, nullptr);
    Surface* shadow = set->GetFrame(0, 0);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->width, 32);
    EXPECT_LE(shadow->height * 2, shadow->width);
    EXPECT_NE(shadow->GetPixelChecked(shadow->width / 2, shadow->height / 2), 0u);
    EXPECT_EQ(shadow->GetPixelChecked(shadow->width - 1, shadow->height - 1), 0u);
}

// Each shattering frame shows the shards in another place.
TEST_F(ThrowablesArtTest, TheShatteringFramesDifferFromOneAnother) {
    SpriteSet* set = cache_.LoadSpriteSet("rock.npx", false);
    ASSERT_NE(set, nullptr);
    for (int frame = 1; frame < set->GetFrameCount(3); ++frame) {
        Surface* before = set->GetFrame(3, frame - 1);
        Surface* after = set->GetFrame(3, frame);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(SamePicture(*before, *after)) << frame;
    }
}

}  // namespace
}  // namespace velquin::testing
