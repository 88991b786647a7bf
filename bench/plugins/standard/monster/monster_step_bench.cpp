// One world step (PlayMode::Step) of the sample town map with the real
// heroine and 0, 200 or 2,000 plain monsters of the MonsterTester plug-in,
// spread over the walkable ground. The step with no monsters is the
// reference, the fixed cost of a step; a summary line after the runs gives
// each count's cost per monster, (step with N monsters - empty step) / N,
// and the ratio of the two. A ratio near 1 means a monster costs the same
// however many share the map.
//
// The machine is shared, so a step's cost is the processor time this thread
// spent in it (not the time passed), and the counter is the median over the
// run's steps, taken after the world has settled. With repetitions
// (--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true) the
// summary uses the medians of the repetitions.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/counter_reporter.h"
#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "os/system/library.h"
#include "plugins/include/create_params.h"
#include "plugins/include/monster_data.h"
#include "plugins/include/player_data.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/step_clock.h"
#include "tests/plugins/standard/monster/monster_tester_exports.h"

namespace velquin {
namespace {

constexpr const char* kTownMap = "town.map";
// The ground layer, where the heroine and the monsters walk.
constexpr int32_t kGround = 0;
constexpr int32_t kMonsterSize = 32;
// The heroine's place: open street near the middle of the town.
constexpr float kHerX = 500;
constexpr float kHerY = 380;
constexpr int kSettleSteps = 30;
constexpr unsigned kSeed = 27;

// The headless play mode on the town map: the heroine that the play mode
// creates put there, and `count` plain monsters at walkable places chosen by
// a fixed seed.
class MonsterWorld {
  public:
    explicit MonsterWorld(int64_t count) {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        display_.SetMode(320, 240, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        CreateServiceTables();
        input_ = std::make_unique<InputManager>();
        Program().inputManager = input_.get();
        LoadedPlugins().AddPlugin(testing::kMonsterTesterLibrary);
        SeedMonsters();
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        town_ = PutHeroineOnTown();
        placed_ = PlaceMonsters(count);
        for (int step = 0; step < kSettleSteps; ++step) {
            Step();
        }
    }
    ~MonsterWorld() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        LoadedPlugins().UnloadAll();
        Program().inputManager = nullptr;
        input_.reset();
        DeleteServiceTables();
        os::FreezeClock(false);
    }
    MonsterWorld(const MonsterWorld&) = delete;
    MonsterWorld& operator=(const MonsterWorld&) = delete;

    // One world step, the clock moved on by a step's length first. Her
    // health is topped up so that the monsters' blows never end the game.
    void Step() {
        os::AdvanceClock(StepClock::kStepMs);
        Heroine().hp = Heroine().maxHp;
        play_->Step();
    }

    // Whether the town is shown with every monster asked for on it.
    bool HasMonsters(int64_t count) const {
        return Program().shownMap == town_ && placed_ == count;
    }

  private:
    static constexpr uint32_t kStartTime = 200000;

    static const EngineServices& services() { return GetEngineServices(); }

    static void SeedMonsters() {
        auto seed = reinterpret_cast<void (*)(unsigned)>(
            os::FindLoadedExport(testing::kMonsterTesterLibrary, "SeedRandom"));
        if (seed != nullptr) {
            seed(kSeed);
        }
    }

    static GameObject* HeroineObject() {
        return services().GetGameObject(
            static_cast<uint32_t>(services().GetIntVariable(0, "QuessaHandle")));
    }
    static PlayerData& Heroine() { return *static_cast<PlayerData*>(HeroineObject()->privateData); }

    // Loads the town, puts her on it and steps until it is shown; she is a
    // party member, who belongs to no map.
    uint32_t PutHeroineOnTown() {
        const uint32_t town = services().LoadMap(kTownMap);
        PlayerData& her = Heroine();
        services().ReleaseMap(her.map);
        her.map = town;
        HeroineObject()->map = town;
        her.x = kHerX;
        her.y = kHerY;
        her.layer = kGround;
        her.safeX = static_cast<int32_t>(kHerX);
        her.safeY = static_cast<int32_t>(kHerY);
        her.safeLayer = kGround;
        Program().requestedMap = town;
        for (int step = 0; step < 8 && Program().shownMap != town; ++step) {
            Step();
        }
        HeroineObject()->map = 0;
        Step();
        return town;
    }

    // Answers how many were made.
    int64_t PlaceMonsters(int64_t count) {
        const Map* town = play_->Tables().maps->MapOf(town_);
        if (town == nullptr) {
            return 0;
        }
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<int32_t> xs(0, town->Width() * kTileSize - kMonsterSize);
        std::uniform_int_distribution<int32_t> ys(0, town->Height() * kTileSize - kMonsterSize);
        int64_t placed = 0;
        while (placed < count) {
            const int32_t x = xs(random);
            const int32_t y = ys(random);
            if (!town->IsRectWalkable(x, y, x + kMonsterSize, y + kMonsterSize, kGround)) {
                continue;
            }
            const CreateParam params[] = {IntParam(x), IntParam(y), IntParam(kGround),
                                          IntParam(monster_ai::kSimple)};
            if (services().CreateObject(testing::kCreateTestMonster, params, town_) == 0) {
                break;
            }
            ++placed;
        }
        return placed;
    }

    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    std::unique_ptr<InputManager> input_;
    PlayMode* play_ = nullptr;
    uint32_t town_ = 0;
    int64_t placed_ = 0;
};

// Seconds of processor time this thread has used.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_MonsterStep(benchmark::State& state) {
    MonsterWorld world(state.range(0));
    if (!world.HasMonsters(state.range(0))) {
        state.SkipWithError("the town is not shown, or a monster could not be made");
        return;
    }
    std::vector<double> steps;
    while (state.KeepRunning()) {
        const double start = ThreadSeconds();
        world.Step();
        steps.push_back(ThreadSeconds() - start);
    }
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    state.counters["ns_per_step"] = *middle * 1e9;
}

BENCHMARK(BM_MonsterStep)->Arg(0)->Arg(200)->Arg(2000);

// The console report, then one line: the cost per monster at each count over
// the empty step, and the ratio of the larger count's to the smaller's.
class PerMonsterReporter : public CounterReporter {
  public:
    PerMonsterReporter() : CounterReporter("BM_MonsterStep", "ns_per_step") {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto empty = Values().find(0);
        const auto few = Values().find(200);
        const auto many = Values().find(2000);
        if (empty == Values().end() || few == Values().end() || many == Values().end()) {
            return;
        }
        const double fewEach = (few->second - empty->second) / 200;
        const double manyEach = (many->second - empty->second) / 2000;
        std::printf(
            "empty step %.0f ns; ns per monster per step: 200: %.1f 2000: %.1f; "
            "ratio 2000/200: %.2f\n",
            empty->second, fewEach, manyEach, manyEach / fewEach);
    }
};

}  // namespace
}  // namespace velquin

int main(int argc, char** argv) {
    velquin::PerMonsterReporter reporter;
    return velquin::RunBenchmarks(argc, argv, reporter);
}
