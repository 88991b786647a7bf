// Presenting a 512 by 384 frame on the screen display in a real window of
// that size on a private X server (Xvfb), side by side with a memcpy of the
// same frame. The screen chooses its renderer as in play: on Xvfb, whose
// OpenGL draws on the processor, SDL's software renderer. Reports both times
// and their ratios (ours / memcpy): `ratio` in elapsed time, which includes
// waiting for the X server to take the picture, and `cpu_ratio` in this
// thread's processor time. Skips when Xvfb is missing.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "os/video/window.h"
#include "program/platform/display/display.h"
#include "tests/game/x_server.h"

namespace velquin {
namespace {

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
// Longer than a refresh of any display: a present that comes later than
// that never waits for the next refresh.
constexpr auto kBetweenPresents = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Times {
    std::chrono::duration<double> elapsed{0};
    double processor = 0;
};

// Runs `work`, adding its elapsed and processor time to `times`.
template <typename Work>
void Timed(Times& times, Work work) {
    const double processorStart = ThreadSeconds();
    const auto start = Clock::now();
    work();
    times.elapsed += Clock::now() - start;
    times.processor += ThreadSeconds() - processorStart;
}

// A server that has just come up may turn the first connections away.
bool StartVideo() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!os::InitVideo()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void Present512x384InAnXvfbWindow(benchmark::State& state) {
    testing::XServer server(1024, 768);
    if (!server.Running()) {
        state.SkipWithError("Xvfb is missing or did not start");
        return;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!StartVideo()) {
        state.SkipWithError(os::VideoFailure());
        return;
    }
    {
        std::unique_ptr<os::Window> window =
            os::Window::Create("Velquin", 0, 0, kFrameWidth, kFrameHeight);
        std::unique_ptr<Display> screen(CreateDisplay(kScreenDisplay, window.get(), 0));
        if (screen == nullptr || !screen->SetMode(kFrameWidth, kFrameHeight, 16, false)) {
            state.SkipWithError("no screen");
            screen.reset();
            window.reset();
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
        Times ours;
        Times reference;
        for (auto _ : state) {
            std::this_thread::sleep_for(kBetweenPresents);
            const std::chrono::duration<double> before = ours.elapsed;
            Timed(ours, [&] { screen->Present(); });
            Timed(reference, [&] {
                std::memcpy(copy.data(), back->Lock(kLockRead), frameBytes);
                back->Unlock();
                benchmark::ClobberMemory();
            });
            state.SetIterationTime((ours.elapsed - before).count());
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["ours_ns"] = ours.elapsed.count() / frames * 1e9;
        state.counters["ours_cpu_ns"] = ours.processor / frames * 1e9;
        state.counters["reference_ns"] = reference.elapsed.count() / frames * 1e9;
        state.counters["ratio"] = ours.elapsed.count() / reference.elapsed.count();
        state.counters["cpu_ratio"] = ours.processor / reference.processor;
    }
    os::ShutdownVideo();
}

BENCHMARK(Present512x384InAnXvfbWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
