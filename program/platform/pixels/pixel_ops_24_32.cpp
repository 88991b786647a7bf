// The 24-bit and 32-bit raster routines.

#include "program/platform/pixels/pixel_ops.h"
#include "program/platform/pixels/pixel_rows.h"

namespace velquin {

namespace {

// The two weights add up to 256, which lets BlendByte divide by a shift of 8.
struct AlphaWeights {
    uint32_t source;
    uint32_t destination;
};

// Level 256 behaves as 0.
AlphaWeights WeightsForLevel(int32_t level) {
    // Only the low eight bits count, so the source weight is at most 255 and the destination
    // always keeps at least 1/256.
    const uint32_t a = static_cast<uint32_t>(level) & 255;
    return {a, 256 - a};
}

uint8_t BlendByte(uint8_t s, uint8_t d, AlphaWeights w) {
    // The sum is at most 255 * 256, so the result fits a byte. At level 255, source 200 over
    // destination 100 gives (51000 + 100) >> 8 = 199, not quite 200.
    return static_cast<uint8_t>((w.source * s + w.destination * d) >> 8);
}

}  // namespace

void Copy24(const BlitRect& rect) {
    CopyArea<3>(rect);
}

void BlendAlpha24(const BlitRect& rect, int32_t level) {
    const AlphaWeights weights = WeightsForLevel(level);
    ForEachRow<3, 3>(rect, [&](const uint8_t* source, uint8_t* destination) {
        for (int32_t i = 0; i < rect.width; ++i) {
            const uint8_t* s = source + 3 * i;
            uint8_t* d = destination + 3 * i;
            // A wholly black source pixel is transparent; one with any non-zero channel is blended
            // in all three.
            if ((s[0] | s[1] | s[2]) == 0) {
                continue;
            }
            for (int channel = 0; channel < 3; ++channel) {
                d[channel] = BlendByte(s[channel], d[channel], weights);
            }
        }
    });
}

void Copy32(const BlitRect& rect) {
    CopyArea<4>(rect);
}

void CopyKeyed32(const BlitRect& rect) {
    // The test covers all 32 bits, so black with a non-zero top byte is copied here, whereas
    // BlendAlpha32 skips it.
    ForEachPixel<uint32_t>(rect, [](uint32_t s, uint32_t d) { return s != 0 ? s : d; });
}

void BlendAlpha32(const BlitRect& rect, int32_t level) {
    const AlphaWeights weights = WeightsForLevel(level);
    ForEachPixel<uint32_t>(rect, [weights](uint32_t s, uint32_t d) {
        if ((s & 0xFFFFFF) == 0) {
            return d;
        }
        // The destination's top byte is kept as it is; only the three lower bytes are blended.
        uint32_t result = d & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const auto sc = static_cast<uint8_t>(s >> shift);
            const auto dc = static_cast<uint8_t>(d >> shift);
            result |= uint32_t{BlendByte(sc, dc, weights)} << shift;
        }
        return result;
    });
}

}  // namespace velquin
