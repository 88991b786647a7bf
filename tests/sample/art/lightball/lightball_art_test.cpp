// The follower's sprite sets as the build writes them into the game folder,
// loaded by name as its animations load them.
#include <gtest/gtest.h>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kFacings = 4;
constexpr int kBurst = 4;  // the sequences after those by facing
constexpr int kGlow = 5;
constexpr int kBallSize = 16;

using LightballArtTest = SampleArtTest;

// The ball pulses, and trails its glow, in two to four frames by facing,
// all of one size; the burst follows, then the glow drawn beneath it, wider
// than the ball on both sides.
TEST_F(LightballArtTest, TheSetsHoldTheSequencesTheFollowerShows) {
    SpriteSet* stand = cache_.LoadSpriteSet("lightball-stand.npx", false);
    SpriteSet* walk = cache_.LoadSpriteSet("lightball-walk.npx", false);
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(stand->GetSequenceCount(), kGlow + 1);
    ASSERT_EQ(walk->GetSequenceCount(), kFacings);
    for (SpriteSet* set : {stand, walk}) {
        for (int sequence = 0; sequence < kFacings; ++sequence) {
            SCOPED_TRACE(::testing::Message() << "sequence " << sequence);
            const int frames = set->GetFrameCount(sequence);
            EXPECT_GE(frames, 2);
            EXPECT_LE(frames, 4);
            EXPECT_EQ(frames, set->GetFrameCount(0));
            for (int frame = 0; frame < frames; ++frame) {
                Surface* picture = set->GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->width, kBallSize);
                EXPECT_EQ(picture->height, kBallSize);
            }
        }
    }
    ASSERT_GE(stand->GetFrameCount(kBurst), 2);
    for (int frame = 0; frame < stand->GetFrameCount(kBurst); ++frame) {
        Surface* picture = stand->GetFrame(kBurst, frame);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, kBallSize) << "the ball keeps its size while it bursts";
    }
    ASSERT_GE(stand->GetFrameCount(kGlow), 1);
    Surface* glow = stand->GetFrame(kGlow, 0);
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->width, kBallSize);
    EXPECT_EQ(glow->width % 2, 0) << "centred on the ball";
    EXPECT_EQ(glow->height, glow->width);
}

// The ball's middle is lit in every picture of the sets by facing.
TEST_F(LightballArtTest, EveryBallPictureIsLitInTheMiddle) {
    for (const char* file : {"lightball-stand.npx", "lightball-walk.npx"}) {
        SpriteSet* set = cache_.LoadSpriteSet(file, false);
        ASSERT_NE(set, nullptr) << file;
        for (int sequence = 0; sequence < kFacings; ++sequence) {
            for (int frame = 0; frame < set->GetFrameCount(sequence); ++frame) {
                Surface* picture = set->GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr);
                EXPECT_NE(picture->GetPixelChecked(kBallSize / 2, kBallSize / 2), 0u)
                    << file << " " << sequence << "/" << frame;
            }
        }
    }
}

}  // namespace
}  // namespace velquin::testing
