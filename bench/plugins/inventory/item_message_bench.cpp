// "GETSTATE" to a steel spear's item object: through the item kind's
// MessageInvItem, which finds the use function by name at every message,
// against a direct call of the use function, which finds the item's row by
// the same name. A summary line after the runs gives the two costs per
// message and their ratio: what the look-up by name adds.
//
// The machine is shared, so a cost is the processor time this thread spent
// (not the time passed) over a batch of messages, and the counter is the
// median over the run's batches.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/counter_reporter.h"
#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/item_data.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"

namespace velquin {
namespace {

constexpr int kBatch = 1000;
constexpr long kThroughKind = 0;
constexpr long kDirect = 1;

// A headless play mode with one item object of the Inventory plug-in.
class ItemWorld {
  public:
    ItemWorld() {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        display_.SetMode(320, 240, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        services().LoadPlugin("inventory.dll");
        const CreateParam params[] = {TextParam("Steel Spear"),
                                      TextParam("inventory.dll"),
                                      TextParam("CreateSteelSpear"),
                                      TextParam("UseSteelSpear"),
                                      IntParam(1),
                                      IntParam(2),
                                      IntParam(400)};
        item_ = services().GetGameObject(services().CreateObject(kInventoryItemKind, params, 0));
        use_ = reinterpret_cast<ItemUseFunction>(services().FindPluginFunction("UseSteelSpear"));
    }
    ~ItemWorld() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        os::FreezeClock(false);
    }
    ItemWorld(const ItemWorld&) = delete;
    ItemWorld& operator=(const ItemWorld&) = delete;

    bool Ready() const { return item_ != nullptr && item_->message != nullptr && use_ != nullptr; }

    int32_t Ask(long way) const {
        return way == kThroughKind ? item_->message(item_, "GETSTATE", 0, 0)
                                   : use_(item_, "GETSTATE", 0, 0);
    }

  private:
    static const EngineServices& services() { return GetEngineServices(); }

    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
    GameObject* item_ = nullptr;
    ItemUseFunction use_ = nullptr;
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_ItemGetState(benchmark::State& state) {
    const ItemWorld world;
    if (!world.Ready() || world.Ask(state.range(0)) != 2) {
        state.SkipWithError("the spear's item object does not answer as a spear");
        return;
    }
    std::vector<double> batches;
    while (state.KeepRunning()) {
        const double start = ThreadSeconds();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(world.Ask(state.range(0)));
        }
        batches.push_back((ThreadSeconds() - start) / kBatch);
    }
    const auto middle = batches.begin() + std::ptrdiff_t(batches.size() / 2);
    std::nth_element(batches.begin(), middle, batches.end());
    state.counters["ns_per_message"] = *middle * 1e9;
}

BENCHMARK(BM_ItemGetState)->Arg(kThroughKind)->Arg(kDirect);

class RatioReporter : public CounterReporter {
  public:
    RatioReporter() : CounterReporter("BM_ItemGetState", "ns_per_message") {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto kind = Values().find(kThroughKind);
        const auto direct = Values().find(kDirect);
        if (kind == Values().end() || direct == Values().end() || direct->second <= 0) {
            return;
        }
        std::printf("ns per \"GETSTATE\": through the kind %.1f, direct %.1f; ratio %.2f\n",
                    kind->second, direct->second, kind->second / direct->second);
    }
};

}  // namespace
}  // namespace velquin

int main(int argc, char** argv) {
    velquin::RatioReporter reporter;
    return velquin::RunBenchmarks(argc, argv, reporter);
}
