// The items' icons and the thrown shuriken's star as the build writes them
// into the game folder, loaded by the names the item table and the star load:
// an icon for every item stem of the generator's list, in its order, each a
// 32 by 32 picture of its own; the star spinning.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kIconSide = 32;
constexpr const char* kIcons = "inventory-icons.npx";
constexpr const char* kStar = "shuriken-(bronze).npx";

// The stems whose order fixes the icons' sequence numbers: one a line, "#"
// lines are comments.
std::vector<std::string> IconStems() {
    std::ifstream list(VELQUIN_SOURCE_DIR "/sample/art/inventory/inventory_icons.txt");
    std::vector<std::string> stems;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#') {
            stems.push_back(line);
        }
    }
    return stems;
}

class InventoryArtTest : public SampleArtTest {};

TEST_F(InventoryArtTest, EveryItemStemHasOneIconOfOneFrame) {
    const std::vector<std::string> stems = IconStems();
    ASSERT_FALSE(stems.empty());
    const PackedSet expected{kIcons, std::vector<int>(stems.size(), 1),
                             std::vector<int>(stems.size(), kIconSide)};
    ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, expected, Corner::kClear));
}

// No two items look alike, not even the rings or potions that differ only by
// the colour of their stone or drink.
TEST_F(InventoryArtTest, NoTwoIconsAreTheSamePicture) {
    SpriteSet* set = cache_.LoadSpriteSet(kIcons, false);
    ASSERT_NE(set, nullptr);
    const std::vector<std::string> stems = IconStems();
    ASSERT_EQ(set->GetSequenceCount(), static_cast<int>(stems.size()));
    for (int a = 0; a < set->GetSequenceCount(); ++a) {
        for (int b = a + 1; b < set->GetSequenceCount(); ++b) {
            Surface* first = set->GetFrame(a, 0);
            Surface* second = set->GetFrame(b, 0);
            ASSERT_NE(first, nullptr) << stems[a];
            ASSERT_NE(second, nullptr) << stems[b];
            EXPECT_FALSE(SamePicture(*first, *second)) << stems[a] << " and " << stems[b];
        }
    }
}

// The star flies as sequence 0, its size its hit box; each frame turns it on.
TEST_F(InventoryArtTest, TheStarSpinsThroughFramesOfOneSquareSize) {
    ASSERT_NO_FATAL_FAILURE(ExpectPackedSet(cache_, {kStar, {4}, {16}}, Corner::kClear));
    SpriteSet* set = cache_.LoadSpriteSet(kStar, false);
    ASSERT_NE(set, nullptr);
    for (int frame = 0; frame < set->GetFrameCount(0); ++frame) {
        const int next = (frame + 1) % set->GetFrameCount(0);
        Surface* shown = set->GetFrame(0, frame);
        Surface* after = set->GetFrame(0, next);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(SamePicture(*shown, *after)) << frame << " and " << next;
    }
}

}  // namespace
}  // namespace velquin::testing
