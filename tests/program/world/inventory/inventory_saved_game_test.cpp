// Inventories inside a whole saved game: a play mode whose PlayTester player
// carries an inventory of the stand-in items, saved and loaded as the saved
// game does it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "program/platform/modes/mode_manager.h"
#include "program/world/play/play_mode.h"
#include "program/world/saves/saved_game.h"
#include "tests/program/world/inventory/inventory_fixture.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin::testing {
namespace {

// The play mode makes its player first, with the first handle a table hands out.
constexpr uint32_t kPlayer = 31;
// A saved game ends with the play mode's tint, camera target and fade, and
// the game clock after them.
constexpr size_t kTailBytes = 21 + 8;

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

class InventorySavedGameTest : public InventoryTest {
  protected:
    void SetUp() override {
        InventoryTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "PlayTester.so",
                                   root_ / "PlayTester.so");
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
        // The play mode brings its own world and plug-in references.
        CurrentWorldTables() = WorldTables{};
        Program().playPlugins = nullptr;
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        ASSERT_TRUE(Objects().IsLive(kPlayer));
    }
    void TearDown() override {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        Program().playPlugins = &plugins_;
        InventoryTest::TearDown();
    }

    std::vector<uint8_t> Save() {
        std::vector<uint8_t> bytes;
        FILE* file = std::tmpfile();
        EXPECT_TRUE(WriteSavedGame(*play_, file));
        std::rewind(file);
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            bytes.push_back(static_cast<uint8_t>(c));
        }
        std::fclose(file);
        return bytes;
    }
    const GameObjectTable& Objects() const { return *play_->Tables().objects; }

    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
};

TEST_F(InventorySavedGameTest, AGameWhoseInventoryNamesThePlayerAsItsItemDoesNotLoad) {
    const uint32_t inventory = services().CreateInventory(kPlayer);
    services().AddInventoryItem(inventory, "Spear", 1);
    const uint32_t spear = services().EquipInventoryItem(inventory, "Spear", 1);
    const std::vector<uint8_t> saved = Save();
    ASSERT_TRUE(LoadSavedGame(*play_, saved)) << "the game as saved loads";

    // The spear's object is the last word of the inventories, before the tail.
    std::vector<uint8_t> forged = saved;
    const size_t spearObject = forged.size() - kTailBytes - 4;
    ASSERT_EQ(WordAt(forged, spearObject), spear);
    PutWord(forged, spearObject, kPlayer);
    EXPECT_FALSE(LoadSavedGame(*play_, forged));

    play_->MakeCurrent();
    EXPECT_EQ(services().GetInventoryObject(inventory, 0), spear);
    services().UnequipInventoryItem(inventory, kPlayer, 1);
    services().ReleaseInventory(inventory);
    EXPECT_TRUE(Objects().IsLive(kPlayer)) << "the inventory destroyed only its own item";
    EXPECT_FALSE(Objects().IsLive(spear));
}

}  // namespace
}  // namespace velquin::testing
