// libFuzzer target for loading saved games: any bytes load into a headless
// play mode without harm, a refused load leaves the world as it was, and a
// world that loads saves to bytes that load again. The play mode has the
// PlayTester player as in the game; the game directory holds the probe
// plug-ins (PlayTester, the stand-in item kind as "inventory.dll"), the item
// table and the maps of the seeds, so that saves listing plug-ins load them,
// their objects are rebound to the kinds' functions and told "LOAD", and
// their inventories find their items. Every input starts from the fresh play
// mode's world, which is loaded again after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "os/system/library.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/world/inventory/inventory_manager.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "program/world/saves/saved_game.h"
#include "tests/program/world/inventory/item_kind_exports.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes WorldBytes(velquin::PlayMode& play) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    if (file == nullptr || !velquin::WriteSavedGame(play, file)) {
        std::abort();
    }
    std::fclose(file);
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

// Loads every plug-in of the game directory once for the whole run: the
// fuzzer keeps the coverage counters of each instrumented library it has
// seen, so none may be unmapped when a load frees its last use. The shared
// libraries beside them ("lib...so", the plug-ins' platform layer) are no
// plug-ins: loaded again from this folder they would be a second copy of the
// one the fuzzer links.
void KeepPluginsLoaded() {
    for (const auto& entry : std::filesystem::directory_iterator(VELQUIN_TEST_GAME_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".so" && !name.starts_with("lib")) {
            os::LoadLibrary(name);
        }
    }
}

// An export of a probe plug-in; the use of the library taken here is kept too.
template <typename Function>
Function ProbeExport(const char* library, const char* name) {
    auto function = reinterpret_cast<Function>(os::GetProcAddress(os::LoadLibrary(library), name));
    if (function == nullptr) {
        std::fprintf(stderr, "no %s in %s of %s\n", name, library, VELQUIN_TEST_GAME_DIR);
        std::abort();
    }
    return function;
}

// The probes log every call; the logs would grow for the whole run.
void ClearProbeLogs() {
    static const auto clearTester =
        ProbeExport<PlayTesterClearLogFunction>(kPlayTesterLibrary, kPlayTesterClearLog);
    static const auto clearItems =
        ProbeExport<ItemClearLogFunction>(velquin::kInventoryPlugin, kItemClearLog);
    clearTester();
    clearItems();
}

struct Harness {
    velquin::PlayMode* play = nullptr;
    // The fresh play mode's world, which every input starts from.
    Bytes start;
};

Harness& HeadlessPlay() {
    static Harness harness = [] {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        KeepPluginsLoaded();
        static velquin::RawDisplay display(nullptr, 0);
        display.SetMode(320, 240, 16, false);
        velquin::ProgramState& program = velquin::Program();
        program.modeManager = velquin::AcquireModeManager(&display, nullptr);
        velquin::CreateServiceTables();
        // The play mode's player.
        if (!velquin::LoadedPlugins().AddPlugin(kPlayTesterLibrary)) {
            std::abort();
        }
        Harness made;
        made.play = program.modeManager->OpenPlayMode();
        program.modeManager->Update();
        // The probes' statics are made before the handler below, so that they
        // outlive the Destroy calls it makes: a save tells the player's kind
        // "SAVE", and clearing the logs reaches both plug-ins.
        made.start = WorldBytes(*made.play);
        ClearProbeLogs();
        // The play mode goes before the program's statics that it uses.
        std::atexit([] { velquin::Program().modeManager->DeleteAllModes(); });
        return made;
    }();
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& harness = HeadlessPlay();
    velquin::PlayMode& play = *harness.play;
    const Bytes before = WorldBytes(play);
    if (velquin::LoadSavedGame(play, std::span<const uint8_t>(data, size))) {
        if (!velquin::LoadSavedGame(play, WorldBytes(play))) {
            std::abort();
        }
        // What the input loaded goes within it: each input starts from the
        // same world, and a failure belongs to the input that caused it.
        if (!velquin::LoadSavedGame(play, harness.start)) {
            std::abort();
        }
    } else if (WorldBytes(play) != before) {
        std::abort();
    }
    ClearProbeLogs();
    return 0;
}
