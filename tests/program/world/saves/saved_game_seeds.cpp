// Writes the seed saves of saved_game_fuzz into the folder given as its
// argument: worlds of a headless play mode with the PlayTester player, probe
// objects spawned from maps, variables of both scopes, an animation, an image,
// a queued message, and inventories of items of the stand-in item kind, one
// of them equipped. The probe maps go into the game directory's maps folder,
// where the fuzz target's loads read them again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/screen_effects.h"
#include "program/world/saves/saved_game.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/maps/map_fixtures.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"
#include "tools/map/map_writer.h"

namespace {

using velquin::MapObjectEntry;
using velquin::MapProperty;
using velquin::PlayMode;

constexpr uint32_t kStartTime = 200000;

const velquin::EngineServices& Services() {
    return velquin::GetEngineServices();
}

MapObjectEntry Probe(int32_t count, std::string label) {
    MapObjectEntry entry;
    entry.createName = "CreatePlayProbe";
    entry.instanceName = "probe";
    entry.properties = {{"Count", velquin::kMapPropertyInteger, count, {}},
                        {"Label", velquin::kMapPropertyString, 0, std::move(label)}};
    return entry;
}

// A map of the town art set naming the PlayTester plug-in, with a tree picture
// and these probes; answers the name to load it by.
std::string WriteProbeMap(const std::string& stem, std::vector<MapObjectEntry> probes) {
    velquin::MapFile map = velquin::testing::EmptyMap(20, 15, 3);
    map.plugins = {kPlayTesterLibrary};
    map.artSet = "town";
    map.midi = "town.mid";
    velquin::MapPictureEntry tree;
    tree.name = "tree.pcx";
    tree.x = 64;
    tree.y = 48;
    map.layers[0].pictures.push_back(tree);
    map.layers[0].objects = std::move(probes);
    const std::string name = "fuzz-seed-" + stem + ".map";
    const std::filesystem::path path = std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "maps" / name;
    std::filesystem::create_directories(path.parent_path());
    if (!velquin::tools::SaveMapFile(map, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return name;
}

// The player's handle: the play mode makes it first.
uint32_t Player() {
    uint32_t* found = Services().FindObjects("PLAYERCLASS", nullptr);
    const uint32_t player = found != nullptr ? found[0] : 0;
    Services().FreeEngineMemory(found);
    return player;
}

// The player carries herbs (one used, so it has an object), a dagger it has
// equipped and shurikens never used.
void FillPlayerInventory() {
    const uint32_t inventory = Services().CreateInventory(Player());
    Services().AddInventoryItem(inventory, "Herb", 3);
    Services().AddInventoryItem(inventory, "Wooden Dagger", 1);
    Services().AddInventoryItem(inventory, "Bronze Shuriken", 12);
    Services().UseInventoryItem(inventory, "Herb", 0);
    Services().EquipInventoryItem(inventory, "Wooden Dagger", 1);
}

// Two probe maps, the first requested; both variable scopes; an animation, an
// image, a name and a queued message; the screen's tail fields.
void FillWorld(PlayMode& play) {
    const uint32_t meadow =
        Services().LoadMap(WriteProbeMap("meadow", {Probe(3, "x"), Probe(5, "rect")}).c_str());
    Services().LoadMap(WriteProbeMap("cellar", {Probe(1, "down")}).c_str());
    play.Tables().variables->AddInt("Gold", 120);
    play.Tables().variables->AddString("HeroName", "Thael");
    play.Tables().variables->AddBool("MetKing", 1);
    play.Tables().variables->AddFloat("Speed", 1.5f);
    velquin::SettingsVariables()->AddInt("TextRed", 200);
    Services().CreateAnimation("art\\sparkle\\sparkle.npx");
    Services().LoadImageFile("art\\intro.pcx", 0);
    Services().AddName("a kept name");
    Services().PostObjectMessage(Player(), "PING", 1, 2);
    play.Effects().SetTint(true, 10, 20, 30);
    play.Effects().SetFade(velquin::kFadeToBlack, kStartTime - 50);
    play.SetCameraTarget(144, -16);
    velquin::Program().requestedMap = meadow;
}

void WriteSeed(PlayMode& play, const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path path = folder / name;
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && velquin::WriteSavedGame(play, file);
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

class HeadlessGame {
  public:
    HeadlessGame() {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        display_.SetMode(320, 240, 16, false);
        velquin::Program().modeManager = velquin::AcquireModeManager(&display_, nullptr);
        velquin::CreateServiceTables();
        if (!velquin::LoadedPlugins().AddPlugin(kPlayTesterLibrary)) {
            std::fprintf(stderr, "no %s in %s\n", kPlayTesterLibrary, VELQUIN_TEST_GAME_DIR);
            std::exit(1);
        }
    }
    ~HeadlessGame() {
        velquin::Program().modeManager->DeleteAllModes();
        velquin::ReleaseModeManager();
        velquin::Program().modeManager = nullptr;
        velquin::DeleteServiceTables();
        velquin::LoadedPlugins().UnloadAll();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // A fresh play mode, entered and current, with no settings left over.
    PlayMode& FreshPlay() {
        velquin::ModeManager& manager = *velquin::Program().modeManager;
        manager.DeleteAllModes();
        velquin::SettingsVariables()->Clear();
        PlayMode* play = manager.OpenPlayMode();
        manager.Update();
        play->MakeCurrent();
        return *play;
    }

  private:
    velquin::RawDisplay display_{nullptr, 0};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    HeadlessGame game;

    WriteSeed(game.FreshPlay(), folder, "player_only.sav");

    PlayMode& carrying = game.FreshPlay();
    FillPlayerInventory();
    WriteSeed(carrying, folder, "player_inventory.sav");

    PlayMode& full = game.FreshPlay();
    FillWorld(full);
    FillPlayerInventory();
    // A probe of the meadow carries an empty inventory of its own.
    uint32_t* probes = Services().FindObjects("PROBECLASS", nullptr);
    if (probes != nullptr) {
        Services().CreateInventory(probes[0]);
    }
    Services().FreeEngineMemory(probes);
    WriteSeed(full, folder, "full_world.sav");
    return 0;
}
