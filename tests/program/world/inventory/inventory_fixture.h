// A world with inventories: the stand-in item kind installed as the
// inventory plug-in of a throw-away game directory, an item table written by
// our writer, an icon sprite set and a memory display to draw on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "program/core/platform_state.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/services/table/program_services.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_ref_list.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/world/inventory/item_kind_log.h"
#include "tests/program/world/world_fixture.h"
#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

inline constexpr const char* kIconSet = "art\\items\\items.npx";

// Type 0/0 and 1/3 are used up; Dud's object is never made; Echo takes itself
// out of the inventory when used; Plain has no icon.
inline constexpr const char* kItemSource = R"(# items of the tests
[Herb]
type = 0
subtype = 0
plugin = herbs.dll
create = CreateHerb
use = UseHerb
price = 10
icon = art\items\items.npx
sequence = 1
text = Restores 10 HP
[Spear]
type = 1
subtype = 2
plugin = arms.dll
create = CreateSpear
use = UseSpear
price = 120
icon = art\items\items.npx
sequence = 0
text = A long spear.
[Shuriken]
type = 1
subtype = 3
price = 4
icon = art\items\items.npx
[Ring]
type = 0
subtype = 1
price = 300
icon = art\items\items.npx
[Dud]
type = 2
[Echo]
type = 2
[Plain]
type = 2
subtype = 1
text = Nothing to see.
)";

// The tables a play mode owns that inventories and item objects use.
struct InventoryWorld : WorldSet {
    // Destroyed before the base's tables: inventories destroy their item objects.
    InventoryTable inventories;

    WorldTables Tables() {
        WorldTables tables = WorldSet::Tables();
        tables.inventories = &inventories;
        return tables;
    }
    // Inventories first: they destroy their item objects.
    void Clear() {
        inventories.Clear();
        objects.Clear();
    }
};

class InventoryTest : public TempGameDir {
  protected:
    InventoryTest() : display_(nullptr, 0), plugins_(LoadedPlugins()) {}

    void SetUp() override {
        TempGameDir::SetUp();
        std::filesystem::copy_file(
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "InventoryProbe.so",
            root_ / "inventory.so");
        WriteItemTable(kItemSource);
        WriteIconSet();
        ASSERT_TRUE(display_.SetMode(64, 48, 16, false));
        savedDisplay_ = Platform().memoryDisplay;
        Platform().memoryDisplay = &display_;
        savedTables_ = CurrentWorldTables();
        CurrentWorldTables() = world.Tables();
        Program().playPlugins = &plugins_;
        os::FreezeClock(true);
        os::SetTickCount(500000);
    }
    void TearDown() override {
        CurrentWorldTables() = world.Tables();
        world.Clear();
        plugins_.Clear();
        LoadedPlugins().UnloadAll();
        Program().playPlugins = nullptr;
        os::FreezeClock(false);
        CurrentWorldTables() = savedTables_;
        Platform().memoryDisplay = savedDisplay_;
        TempGameDir::TearDown();
    }

    void WriteItemTable(const std::string& source) {
        std::string error;
        const auto records = tools::ParseItemSource(source, error);
        ASSERT_TRUE(records) << error;
        const auto bytes = tools::EncodeItemTable(*records, error);
        ASSERT_TRUE(bytes) << error;
        WriteFile("config/inventory.cfg", *bytes);
    }

    // Sequence 0 a red pixel pair, sequence 1 a green one.
    void WriteIconSet() {
        const std::vector<std::vector<tools::NpxFrameSource>> sequences = {
            {tools::MakeNpxFrame("red", tools::RgbPicture{2, 1, {200, 0, 0, 200, 0, 0}})},
            {tools::MakeNpxFrame("green", tools::RgbPicture{2, 1, {0, 200, 0, 0, 200, 0}})},
        };
        const tools::Bytes bytes = tools::WriteNpx(100, sequences);
        WriteFile("art/items/items.npx", std::string(bytes.begin(), bytes.end()));
    }

    // The lines the item kind has logged since the last call.
    static std::vector<std::string> TakeLog() { return TakeItemKindLog(); }

    // A new inventory of the owner in the current table, and its manager.
    InventoryManager& NewInventory(uint32_t owner, uint32_t* handle = nullptr) {
        const uint32_t made = services().CreateInventory(owner);
        if (handle != nullptr) {
            *handle = made;
        }
        return *world.inventories.Get(made);
    }

    static const EngineServices& services() { return GetEngineServices(); }

    Surface& BackBuffer() { return *display_.GetBackBuffer(); }

    InventoryWorld world;
    RawDisplay display_;
    PluginRefList plugins_;

  private:
    Display* savedDisplay_ = nullptr;
    WorldTables savedTables_;
};

}  // namespace velquin::testing
