// Presenting a 512 by 384 frame on the screen display (upload to the
// streaming texture and scaled copy to the window), side by side with a
// memcpy of the same frame, on SDL's dummy video driver with the software
// renderer. Reports both times and their ratio (ours / memcpy).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "os/window.h"
#include "program/platform/display/display.h"

namespace velquin {
namespace {

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

using Clock = std::chrono::steady_clock;

void Present512x384(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (!os::InitVideo()) {
        state.SkipWithError("no video");
        return;
    }
    {
        std::unique_ptr<os::Window> window =
            os::Window::Create("Velquin", 0, 0, kFrameWidth, kFrameHeight);
        std::unique_ptr<Display> screen(CreateDisplay(kScreenDisplay, window.get(), 0));
        if (screen == nullptr || !screen->SetMode(kFrameWidth, kFrameHeight, 16, false)) {
            state.SkipWithError("no screen");
            os::ShutdownVideo();
            return;
        }
        Surface* back = screen->GetBackBuffer();
        std::mt19937 random(1);
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                back->SetPixelChecked(x, y, random() & 0xFFFF);
            }
        }
        const size_t frameBytes = static_cast<size_t>(back->pitch) * kFrameHeight;
        std::vector<uint8_t> copy(frameBytes);
        std::chrono::duration<double> oursTime{0};
        std::chrono::duration<double> referenceTime{0};
        for (auto _ : state) {
            const auto start = Clock::now();
            screen->Present();
            const auto middle = Clock::now();
            std::memcpy(copy.data(), back->Lock(kLockRead), frameBytes);
            back->Unlock();
            const auto end = Clock::now();
            benchmark::ClobberMemory();
            oursTime += middle - start;
            referenceTime += end - middle;
            state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["ours_ns"] = oursTime.count() / frames * 1e9;
        state.counters["reference_ns"] = referenceTime.count() / frames * 1e9;
        state.counters["ratio"] = oursTime.count() / referenceTime.count();
    }
    os::ShutdownVideo();
}

BENCHMARK(Present512x384)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
