// Saving and loading a world of 1,000 probe objects and 2,000 variables,
// beside the reference: writing the same bytes to a file with fwrite and
// reading them back with fread. The ratio is what the saved form costs beyond
// moving its bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "program/world/saves/saved_game.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin {
namespace {

constexpr int kObjects = 1000;
constexpr int kVariables = 2000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<uint8_t> FileContents(FILE* file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

void SaveAndLoad_vs_fwriteAndFread(benchmark::State& state) {
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    CreateServiceTables();
    RawDisplay display(nullptr, 0);
    display.SetMode(320, 240, 16, false);
    ModeManager* manager = AcquireModeManager(&display, nullptr);
    Program().modeManager = manager;
    LoadedPlugins().AddPlugin(kPlayTesterLibrary);
    reinterpret_cast<PlayTesterSetLoggingFunction>(
        LoadedPlugins().FindExport(kPlayTesterSetLogging))(0);
    PlayMode* play = manager->OpenPlayMode();
    manager->Update();
    play->MakeCurrent();
    const EngineServices& services = GetEngineServices();
    const uint32_t town = services.LoadMap("town.map");
    const CreateParam params[] = {IntParam(0), TextParam(""), 0, 0};
    for (int i = 0; i < kObjects; ++i) {
        services.CreateObject("CreatePlayProbe", params, town);
    }
    for (int i = 0; i < kVariables; ++i) {
        play->Tables().variables->AddInt(("Counter" + std::to_string(i)).c_str(), i);
    }

    FILE* file = std::tmpfile();
    double ours = 0;
    double reference = 0;
    size_t savedBytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::rewind(file);
        WriteSavedGame(*play, file);
        std::vector<uint8_t> saved = FileContents(file);
        bool loaded = LoadSavedGame(*play, saved);
        const double oursNow = SecondsSince(start);
        savedBytes = saved.size();

        start = Clock::now();
        std::rewind(file);
        std::fwrite(saved.data(), 1, saved.size(), file);
        std::vector<uint8_t> again = FileContents(file);
        const double referenceNow = SecondsSince(start);
        benchmark::DoNotOptimize(again.data());
        if (!loaded) {
            state.SkipWithError("the save did not load back");
            break;
        }

        ours += oursNow;
        reference += referenceNow;
        state.SetIterationTime(oursNow);
    }
    std::fclose(file);
    state.counters["bytes"] = static_cast<double>(savedBytes);
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;

    manager->DeleteAllModes();
    ReleaseModeManager();
    Program().modeManager = nullptr;
    LoadedPlugins().UnloadAll();
    DeleteServiceTables();
}

BENCHMARK(SaveAndLoad_vs_fwriteAndFread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
