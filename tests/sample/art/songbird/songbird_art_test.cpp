// The heroine's songbird sets as the build writes them into the game folder,
// loaded by name as her bird animations load them: a small bird by facing,
// and its shadow at the feet of her 32 by 64 frame.
#include <gtest/gtest.h>

#include <utility>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kFacings = 4;

struct BirdSet {
    const char* file;
    int frames;
};

// The bird's drawing shows each at her facing and waits for the end of the
// hit and the peck.
constexpr BirdSet kBirdSets[] = {
    {"songbird-stand.npx", 4},
    {"songbird-walk.npx", 4},
    {"songbird-attack.npx", 3},
    {"songbird-hit.npx", 2},
};

class SongbirdArtTest : public SampleArtTest {
  protected:
    SpriteSet* Load(const char* file) {
        SpriteSet* set = cache_.LoadSpriteSet(file, false);
        EXPECT_NE(set, nullptr) << file;
        return set;
    }

    // The rows of the picture that hold a pixel: the first and the last.
    static std::pair<int, int> DrawnRows(Surface& picture) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.GetPixelChecked(x, y) != 0) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(SongbirdArtTest, EveryBirdSetHasAFacingsSequencesOfASmallBird) {
    for (const BirdSet& bird : kBirdSets) {
        SCOPED_TRACE(bird.file);
        SpriteSet* set = Load(bird.file);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), kFacings);
        for (int facing = 0; facing < kFacings; ++facing) {
            ASSERT_EQ(set->GetFrameCount(facing), bird.frames) << facing;
            for (int frame = 0; frame < bird.frames; ++frame) {
                Surface* picture = set->GetFrame(facing, frame);
                ASSERT_NE(picture, nullptr);
                EXPECT_GE(picture->width, 24);
                EXPECT_LE(picture->width, 32);
                EXPECT_GE(picture->height, 24);
                EXPECT_LE(picture->height, 32);
                EXPECT_GE(DrawnRows(*picture).first, 0) << "an empty picture";
            }
        }
    }
}

// Drawn at the frame's top left corner as the bird is, the shadow lies on
// the ground at her feet, below the hovering bird.
TEST_F(SongbirdArtTest, TheShadowLiesAtTheFeetOfTheFrame) {
    SpriteSet* set = Load("bird-shadow.npx");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSequenceCount(), kFacings);
    for (int facing = 0; facing < kFacings; ++facing) {
        ASSERT_EQ(set->GetFrameCount(facing), 1);
        Surface* picture = set->GetFrame(facing, 0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 64);
        const auto [first, last] = DrawnRows(*picture);
        EXPECT_GE(first, 48) << facing;
        EXPECT_LT(last, 64) << facing;
    }
}

}  // namespace
}  // namespace velquin::testing
