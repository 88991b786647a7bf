// Side by side with a reference in the same run, reporting both times and
// their ratio (ours / reference):
// - drawing four layers of tiles over a 512 by 384 frame, against four
//   memcpys of the frame;
// - queuing 1,000 one-sprite batches on the draw layers and drawing them,
//   against drawing the same sprites, in the same order, from an array sorted
//   beforehand: the ratio is what the queue and its tree add to the draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "program/platform/surfaces/memory_surface.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_art.h"

namespace velquin {
namespace {

// The maps below are 64 by 48 tiles of 16 pixels, so 1,024 by 768: twice the frame each way.
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

using Clock = std::chrono::steady_clock;

// Times `ours` and `reference` in turn each iteration and reports both.
template <typename Ours, typename Reference>
void SideBySide(benchmark::State& state, Ours&& ours, Reference&& reference) {
    // Sums over the whole run; they are divided only after the loop.
    std::chrono::duration<double> oursTime{0};
    std::chrono::duration<double> referenceTime{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        reference();
        const auto end = Clock::now();
        // Stands after the last clock reading, so neither side pays for it.
        benchmark::ClobberMemory();
        oursTime += middle - start;
        referenceTime += end - middle;
        // Only our part counts as the iteration's time, so the library picks the number of
        // iterations from it and the reference stays out of the reported time.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    // The sums are in seconds: 0.002 s over 100 runs gives 20,000 ns. The ratio needs no division
    // by runs, as both sums cover the same ones.
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = oursTime.count() / runs * 1e9;
    state.counters["reference_ns"] = referenceTime.count() / runs * 1e9;
    state.counters["ratio"] = oursTime.count() / referenceTime.count();
}

// Sixteen tile pictures of random pixels.
class TileArt : public MapArt {
  public:
    // The fixed seed gives the same pixels in every run; the mask keeps 16 bits, one 5-6-5 pixel.
    TileArt() {
        std::mt19937 random(1);
        for (auto& tile : tiles_) {
            tile = std::make_unique<MemorySurface565>(16, 16);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    tile->SetPixelChecked(x, y, random() & 0xFFFF);
                }
            }
        }
    }
    void AddSearchDirectory(std::string_view) override {}
    // The first letter picks the picture: "a.pcx" gives 0, "p.pcx" 15, and "q.pcx" would wrap to
    // 0. Names of four characters or fewer get null. The surface stays owned by tiles_, which is
    // why ReleaseImage has nothing to do.
    Surface* LoadImage(std::string_view name) override {
        return name.size() > 4 ? tiles_[static_cast<size_t>(name[0] - 'a') % 16].get() : nullptr;
    }
    void ReleaseImage(Surface*) override {}
    MapSpriteSet* LoadSpriteSet(std::string_view) override { return nullptr; }
    void ReleaseSpriteSet(MapSpriteSet*) override {}

  private:
    std::unique_ptr<Surface> tiles_[16];
};

MapFile FourLayers() {
    MapFile file;
    file.width = 64;
    file.height = 48;
    for (int i = 0; i < 16; ++i) {
        MapImageRecord image;
        // Image i gets the i-th letter, so tile number i in a layer leads to tiles_[i] in TileArt.
        image.name = std::string(1, static_cast<char>('a' + i)) + ".pcx";
        file.images.push_back(image);
    }
    std::mt19937 random(2);
    for (int layer = 0; layer < 4; ++layer) {
        MapLayer grid;
        grid.width = file.width;
        grid.height = file.height;
        for (int cell = 0; cell < file.width * file.height; ++cell) {
            // Always 0 to 15, a valid image index, so each of the 3,072 cells of a layer has a
            // picture.
            grid.tiles.push_back(static_cast<int16_t>(random() % 16));
        }
        grid.shapes.assign(grid.tiles.size(), 0);
        grid.attributes.assign(grid.tiles.size(), 0);
        file.layers.push_back(std::move(grid));
    }
    return file;
}

void DrawFourLayers512x384(benchmark::State& state) {
    // Declared before the map, which holds a pointer to it, and so destroyed after it.
    TileArt art;
    Map map(&art);
    map.Load(FourLayers());
    MemorySurface565 frame(kFrameWidth, kFrameHeight);
    // Counts whole rows by pitch, any padding included: at 1,024 bytes a row, 393,216 bytes.
    const size_t frameBytes = static_cast<size_t>(frame.pitch) * kFrameHeight;
    std::vector<uint8_t> copy(frameBytes);
    SideBySide(
        state,
        [&] {
            for (int layer = 0; layer < 4; ++layer) {
                // Set anew for each layer, so every draw starts from the same position.
                int x = 200;
                int y = 100;
                map.DrawLayer(&frame, x, y, layer, 0);
            }
        },
        [&] {
            const void* pixels = frame.Lock(kLockRead);
            for (int layer = 0; layer < 4; ++layer) {
                std::memcpy(copy.data(), pixels, frameBytes);
                // Keeps the compiler from dropping a copy that the next one overwrites.
                benchmark::ClobberMemory();
            }
            frame.Unlock();
        });
}

void QueueAndDraw1000Sprites(benchmark::State& state) {
    MemorySurface565 sprite(16, 16);
    sprite.Clear(0xF800);
    MemorySurface565 frame(kFrameWidth, kFrameHeight);
    std::mt19937 random(3);
    std::vector<DrawCommand> commands(1000);
    for (DrawCommand& command : commands) {
        command.kind = kDrawTransparent;
        // The top left corner lies inside the frame, but a sprite may hang over the right or
        // bottom edge: at x = 500 it reaches column 515, past the last, 511.
        command.x = static_cast<int32_t>(random() % kFrameWidth);
        command.y = static_cast<int32_t>(random() % kFrameHeight);
        command.image = &sprite;
    }
    DrawLayers layers(2);
    const ViewRect view{0, 0, kFrameWidth, kFrameHeight};
    std::vector<DrawCommand> sorted = commands;
    // By y, then x, with ties in filing order: (30, 10), (5, 20), (9, 10) becomes (9, 10), (30,
    // 10), (5, 20). The queue gets x + 8 and y + 8 instead, and the same shift on every sprite
    // leaves this order unchanged.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    SideBySide(
        state,
        [&] {
            // Part of the timed work: each run starts by emptying the layers, then files all 1,000
            // batches again.
            layers.Clear();
            for (const DrawCommand& command : commands) {
                layers.Add(0, {command}, command.x + 8, command.y + 8);
            }
            layers.DrawLayer(&frame, view, 0);
        },
        [&] {
            // The sort was done before timing, so this side pays for the draw calls alone.
            for (const DrawCommand& command : sorted) {
                command.image->DrawTransparent(&frame, command.x, command.y, false, 0);
            }
        });
}

BENCHMARK(DrawFourLayers512x384)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(QueueAndDraw1000Sprites)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
