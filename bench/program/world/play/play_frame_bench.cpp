// One whole frame of the play mode (PlayMode::Draw) at 512 by 384 in 5-6-5,
// the game's pixel format, on a town map of its own that covers the frame,
// with the town's art: a ground layer of grass, stone paths and animated water
// under the whole frame, a layer with a tree (32 by 48, transparent) in one
// cell of 24 and a canopy at half parallax with one in 48 (trees over about
// three eighths of the frame), 200 queued sprites (16 by 32, transparent: half
// a frame) and a tint. The reference is memcpy of four frames, the least
// bandwidth that four layers over the frame need. The ratio is ours /
// reference.
//
// The fade runs three ways: none; held (the clock stands half way through a
// fade to black, so its level stays); running (the clock moves 16 ms a frame
// through fades to black that start over each second, so the level changes
// in every frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"
#include "tools/map/map_writer.h"

namespace velquin {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kSprites = 200;
// In tiles: the frame and half of it again around, so the view stays inside.
constexpr int kMapWidth = 48;
constexpr int kMapHeight = 36;
constexpr uint32_t kFrameTime = 16;
constexpr uint32_t kFadeRestart = 1000;

using Clock = std::chrono::steady_clock;

enum class Fade { kNone, kHeld, kRunning };

enum : int16_t { kGrass = 0, kStone = 1, kWater = 2, kTree = 3, kEmpty = -1 };

MapLayer Layer(int16_t (*tileAt)(int column, int row)) {
    MapLayer layer;
    layer.width = kMapWidth;
    layer.height = kMapHeight;
    for (int row = 0; row < kMapHeight; ++row) {
        for (int column = 0; column < kMapWidth; ++column) {
            layer.tiles.push_back(tileAt(column, row));
        }
    }
    layer.shapes.assign(layer.tiles.size(), 0);
    layer.attributes.assign(layer.tiles.size(), 0);
    return layer;
}

MapImageRecord Image(const char* name, int32_t blitType) {
    MapImageRecord image;
    image.name = name;
    image.blitType = blitType;
    return image;
}

MapFile TownCoveringTheFrame() {
    MapFile map;
    map.artSet = "town";
    map.width = kMapWidth;
    map.height = kMapHeight;
    map.images = {Image("grass.pcx", 0), Image("stone.pcx", 0), Image("water.npx", 0),
                  Image("tree.pcx", 1)};
    // Grass with stone paths every eighth row and column and ponds of water.
    map.layers.push_back(Layer([](int column, int row) -> int16_t {
        if (column % 8 == 0 || row % 8 == 0) {
            return kStone;
        }
        return (column / 4 + row / 4) % 5 == 0 ? kWater : kGrass;
    }));
    // A tree covers two tiles by three.
    map.layers.push_back(Layer([](int column, int row) -> int16_t {
        return (column * 5 + row * 7) % 24 == 0 ? kTree : kEmpty;
    }));
    MapLayer canopy = Layer([](int column, int row) -> int16_t {
        return (column * 7 + row * 3) % 48 == 0 ? kTree : kEmpty;
    });
    canopy.parallaxX = 0.5f;
    canopy.parallaxY = 0.5f;
    canopy.clamp = 1;
    map.layers.push_back(std::move(canopy));
    return map;
}

// A play mode showing that map, with the sprites queued and a tint, on a
// stopped clock.
class PlayFrame {
  public:
    explicit PlayFrame(Fade fade) : fade_(fade) {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        Pixel16Format = 2;
        display_.SetMode(kWidth, kHeight, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        play_ = manager_->OpenPlayMode();
        manager_->Update();
        play_->MakeCurrent();
        const std::string name = "framebench-" + std::to_string(getpid()) + ".map";
        mapPath_ = std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "maps" / name;
        std::filesystem::create_directories(mapPath_.parent_path());
        tools::SaveMapFile(TownCoveringTheFrame(), mapPath_);
        const EngineServices& services = GetEngineServices();
        const uint32_t town = services.LoadMap(name.c_str());
        services.SetCamera(kMapWidth * 8, kMapHeight * 8, town);
        play_->Step();
        QueueSprites(services);
        // Past the fade in that every new play mode starts with.
        os::AdvanceClock(2000);
        if (fade_ != Fade::kNone) {
            services.FadeOut(1);
            os::AdvanceClock(500);
        }
        services.SetScreenTint(1, 40, 60, 200);
    }
    ~PlayFrame() {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        os::FreezeClock(false);
        std::filesystem::remove(mapPath_);
    }
    PlayFrame(const PlayFrame&) = delete;
    PlayFrame& operator=(const PlayFrame&) = delete;

    // Moves the clock on for the next frame when the fade runs.
    void NextFrame() {
        if (fade_ != Fade::kRunning) {
            return;
        }
        os::AdvanceClock(kFrameTime);
        sinceFade_ += kFrameTime;
        if (sinceFade_ >= kFadeRestart) {
            GetEngineServices().FadeOut(1);
            sinceFade_ = 0;
        }
    }
    void Draw() { play_->Draw(); }
    Surface* BackBuffer() { return display_.GetBackBuffer(); }

  private:
    void QueueSprites(const EngineServices& services) {
        const uint32_t image = services.CreateBlankImage(16, 32, kCurrentDepth, 0);
        services.ClearImage(image, services.MakeColor(200, 40, 40));
        for (int i = 0; i < kSprites; ++i) {
            const uint32_t images[] = {image};
            const int32_t xs[] = {kWidth / 4 + (i * 37) % (kWidth - 16)};
            const int32_t ys[] = {kHeight / 4 + (i * 53) % (kHeight - 32)};
            services.QueueSprites(1, images, xs, ys, xs[0] + 8, ys[0] + 32, i % 3, 1, 0);
        }
    }

    Fade fade_;
    uint32_t sinceFade_ = 0;
    std::filesystem::path mapPath_;
    RawDisplay display_{nullptr, 0};
    ModeManager* manager_ = nullptr;
    PlayMode* play_ = nullptr;
};

void BM_PlayFrameAgainstFourFrameCopies(benchmark::State& state, Fade fade) {
    PlayFrame frame(fade);
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 2;
    std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> copy(bytes);
    std::chrono::duration<double> ours{0};
    std::chrono::duration<double> reference{0};
    for (auto _ : state) {
        frame.NextFrame();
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

BENCHMARK_CAPTURE(BM_PlayFrameAgainstFourFrameCopies, NoFade, Fade::kNone);
BENCHMARK_CAPTURE(BM_PlayFrameAgainstFourFrameCopies, FadeHeld, Fade::kHeld);
BENCHMARK_CAPTURE(BM_PlayFrameAgainstFourFrameCopies, FadeRunning, Fade::kRunning);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
