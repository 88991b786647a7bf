// One full world step (PlayMode::Step) of the sample map with 100, 1,000,
// 5,000 and 10,000 probe objects that register a rectangle on "COLLISIONRECT"
// and test it in their Calc, beside the reference: the probes register their
// rectangles the same way, and each probe's test then runs by brute force over
// a flat array of the same rectangles. The cost per object shows whether the
// step stays linear; a summary line after the runs gives the step's cost per
// object at the largest size over that at the smallest.
//
// The machine these run on is shared, and its speed changes from one moment
// to the next. So the step's cost is the processor time (not the time passed)
// of the median among short batches of steps, each batch the same number of
// object steps at every size, taken after the world has warmed up and scaled
// by the core's speed just then, as a fixed run of arithmetic measures it;
// and unless asked otherwise the repetitions of all sizes run in a shuffled
// order, so that a slow spell falls on any size alike. Each repetition builds
// its world afresh, in the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

#include "bench/counter_reporter.h"
#include "bench/program/world/collision/brute_force.h"
#include "os/files/game_files.h"
#include "plugins/include/messages.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/maps/collision_grids.h"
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
        play_->Step();
        const CollisionGrid* grid = FindCollisionGrid(town);
        for (const GameObject* record : records_) {
            if (const Rect* rect = grid->FindRect(record->handle)) {
                filed_.push_back({record->handle, *rect});
            }
        }
    }
    ~PlayWorld() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        LoadedPlugins().UnloadAll();
    }

    void Step() { play_->Step(); }
    // The reference: the probes register their rectangles on emptied grids,
    // then each one's test runs by brute force, with the same messages.
    void BruteForceCalls() {
        play_->Tables().maps->ClearCollisionGrids();
        for (GameObject* record : records_) {
            record->message(record, msg::kCollisionRect, 0, 0);
        }
        for (const bench::FiledRect& each : filed_) {
            std::free(bench::BruteForceTest(objects_, filed_, each.object, each.rect));
        }
        benchmark::ClobberMemory();
    }

  private:
    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
    std::vector<GameObject*> records_;
    std::vector<bench::FiledRect> filed_;
    CurrentObjects objects_;
};

// Object steps per timed batch: two steps at 10,000 objects, 200 at 100, so
// that every size's batches last alike.
constexpr int64_t kObjectStepsPerBatch = 20000;
// Batches run before the timing starts, at least one and at least this long:
// the world's grids, lists and caches reach the state they keep from step to
// step.
constexpr double kWarmUpSeconds = 0.05;

// Seconds of processor time this thread has used: time that other programs
// take the core away from the step is not the step's cost.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A fixed run of arithmetic that stays in the core's registers: its time
// follows the speed at which the shared machine runs this core just then.
double ProbeSeconds() {
    constexpr int kRounds = 20000;
    const double start = ThreadSeconds();
    uint64_t value = 1;
    for (int round = 0; round < kRounds; ++round) {
        value ^= value << 13;
        value ^= value >> 7;
        value ^= value << 17;
        benchmark::DoNotOptimize(value);
    }
    return ThreadSeconds() - start;
}

// The probe's usual time: the median of many runs, taken once.
double UsualProbeSeconds() {
    static const double usual = [] {
        std::vector<double> runs(201);
        for (double& each : runs) {
            each = ProbeSeconds();
        }
        std::nth_element(runs.begin(), runs.begin() + 100, runs.end());
        return runs[100];
    }();
    return usual;
}

// Runs the benchmark's iterations one step each, timing them in batches and
// the probe after each batch; the counter is the median batch's processor
// time per object step, in nanoseconds at the core's usual speed (the batch's
// time over the probe's just after it, times the probe's usual time).
template <typename Run>
void TimePerObject(benchmark::State& state, Run&& run) {
    const int64_t objects = state.range(0);
    const double usualProbe = UsualProbeSeconds();
    const int64_t batch = std::max<int64_t>(1, kObjectStepsPerBatch / objects);
    const double warmUp = ThreadSeconds();
    do {
        for (int64_t done = 0; done < batch; ++done) {
            run();
        }
    } while (ThreadSeconds() - warmUp < kWarmUpSeconds);
    std::vector<double> perObject;
    int64_t inBatch = 0;
    double start = ThreadSeconds();
    for (auto _ : state) {
        run();
        if (++inBatch == batch) {
            const double seconds = ThreadSeconds() - start;
            const double speed = usualProbe / ProbeSeconds();
            perObject.push_back(seconds * speed * 1e9 / double(batch * objects));
            inBatch = 0;
            start = ThreadSeconds();
        }
    }
    if (perObject.empty()) {
        return;
    }
    const auto middle = perObject.begin() + std::ptrdiff_t(perObject.size() / 2);
    std::nth_element(perObject.begin(), middle, perObject.end());
    state.counters["ns_per_object"] = *middle;
}

// Processor seconds per run, over at least three runs and a tenth of a second.
template <typename Run>
double SecondsPerRun(Run&& run) {
    const double start = ThreadSeconds();
    double elapsed = 0;
    int runs = 0;
    while (runs < 3 || elapsed < 0.1) {
        run();
        ++runs;
        elapsed = ThreadSeconds() - start;
    }
    return elapsed / runs;
}

void BM_PlayStep(benchmark::State& state) {
    PlayWorld world(state.range(0));
    TimePerObject(state, [&] { world.Step(); });
    const double step = SecondsPerRun([&] { world.Step(); });
    const double bruteForce = SecondsPerRun([&] { world.BruteForceCalls(); });
    state.counters["ratio_to_brute_force"] = step / bruteForce;
}

void BM_BruteForceCalls(benchmark::State& state) {
    PlayWorld world(state.range(0));
    TimePerObject(state, [&] { world.BruteForceCalls(); });
}

BENCHMARK(BM_PlayStep)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000);
BENCHMARK(BM_BruteForceCalls)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000);

// The console report, then one line with the step's cost per object at each
// size (the median when runs are repeated) and its growth from the smallest
// size to the largest.
class GrowthReporter : public CounterReporter {
  public:
    GrowthReporter() : CounterReporter("BM_PlayStep", "ns_per_object") {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (Values().size() < 2) {
            return;
        }
        std::printf("step ns per object:");
        for (const auto& [size, perObject] : Values()) {
            std::printf(" %ld: %.1f", size, perObject);
        }
        const auto& smallest = *Values().begin();
        const auto& largest = *Values().rbegin();
        std::printf("; ratio %ld/%ld: %.2f\n", largest.first, smallest.first,
                    largest.second / smallest.second);
    }
};

}  // namespace
}  // namespace velquin

int main(int argc, char** argv) {
    // Shuffled repetitions unless the command line chooses.
    std::vector<char*> args(argv, argv + argc);
    const bool chosen = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
    });
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!chosen) {
        args.insert(args.begin() + 1, interleave);
    }
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    velquin::GrowthReporter reporter;
    return velquin::RunBenchmarks(argc, argv, reporter);
}
