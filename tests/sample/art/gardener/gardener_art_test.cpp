// The gardener's sprite sets as the build writes them into the game folder,
// loaded by name as his walking character loads them: one sequence per facing
// (down, right, up, left) of his 32 by 64 frame, standing and walking.
#include <gtest/gtest.h>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 64;
constexpr int kWalkFrames = 4;

const PackedSet kSets[] = {
    {"gardener-stand.npx", {1, 1, 1, 1}},
    {"gardener-walk.npx", {kWalkFrames, kWalkFrames, kWalkFrames, kWalkFrames}},
};

class GardenerArtTest : public SampleArtTest {};

// The lowest row of the picture that holds a pixel.
int LowestDrawnRow(Surface& picture) {
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.GetPixelChecked(x, y) != 0) {
                return y;
            }
        }
    }
    return -1;
}

TEST_F(GardenerArtTest, EachSetHasAFrameSequencePerFacingStandingOnTheFrameBottom) {
    for (const PackedSet& expected : kSets) {
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
        SpriteSet* set = cache_.LoadSpriteSet(expected.file, false);
        for (int facing = 0; facing < set->GetSequenceCount(); ++facing) {
            for (int frame = 0; frame < set->GetFrameCount(facing); ++frame) {
                SCOPED_TRACE(::testing::Message()
                             << expected.file << " " << facing << "/" << frame);
                Surface* picture = set->GetFrame(facing, frame);
                EXPECT_EQ(picture->width, kFrameWidth);
                EXPECT_EQ(picture->height, kFrameHeight);
                EXPECT_GE(LowestDrawnRow(*picture), kFrameHeight - 8);
            }
        }
    }
}

// The facings are different pictures, the left one the right one mirrored,
// and his steps move: each walking frame differs from the one before it.
TEST_F(GardenerArtTest, HeTurnsToEachFacingAndHisStepsMove) {
    SpriteSet* stand = cache_.LoadSpriteSet("gardener-stand.npx", false);
    SpriteSet* walk = cache_.LoadSpriteSet("gardener-walk.npx", false);
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(stand->GetSequenceCount(), 4);
    ASSERT_EQ(walk->GetSequenceCount(), 4);
    for (int facing = 0; facing < 4; ++facing) {
        for (int other = facing + 1; other < 4; ++other) {
            EXPECT_FALSE(SamePicture(*stand->GetFrame(facing, 0), *stand->GetFrame(other, 0)))
                << facing << " and " << other;
        }
        ASSERT_EQ(walk->GetFrameCount(facing), kWalkFrames);
        for (int frame = 0; frame < kWalkFrames; ++frame) {
            const int next = (frame + 1) % kWalkFrames;
            EXPECT_FALSE(SamePicture(*walk->GetFrame(facing, frame), *walk->GetFrame(facing, next)))
                << "facing " << facing << ": frames " << frame << " and " << next;
        }
    }
    Surface* right = stand->GetFrame(1, 0);
    Surface* left = stand->GetFrame(3, 0);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            ASSERT_EQ(left->GetPixelChecked(x, y), right->GetPixelChecked(kFrameWidth - 1 - x, y))
                << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
