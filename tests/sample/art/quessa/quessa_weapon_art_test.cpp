// The heroine's weapon sprites, "quessa-weapon.npx", as the build writes them
// into the game folder: the sequences that the items name and the frames that
// her weapon tables choose, each lying on her body where the tables put it.
#include <gtest/gtest.h>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kSpear = 2;
constexpr int kShuriken = 5;

// A weapon frame placed against a frame of a stance or attack picture, as the
// first frame of a table entry places it: the picture's corner plus dx, dy.
struct Held {
    const char* poses;
    int facing;
    int sequence;
    int frame;
    int dx;
    int dy;
};

constexpr Held kHeld[] = {
    {"quessa-spear-stance.npx", 0, kSpear, 6, 23, 21},
    {"quessa-spear-stance.npx", 1, kSpear, 5, 21, 24},
    {"quessa-spear-stance.npx", 2, kSpear, 15, 6, 11},
    {"quessa-spear-stance.npx", 3, kSpear, 11, 11, 24},
    {"quessa-spear-attack.npx", 0, kSpear, 8, 23, 36},
    {"quessa-spear-attack.npx", 1, kSpear, 4, 38, 22},
    {"quessa-spear-attack.npx", 2, kSpear, 0, 6, 3},
    {"quessa-spear-attack.npx", 3, kSpear, 12, -6, 22},
    {"quessa-shuriken-stance.npx", 0, kShuriken, 0, 9, 4},
    {"quessa-shuriken-stance.npx", 1, kShuriken, 0, 3, 4},
    {"quessa-shuriken-stance.npx", 2, kShuriken, 1, -9, 10},
    {"quessa-shuriken-stance.npx", 3, kShuriken, 0, -2, 4},
};

class QuessaWeaponArtTest : public SampleArtTest {
  protected:
    SpriteSet* Load(const char* file) {
        SpriteSet* set = cache_.LoadSpriteSet(file, false);
        EXPECT_NE(set, nullptr) << file;
        return set;
    }

    static int DrawnRowsFrom(Surface& picture, int firstRow) {
        int rows = 0;
        for (int y = firstRow; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.GetPixelChecked(x, y) != 0) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

// The items answer 2 (spears) and 5 (shuriken); the other sequences hold one
// frame each. The spear has a frame for each entry of its tables, the
// shuriken two.
TEST_F(QuessaWeaponArtTest, TheSetHoldsTheSequencesAndFramesTheTablesName) {
    SpriteSet* set = Load("quessa-weapon.npx");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSequenceCount(), 6);
    const int frames[] = {1, 1, 16, 1, 1, 2};
    for (int sequence = 0; sequence < 6; ++sequence) {
        SCOPED_TRACE(sequence);
        ASSERT_EQ(set->GetFrameCount(sequence), frames[sequence]);
        for (int frame = 0; frame < frames[sequence]; ++frame) {
            Surface* picture = set->GetFrame(sequence, frame);
            ASSERT_NE(picture, nullptr) << frame;
            EXPECT_GT(DrawnRowsFrom(*picture, 0), 0) << frame;
        }
    }
    // Held up while she faces away, the spear reaches below the 47 rows that
    // are drawn behind her.
    Surface* up = set->GetFrame(kSpear, 15);
    ASSERT_NE(up, nullptr);
    EXPECT_GT(DrawnRowsFrom(*up, 47), 0);
}

// Placed as the tables place it, each weapon covers some of her body's
// pixels: it is in her hands, not beside her.
TEST_F(QuessaWeaponArtTest, EachWeaponPlacedByItsEntryLiesOnHerBody) {
    constexpr int kLeastCovered = 4;
    SpriteSet* weapons = Load("quessa-weapon.npx");
    ASSERT_NE(weapons, nullptr);
    for (const Held& held : kHeld) {
        SCOPED_TRACE(::testing::Message() << held.poses << " facing " << held.facing);
        SpriteSet* poses = Load(held.poses);
        ASSERT_NE(poses, nullptr);
        Surface* body = poses->GetFrame(held.facing, 0);
        Surface* weapon = weapons->GetFrame(held.sequence, held.frame);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(weapon, nullptr);
        int covered = 0;
        for (int y = 0; y < weapon->height; ++y) {
            for (int x = 0; x < weapon->width; ++x) {
                const int bx = x + held.dx;
                const int by = y + held.dy;
                covered += weapon->GetPixelChecked(x, y) != 0 && bx >= 0 && by >= 0 &&
                           bx < body->width && by < body->height &&
                           body->GetPixelChecked(bx, by) != 0;
            }
        }
        EXPECT_GE(covered, kLeastCovered);
    }
}

}  // namespace
}  // namespace velquin::testing
