// One full world step (PlayMode::Step) of the sample map with 100, 1,000 and
// 5,000 probe objects that register a rectangle on "COLLISIONRECT" and test
// it in their Calc, beside the reference: the same kinds' Message and Calc
// functions called straight from an array of the same records. The cost per
// object shows that the step stays linear; the ratio is what the step adds
// to the objects' own work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "os/game_files.h"
#include "plugins/include/messages.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/maps/map_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin {
namespace {

// A play mode on the sample map holding `count` probes, its tables current.
class PlayWorld {
  public:
    explicit PlayWorld(int64_t count) {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display_.SetMode(320, 240, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        LoadedPlugins().AddPlugin(kPlayTesterLibrary);
        reinterpret_cast<PlayTesterSetLoggingFunction>(
            LoadedPlugins().FindExport(kPlayTesterSetLogging))(0);
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        const EngineServices& services = GetEngineServices();
        const uint32_t town = services.LoadMap("town.map");
        Program().requestedMap = town;
        play_->Step();
        const CreateParam params[] = {IntParam(0), TextParam("rect"), 0, 0};
        for (int64_t i = 0; i < count; ++i) {
            const uint32_t handle = services.CreateObject("CreatePlayProbe", params, town);
            records_.push_back(play_->Tables().objects->Get(handle));
        }
    }
    ~PlayWorld() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        LoadedPlugins().UnloadAll();
    }

    void Step() { play_->Step(); }
    // The reference: the probes' own calls on emptied grids, without the
    // world around them.
    void DirectCalls() {
        play_->Tables().maps->ClearCollisionGrids();
        for (GameObject* record : records_) {
            record->message(record, msg::kCollisionRect, 0, 0);
        }
        for (GameObject* record : records_) {
            record->calc(record);
        }
        benchmark::ClobberMemory();
    }

  private:
    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
    std::vector<GameObject*> records_;
};

void SetPerObject(benchmark::State& state) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Run>
double SecondsPerRun(Run&& run, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        run();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_PlayStep(benchmark::State& state) {
    PlayWorld world(state.range(0));
    for (auto _ : state) {
        world.Step();
    }
    SetPerObject(state);
    constexpr int kRuns = 20;
    const double step = SecondsPerRun([&] { world.Step(); }, kRuns);
    const double direct = SecondsPerRun([&] { world.DirectCalls(); }, kRuns);
    state.counters["ratio_to_direct_calls"] = step / direct;
}

void BM_DirectCalls(benchmark::State& state) {
    PlayWorld world(state.range(0));
    for (auto _ : state) {
        world.DirectCalls();
    }
    SetPerObject(state);
}

BENCHMARK(BM_PlayStep)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(BM_DirectCalls)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
