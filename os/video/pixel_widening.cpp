#include "os/video/pixel_widening.h"

namespace os {
namespace {

// A channel of `bits` bits widened to 8.
template <int kBits>
inline uint32_t Widen(uint32_t channel) {
    return (channel << (8 - kBits)) | (channel >> (2 * kBits - 8));
}

template <int kGreenBits>
inline uint32_t WidenPixel(uint32_t pixel) {
    constexpr int kRedShift = 5 + kGreenBits;
    const uint32_t red = Widen<5>((pixel >> kRedShift) & 31);
    const uint32_t green = Widen<kGreenBits>((pixel >> 5) & ((1U << kGreenBits) - 1));
    const uint32_t blue = Widen<5>(pixel & 31);
    return (red << 16) | (green << 8) | blue;
}

}  // namespace

// Built for AVX2 as well where the processor has it: the loop then widens
// sixteen pixels at a time.
__attribute__((target_clones("avx2", "default"))) void WidenRgb565(
    const uint16_t* __restrict source, uint32_t* __restrict target, int count) {
    for (int i = 0; i < count; ++i) {
        target[i] = WidenPixel<6>(source[i]);
    }
}

__attribute__((target_clones("avx2", "default"))) void WidenRgb555(
    const uint16_t* __restrict source, uint32_t* __restrict target, int count) {
    for (int i = 0; i < count; ++i) {
        target[i] = WidenPixel<5>(source[i]);
    }
}

}  // namespace os
