// One whole frame of the play mode (PlayMode::Draw) on the sample map at 512
// by 384: every layer with its tiles and draw tree, 200 queued sprites, a fade
// at half way and a tint, beside the reference: memcpy of four frames, the
// least bandwidth that four layers over the frame need. The ratio is ours /
// reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "os/clock.h"
#include "os/game_files.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"

namespace velquin {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kSprites = 200;

using Clock = std::chrono::steady_clock;

// A play mode showing the sample map, with the sprites queued, a fade and a
// tint running on a stopped clock.
class PlayFrame {
  public:
    PlayFrame() {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        display_.SetMode(kWidth, kHeight, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        const EngineServices& services = GetEngineServices();
        const uint32_t town = services.LoadMap("town.map");
        services.SetCamera(kWidth / 2, kHeight / 2, town);
        play_->Step();
        QueueSprites(services);
        services.FadeOut(1);
        os::AdvanceClock(500);
        services.SetScreenTint(1, 40, 60, 200);
    }
    ~PlayFrame() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        os::FreezeClock(false);
    }

    void Draw() { play_->Draw(); }
    Surface* BackBuffer() { return display_.GetBackBuffer(); }

  private:
    void QueueSprites(const EngineServices& services) {
        const uint32_t image = services.CreateBlankImage(16, 32, kCurrentDepth, 0);
        services.ClearImage(image, services.MakeColor(200, 40, 40));
        for (int i = 0; i < kSprites; ++i) {
            const uint32_t images[] = {image};
            const int32_t xs[] = {(i * 37) % (kWidth - 16)};
            const int32_t ys[] = {(i * 53) % (kHeight - 32)};
            services.QueueSprites(1, images, xs, ys, xs[0] + 8, ys[0] + 32, i % 3, 1, 0);
        }
    }

    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
};

void BM_PlayFrameAgainstFourFrameCopies(benchmark::State& state) {
    PlayFrame frame;
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 2;
    std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> copy(bytes);
    std::chrono::duration<double> ours{0};
    std::chrono::duration<double> reference{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        frame.Draw();
        const auto middle = Clock::now();
        for (int layer = 0; layer < 4; ++layer) {
            std::memcpy(copy.data(), source.data(), bytes);
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        ours += middle - start;
        reference += end - middle;
    }
    benchmark::DoNotOptimize(frame.BackBuffer()->GetPixelChecked(1, 1));
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = ours.count() / runs * 1e9;
    state.counters["reference_ns"] = reference.count() / runs * 1e9;
    state.counters["ratio"] = ours.count() / reference.count();
}

BENCHMARK(BM_PlayFrameAgainstFourFrameCopies);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
