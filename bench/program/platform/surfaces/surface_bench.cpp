// Each benchmark runs one of our 16-bit draws and a reference doing the same
// work, alternately in the same loop, and reports both times and their ratio
// (ours / reference: below 1 is faster than the reference).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef VELQUIN_BENCH_PIXMAN
#include <pixman.h>
#endif

#include "program/platform/surfaces/memory_surface.h"

namespace velquin {
namespace {

// Size of the destination in every scene; a source of this same width is treated as a whole frame
// and drawn at the origin.
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;
// Where the small sources land. The largest, 64 by 64, ends at 164, 124, well inside the frame, so
// no draw has to be clipped.
constexpr int kSpriteX = 100;
constexpr int kSpriteY = 60;

struct Size {
    const char* name;
    int width;
    int height;
};

// Each pairing is run at each of these sizes, and the name becomes the last part of the
// benchmark's name.
constexpr Size kSizes[] = {
    {"frame512x384", kFrameWidth, kFrameHeight}, {"sprite32x32", 32, 32}, {"sprite64x64", 64, 64}};

// Random 5-6-5 pixels, about a quarter of them 0 (transparent).
std::vector<uint16_t> RandomPixels(int count, uint32_t seed) {
    // A fixed seed gives the same pixels on every run, so timings that depend on the mix of
    // transparent and solid pixels stay comparable.
    std::mt19937 random(seed);
    std::vector<uint16_t> pixels(static_cast<size_t>(count));
    for (uint16_t& p : pixels) {
        // The first number decides whether the pixel is 0; only otherwise is a second one drawn,
        // whose low 16 bits become the pixel.
        p = random() % 4 == 0 ? 0 : static_cast<uint16_t>(random());
    }
    return pixels;
}

// Copies tightly packed 16-bit pixels into a picture whose rows are `pitch` bytes apart. The pitch
// may be larger than width * 2, so each row is copied on its own and any padding is left as it
// was. `pixels` must hold at least width * height contiguous elements.
template <typename Pixels>
void FillRows(uint8_t* to, int pitch, int width, int height, const Pixels& pixels) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(to + static_cast<ptrdiff_t>(y) * pitch, pixels.data() + y * width,
                    static_cast<size_t>(width) * 2);
    }
}

// The same two pictures in every library's form: a source of the size and a
// frame-sized destination.
struct Scene {
    // Every library gets its pictures from the same two pixel arrays, so ours and the reference
    // start from equal input. The initialisers read the parameter `size`, which hides the member
    // of that name.
    explicit Scene(Size size)
        : size(size),
          source(size.width, size.height),
          destination(kFrameWidth, kFrameHeight),
          sourcePixels(RandomPixels(size.width * size.height, 1)),
          destinationPixels(RandomPixels(kFrameWidth * kFrameHeight, 2)) {
        FillRows(static_cast<uint8_t*>(source.Lock(kLockWrite)), source.pitch, size.width,
                 size.height, sourcePixels);
        FillRows(static_cast<uint8_t*>(destination.Lock(kLockWrite)), destination.pitch,
                 kFrameWidth, kFrameHeight, destinationPixels);
        sdlSource =
            SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 16, SDL_PIXELFORMAT_RGB565);
        sdlDestination = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 16,
                                                        SDL_PIXELFORMAT_RGB565);
        FillRows(static_cast<uint8_t*>(sdlSource->pixels), sdlSource->pitch, size.width,
                 size.height, sourcePixels);
        FillRows(static_cast<uint8_t*>(sdlDestination->pixels), sdlDestination->pitch, kFrameWidth,
                 kFrameHeight, destinationPixels);
        // Resizing writes zeros to the whole buffer, so its memory has already been touched before
        // the first timed copy.
        copyFrame.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
#ifdef VELQUIN_BENCH_PIXMAN
        // With null bits pixman allocates the pixels itself and frees them with the image's last
        // reference. Its stride is in bytes, as FillRows expects.
        pixmanSource = pixman_image_create_bits(PIXMAN_r5g6b5, size.width, size.height, nullptr, 0);
        pixmanDestination =
            pixman_image_create_bits(PIXMAN_r5g6b5, kFrameWidth, kFrameHeight, nullptr, 0);
        FillRows(reinterpret_cast<uint8_t*>(pixman_image_get_data(pixmanSource)),
                 pixman_image_get_stride(pixmanSource), size.width, size.height, sourcePixels);
        FillRows(reinterpret_cast<uint8_t*>(pixman_image_get_data(pixmanDestination)),
                 pixman_image_get_stride(pixmanDestination), kFrameWidth, kFrameHeight,
                 destinationPixels);
        // Alpha 0x8000 out of 0xFFFF is about one half. As a mask, this image scales the source's
        // contribution by that alpha at every pixel.
        const pixman_color_t half = {0, 0, 0, 0x8000};
        pixmanHalf = pixman_image_create_solid_fill(&half);
#endif
    }
    ~Scene() {
        SDL_FreeSurface(sdlSource);
        SDL_FreeSurface(sdlDestination);
#ifdef VELQUIN_BENCH_PIXMAN
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanDestination);
        pixman_image_unref(pixmanHalf);
#endif
    }
    // The scene owns raw SDL and pixman handles; a copy would release them a second time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A full-width source fits the frame only at column 0; anything narrower goes to the sprite's
    // place. Y makes the same choice, also by the width.
    int X() const {
        return size.width == kFrameWidth ? 0 : kSpriteX;
    }
    int Y() const {
        return size.width == kFrameWidth ? 0 : kSpriteY;
    }
    SDL_Rect SdlTarget() const {
        return {X(), Y(), size.width, size.height};
    }

    // memcpy of the same rows to the same places of a frame-sized buffer: one
    // copy when the rows are contiguous (a whole frame), else one per row.
    void MemcpyRows() {
        const size_t rowBytes = static_cast<size_t>(size.width) * 2;
        // The offset counts pixels, not bytes: a sprite starts at 60 * 512 + 100 = 30820.
        uint16_t* to = copyFrame.data() + static_cast<size_t>(Y()) * kFrameWidth + X();
        if (size.width == kFrameWidth) {
            std::memcpy(to, sourcePixels.data(), rowBytes * size.height);
        } else {
            for (int y = 0; y < size.height; ++y) {
                std::memcpy(to + static_cast<size_t>(y) * kFrameWidth,
                            sourcePixels.data() + static_cast<size_t>(y) * size.width, rowBytes);
            }
        }
        // Nothing reads the copied frame, so without this the compiler could drop the copies and
        // the reference would cost nothing.
        benchmark::DoNotOptimize(copyFrame.data());
    }

    void SdlBlit() {
        // SDL writes the clipped rectangle back into its target argument, so each blit gets a
        // fresh one.
        SDL_Rect target = SdlTarget();
        SDL_BlitSurface(sdlSource, nullptr, sdlDestination, &target);
    }
#ifdef VELQUIN_BENCH_PIXMAN
    // A null mask applies the operator to the source as it is.
    void PixmanComposite(pixman_op_t op, pixman_image_t* mask) {
        pixman_image_composite32(op, pixmanSource, mask, pixmanDestination, 0, 0, 0, 0, X(), Y(),
                                 size.width, size.height);
    }
#endif

    Size size;
    MemorySurface565 source;
    MemorySurface565 destination;
    std::vector<uint16_t> sourcePixels;
    std::vector<uint16_t> destinationPixels;
    std::vector<uint16_t> copyFrame;
    SDL_Surface* sdlSource = nullptr;
    SDL_Surface* sdlDestination = nullptr;
#ifdef VELQUIN_BENCH_PIXMAN
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* pixmanDestination = nullptr;
    pixman_image_t* pixmanHalf = nullptr;
#endif
};

using Clock = std::chrono::steady_clock;

// Small pictures are drawn several times per timing so the clock's own cost
// does not count; the reported time is of one such batch of ours, the counters
// are per draw.
int RepeatsFor(Size size) {
    // A 32 by 32 sprite gives 64 draws and a 64 by 64 one 16, both 65536 pixels per batch. For the
    // whole frame the division yields 0, which the maximum raises to 1.
    return std::max(1, 65536 / (size.width * size.height));
}

// Entries are filled by position, so one that needs a note but no preparation must pass nullptr
// for `prepare`.
struct Pairing {
    std::string name;
    std::function<void(Scene&)> ours;
    std::function<void(Scene&)> reference;
    std::function<void(Scene&)> prepare = nullptr;
    // Printed beside the results when the reference is not the same operation.
    std::string note = {};
};

// Builds a new scene for each call, so settings made by one pairing's `prepare` on the SDL surface
// can't reach another. Setting up happens before the loop and is not timed.
void Compare(benchmark::State& state, Size size, const Pairing& pairing) {
    Scene scene(size);
    if (pairing.prepare) {
        pairing.prepare(scene);
    }
    const auto& ours = pairing.ours;
    const auto& reference = pairing.reference;
    const int repeats = RepeatsFor(size);
    std::chrono::duration<double> oursTime{0};
    std::chrono::duration<double> referenceTime{0};
    for (auto _ : state) {
        // Both sides go through a std::function and repeat equally often, so the call overhead is
        // alike. The destinations are not refilled between draws: each draw lands on the result of
        // the one before.
        const auto start = Clock::now();
        for (int i = 0; i < repeats; ++i) {
            ours(scene);
        }
        // One clock reading ends our batch and starts the reference's, so no time falls between
        // them.
        const auto middle = Clock::now();
        for (int i = 0; i < repeats; ++i) {
            reference(scene);
        }
        const auto end = Clock::now();
        benchmark::ClobberMemory();
        oursTime += middle - start;
        referenceTime += end - middle;
        // Only our batch is reported as the iteration's time, so the library picks the number of
        // iterations by our draw alone.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    // For example, 100 iterations of the 32 by 32 sprite are 6400 draws on each side. The ratio
    // needs no such division, as both sides made the same number.
    const double draws = static_cast<double>(state.iterations()) * repeats;
    state.counters["ours_ns"] = oursTime.count() / draws * 1e9;
    state.counters["reference_ns"] = referenceTime.count() / draws * 1e9;
    state.counters["ratio"] = oursTime.count() / referenceTime.count();
    if (!pairing.note.empty()) {
        state.SetLabel(pairing.note);
    }
}

void DrawOpaque(Scene& s) {
    s.source.Draw(&s.destination, s.X(), s.Y(), false, 0);
}
void DrawKeyed(Scene& s) {
    s.source.DrawTransparent(&s.destination, s.X(), s.Y(), false, 0);
}

// The SDL entries share one blit call; what it does is decided by the colour key, blend mode and
// alpha that `prepare` sets on the source.
std::vector<Pairing> Pairings() {
    std::vector<Pairing> pairings = {
        {"Opaque_vs_memcpy", DrawOpaque, [](Scene& s) { s.MemcpyRows(); }},
        {"Opaque_vs_SDL", DrawOpaque, [](Scene& s) { s.SdlBlit(); },
         [](Scene& s) { SDL_SetColorKey(s.sdlSource, SDL_FALSE, 0); }},
        {"ColourKeyed_vs_SDL", DrawKeyed, [](Scene& s) { s.SdlBlit(); },
         [](Scene& s) { SDL_SetColorKey(s.sdlSource, SDL_TRUE, 0); }},
        {"Half_vs_SDLAlphaMod",
         [](Scene& s) { s.source.DrawHalf(&s.destination, s.X(), s.Y(), false); },
         [](Scene& s) { s.SdlBlit(); },
         [](Scene& s) {
             // Key 0 matches the pixels RandomPixels zeroed. The alpha of 128 out of 255, about
             // one half, takes effect only in blend mode.
             SDL_SetColorKey(s.sdlSource, SDL_TRUE, 0);
             SDL_SetSurfaceBlendMode(s.sdlSource, SDL_BLENDMODE_BLEND);
             SDL_SetSurfaceAlphaMod(s.sdlSource, 128);
         }},
    };
#ifdef VELQUIN_BENCH_PIXMAN
    pairings.push_back(
        {"Additive_vs_pixmanAdd",
         [](Scene& s) { s.source.DrawAdditive(&s.destination, s.X(), s.Y(), false); },
         [](Scene& s) { s.PixmanComposite(PIXMAN_OP_ADD, nullptr); }});
    // pixman has no saturating subtraction; its addition is the same work.
    pairings.push_back(
        {"Subtractive_vs_pixmanAdd",
         [](Scene& s) { s.source.DrawSubtractive(&s.destination, s.X(), s.Y(), false); },
         [](Scene& s) { s.PixmanComposite(PIXMAN_OP_ADD, nullptr); }, nullptr,
         "reference: pixman's saturating ADD (pixman has no saturating subtraction)"});
    // OVER with the half mask adds about half of the source to what remains of the destination.
    pairings.push_back({"Half_vs_pixmanOverHalfMask",
                        [](Scene& s) { s.source.DrawHalf(&s.destination, s.X(), s.Y(), false); },
                        [](Scene& s) { s.PixmanComposite(PIXMAN_OP_OVER, s.pixmanHalf); }});
#endif
    return pairings;
}

void RegisterAll() {
    // Four pairings at three sizes make 12 benchmarks, or 21 with pixman's three. The lambda
    // copies `pairing` and `size` because it runs later from main, when this list is gone.
    for (const Pairing& pairing : Pairings()) {
        for (const Size& size : kSizes) {
            benchmark::RegisterBenchmark(
                (pairing.name + "/" + size.name).c_str(),
                [pairing, size](benchmark::State& state) { Compare(state, size, pairing); })
                ->UseManualTime();
        }
    }
}

}  // namespace
}  // namespace velquin

int main(int argc, char** argv) {
    // Set before any scene is built, so one pixel format holds for all the draws.
    velquin::Pixel16Format = 2;
    // Registration has to come before the run, which only sees benchmarks already registered.
    velquin::RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
