// The ooze's and the hornet's sprite sets as the build writes them into the
// game folder, loaded by name as a monster's stats file names them: standing,
// walking, attacking and being hit with one sequence per facing (down, right,
// up, left), and dying in sequence 0; every frame 32 by 32 on a clear ground,
// drawn at the monster's position with its body in the frame's middle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kSide = 32;
constexpr int kFacings = 4;
constexpr int kRight = 1;
constexpr int kLeft = 3;

struct MonsterSet {
    std::string file;
    int frames;  // per sequence
    bool byFacing;
};

std::vector<MonsterSet> MonsterSets() {
    std::vector<MonsterSet> sets;
    for (const char* monster : {"ooze", "hornet"}) {
        const std::string name = monster;
        sets.push_back({name + "-stand.npx", 2, true});
        sets.push_back({name + "-walk.npx", 4, true});
        sets.push_back({name + "-attack.npx", 3, true});
        sets.push_back({name + "-hit.npx", 2, true});
        sets.push_back({name + "-death.npx", 6, false});
    }
    return sets;
}

class MonsterArtTest : public SampleArtTest {
  protected:
    SpriteSet* Load(const std::string& file) {
        SpriteSet* set = cache_.LoadSpriteSet(file.c_str(), false);
        EXPECT_NE(set, nullptr) << file;
        return set;
    }
};

// The first row of the picture that holds a pixel, -1 for none.
int TopDrawnRow(Surface& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.GetPixelChecked(x, y) != 0) {
                return y;
            }
        }
    }
    return -1;
}

// Runs of drawn pixels along the rows, for each drawn pixel: low for solid
// shapes, near 1 for a sparse dither.
double RunsPerDrawnPixel(Surface& picture) {
    int runs = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool starts = picture.GetPixelChecked(x, y) != 0 &&
                                (x == 0 || picture.GetPixelChecked(x - 1, y) == 0);
            runs += starts ? 1 : 0;
        }
    }
    const int drawn = DrawnPixels(picture);
    return drawn > 0 ? static_cast<double>(runs) / drawn : 0.0;
}

// Drawn pixels of the 10-pixel square in the middle of the frame.
int DrawnInBodyBox(Surface& picture) {
    const int left = (picture.width - 10) / 2;
    const int top = (picture.height - 10) / 2;
    int drawn = 0;
    for (int y = top; y < top + 10; ++y) {
        for (int x = left; x < left + 10; ++x) {
            drawn += picture.GetPixelChecked(x, y) != 0 ? 1 : 0;
        }
    }
    return drawn;
}

// The mean of red, green and blue over the drawn pixels.
double MeanBrightness(Surface& picture) {
    double sum = 0.0;
    int drawn = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t pixel = picture.GetPixelChecked(x, y);
            if (pixel != 0) {
                uint8_t red = 0;
                uint8_t green = 0;
                uint8_t blue = 0;
                picture.PixelToRgb(pixel, red, green, blue);
                sum += (red + green + blue) / 3.0;
                ++drawn;
            }
        }
    }
    return drawn > 0 ? sum / drawn : 0.0;
}

bool IsMirrorOf(Surface& a, Surface& b) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.GetPixelChecked(x, y) != b.GetPixelChecked(a.width - 1 - x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(MonsterArtTest, EachSetHasItsSequencesOfSquareFramesOnAClearGround) {
    for (const MonsterSet& monster : MonsterSets()) {
        const int sequences = monster.byFacing ? kFacings : 1;
        const PackedSet expected{monster.file.c_str(), std::vector<int>(sequences, monster.frames),
                                 std::vector<int>(sequences, kSide)};
        ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
        SpriteSet* set = Load(monster.file);
        for (int sequence = 0; sequence < sequences; ++sequence) {
            for (int frame = 0; frame < monster.frames; ++frame) {
                Surface& picture = *set->GetFrame(sequence, frame);
                SCOPED_TRACE(::testing::Message()
                             << monster.file << " " << sequence << "/" << frame);
                EXPECT_EQ(picture.GetPixelChecked(kSide - 1, 0), 0u);
                EXPECT_EQ(picture.GetPixelChecked(0, kSide - 1), 0u);
                EXPECT_EQ(picture.GetPixelChecked(kSide - 1, kSide - 1), 0u);
            }
        }
    }
}

// Down, right and up are different pictures; left is right mirrored.
TEST_F(MonsterArtTest, TheMonstersTurnToEachFacing) {
    for (const MonsterSet& monster : MonsterSets()) {
        if (!monster.byFacing) {
            continue;
        }
        SCOPED_TRACE(monster.file);
        SpriteSet* set = Load(monster.file);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), kFacings);
        for (int frame = 0; frame < monster.frames; ++frame) {
            for (int facing = 0; facing < kLeft; ++facing) {
                for (int other = facing + 1; other < kLeft; ++other) {
                    EXPECT_FALSE(
                        SamePicture(*set->GetFrame(facing, frame), *set->GetFrame(other, frame)))
                        << "facings " << facing << " and " << other << ", frame " << frame;
                }
            }
            EXPECT_TRUE(IsMirrorOf(*set->GetFrame(kLeft, frame), *set->GetFrame(kRight, frame)))
                << "frame " << frame;
        }
    }
}

// Every frame differs from the one before it: the looped sets also from
// their last frame back to the first, the death one frame after another.
TEST_F(MonsterArtTest, EveryFrameMovesOnFromTheOneBefore) {
    for (const MonsterSet& monster : MonsterSets()) {
        SpriteSet* set = Load(monster.file);
        ASSERT_NE(set, nullptr);
        const int first = monster.byFacing ? 0 : 1;
        for (int sequence = 0; sequence < set->GetSequenceCount(); ++sequence) {
            ASSERT_EQ(set->GetFrameCount(sequence), monster.frames) << monster.file;
            for (int frame = first; frame < monster.frames; ++frame) {
                const int before = (frame + monster.frames - 1) % monster.frames;
                EXPECT_FALSE(
                    SamePicture(*set->GetFrame(sequence, before), *set->GetFrame(sequence, frame)))
                    << monster.file << " " << sequence << ": frames " << before << " and " << frame;
            }
        }
    }
}

// Standing, walking and attacking, the body fills most of the 10-pixel box
// in the frame's middle that the brains move and strike with.
TEST_F(MonsterArtTest, TheBodyCoversTheBoxInTheMiddleOfTheFrame) {
    for (const MonsterSet& monster : MonsterSets()) {
        if (monster.file.find("-hit") != std::string::npos || !monster.byFacing) {
            continue;
        }
        SpriteSet* set = Load(monster.file);
        ASSERT_NE(set, nullptr);
        for (int facing = 0; facing < set->GetSequenceCount(); ++facing) {
            for (int frame = 0; frame < set->GetFrameCount(facing); ++frame) {
                EXPECT_GE(DrawnInBodyBox(*set->GetFrame(facing, frame)), 50)
                    << monster.file << " " << facing << "/" << frame;
            }
        }
    }
}

// The first frame of being hit flashes white: brighter than standing.
TEST_F(MonsterArtTest, BeingHitFlashesWhite) {
    for (const char* monster : {"ooze", "hornet"}) {
        SpriteSet* stand = Load(std::string(monster) + "-stand.npx");
        SpriteSet* hit = Load(std::string(monster) + "-hit.npx");
        ASSERT_NE(stand, nullptr);
        ASSERT_NE(hit, nullptr);
        for (int facing = 0; facing < kFacings; ++facing) {
            const double standing = MeanBrightness(*stand->GetFrame(facing, 0));
            EXPECT_GT(MeanBrightness(*hit->GetFrame(facing, 0)), standing + 60.0)
                << monster << " " << facing;
            EXPECT_LT(MeanBrightness(*hit->GetFrame(facing, 1)), standing + 30.0)
                << monster << " " << facing;
        }
    }
}

// Dying, the ooze melts into a puddle and the hornet falls to the ground:
// the top of the picture sinks. The last frame fades out, dithered: its
// pixels break up into many more runs than the first frame's.
TEST_F(MonsterArtTest, DyingTheMonstersSinkAndFade) {
    for (const char* file : {"ooze-death.npx", "hornet-death.npx"}) {
        SCOPED_TRACE(file);
        SpriteSet* set = Load(file);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), 1);
        const int last = set->GetFrameCount(0) - 1;
        ASSERT_GT(last, 0);
        Surface& start = *set->GetFrame(0, 0);
        Surface& end = *set->GetFrame(0, last);
        EXPECT_GT(TopDrawnRow(end), TopDrawnRow(start) + 4);
        EXPECT_GT(RunsPerDrawnPixel(end), 3.0 * RunsPerDrawnPixel(start));
    }
}

}  // namespace
}  // namespace velquin::testing
