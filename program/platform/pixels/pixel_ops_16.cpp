// The 16-bit raster routines, common to both layouts and per layout (5-5-5, 5-6-5).
#include <bit>
#include <cstring>

#include "program/platform/pixels/pixel_ops.h"
#include "program/platform/pixels/pixel_rows.h"

namespace velquin {

namespace {

// A colour channel: its lowest bit and its width.
struct Channel {
    int shift;
    int bits;
};

struct Layout555 {
    // Clears the bit each channel receives from the one above when halving.
    static constexpr uint16_t kHalfMask = 0x3DEF;
    static constexpr Channel kRed{10, 5};
    static constexpr Channel kGreen{5, 5};
    static constexpr Channel kBlue{0, 5};
    // Bit 15 is ignored, so a source that is black apart from it is skipped too.
    static constexpr uint16_t kColourBits = 0x7FFF;
};

struct Layout565 {
    static constexpr uint16_t kHalfMask = 0x7BEF;
    static constexpr Channel kRed{11, 5};
    static constexpr Channel kGreen{5, 6};
    static constexpr Channel kBlue{0, 5};
    static constexpr uint16_t kColourBits = 0xFFFF;
};

template <typename Layout>
uint16_t Half(uint32_t pixel) {
    return static_cast<uint16_t>((pixel & 0xFFFF) >> 1) & Layout::kHalfMask;
}

uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t a, Channel channel) {
    const uint32_t mask = (1u << channel.bits) - 1;
    const uint32_t sc = (s >> channel.shift) & mask;
    const uint32_t dc = (d >> channel.shift) & mask;
    return ((a * sc + (256 - a) * dc) >> 8) << channel.shift;
}

constexpr uint32_t kCarryBits555 = 0x84208420;
constexpr uint32_t kCarryBits565 = 0x84108410;

// The saturating formulas on two adjacent pixels taken as one 32-bit value
// whose low half is the left pixel. They are inlined into the row loop below,
// which the compiler then vectorises.
//
// A saturated channel is a run of bits next to its carry or borrow mark. The
// marks lie at least five bits apart, so the runs never meet and one
// subtraction makes all of them: 2^(q+1) - 2^(q-4) is the run of bits q-4..q.
// This gives the same bits as or-ing the marks shifted (or rotated) one to
// four places, in a few operations.

uint32_t AddSaturatePair555(uint32_t d, uint32_t s) {
    const uint32_t sum = d + s;
    // Marks at each overflowed channel's top bit (4, 9, 14 of each pixel).
    const uint32_t c = ((d ^ s ^ sum) & kCarryBits555) >> 1;
    return sum | ((c << 1) - (c >> 4));
}

uint32_t AddSaturatePair565(uint32_t d, uint32_t s) {
    const uint32_t dh = d >> 1;
    const uint32_t sh = s >> 1;
    const uint32_t sum = dh + sh;
    const uint32_t c = ((dh ^ sh ^ sum) & kCarryBits565) >> 1;
    // The left blue keeps four bits here: its mark is bit 3, its run bits 0 to 3.
    const uint32_t leftBlue = c & 0x8;
    const uint32_t others = c & ~0x8u;
    const uint32_t runs = ((others << 1) - (others >> 4)) | ((leftBlue << 1) - (leftBlue >> 3));
    return (sum | runs) << 1;
}

uint32_t SubtractSaturatePair555(uint32_t d, uint32_t s) {
    const uint32_t diff = d - s;
    // Marks just above each borrowed channel (5, 10, 15 of each pixel).
    const uint32_t b = (d ^ s ^ diff) & kCarryBits555;
    return diff & ~(b - (b >> 5));
}

uint32_t SubtractSaturatePair565(uint32_t d, uint32_t s) {
    const uint32_t dh = d >> 1;
    const uint32_t sh = s >> 1;
    const uint32_t diff = dh - sh;
    const uint32_t b = (dh ^ sh ^ diff) & kCarryBits565;
    // The left blue's mark is bit 4: its run is bits 0 to 3 and, as the
    // rotation wraps, bit 31.
    const uint32_t leftBlue = b & 0x10;
    const uint32_t others = b & ~0x10u;
    const uint32_t runs =
        (others - (others >> 5)) | (leftBlue - (leftBlue >> 4)) | (leftBlue << 27);
    return std::rotl(diff & ~runs, 1);
}

// Applies a pair formula to each pair of a row, then to an odd last pixel alone
// with zero in the upper half of both values. The source pixels are read from
// `from`, or, for a source of one colour, are all the low half of `colours`.
template <uint32_t (*Pair)(uint32_t, uint32_t), bool OneColour>
void PairRow(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width,
             uint32_t colours) {
    const int32_t pairs = width / 2;
    for (int32_t i = 0; i < pairs; ++i) {
        uint32_t d;
        uint32_t s = colours;
        std::memcpy(&d, to + 4 * i, 4);
        if constexpr (!OneColour) {
            std::memcpy(&s, from + 4 * i, 4);
        }
        const uint32_t result = Pair(d, s);
        std::memcpy(to + 4 * i, &result, 4);
    }
    if (width % 2 != 0) {
        const ptrdiff_t last = ptrdiff_t{width - 1} * 2;
        uint16_t d;
        auto s = static_cast<uint16_t>(colours);
        std::memcpy(&d, to + last, 2);
        if constexpr (!OneColour) {
            std::memcpy(&s, from + last, 2);
        }
        const auto result = static_cast<uint16_t>(Pair(d, s));
        std::memcpy(to + last, &result, 2);
    }
}

template <uint32_t (*Pair)(uint32_t, uint32_t)>
void ForEachPair(const BlitRect& rect) {
    ForEachRow<2, 2>(rect, [&](const uint8_t* source, uint8_t* destination) {
        PairRow<Pair, false>(destination, source, rect.width, 0);
    });
}

// As ForEachPair with every source pixel the record's colour; no source is read.
template <uint32_t (*Pair)(uint32_t, uint32_t)>
void ForEachPairWithColour(const BlitRect& rect) {
    const uint32_t colour = rect.colour & 0xFFFF;
    ForEachDestinationRow<2>(rect, [&](uint8_t* destination) {
        PairRow<Pair, true>(destination, nullptr, rect.width, colour | colour << 16);
    });
}

template <typename Layout>
struct Routines {
    static void BlendAlpha(const BlitRect& rect, int32_t level) {
        const uint32_t a = static_cast<uint32_t>(level) & 255;
        ForEachPixel<uint16_t>(rect, [a](uint16_t s, uint16_t d) -> uint16_t {
            if ((s & Layout::kColourBits) == 0) {
                return d;
            }
            return static_cast<uint16_t>(BlendChannel(s, d, a, Layout::kRed) |
                                         BlendChannel(s, d, a, Layout::kGreen) |
                                         BlendChannel(s, d, a, Layout::kBlue));
        });
    }

    static void BlendHalf(const BlitRect& rect) {
        ForEachPixel<uint16_t>(rect, [](uint16_t s, uint16_t d) -> uint16_t {
            return s != 0 ? Half<Layout>(s) + Half<Layout>(d) : d;
        });
    }

    static void ShadowHalf(const BlitRect& rect) {
        ForEachPixel<uint16_t>(
            rect, [](uint16_t s, uint16_t d) -> uint16_t { return s != 0 ? Half<Layout>(d) : d; });
    }

    static void TintHalf(const BlitRect& rect) {
        const uint16_t tint = Half<Layout>(rect.colour);
        ForEachPixel<uint16_t>(rect, [tint](uint16_t s, uint16_t d) -> uint16_t {
            return s != 0 ? Half<Layout>(d) + tint : d;
        });
    }

    static void FillHalf(const BlitRect& rect) {
        const uint16_t tint = Half<Layout>(rect.colour);
        ForEachDestinationRow<2>(rect, [&](uint8_t* row) {
            auto* destination = reinterpret_cast<uint16_t*>(row);
            for (int32_t i = 0; i < rect.width; ++i) {
                destination[i] = Half<Layout>(destination[i]) + tint;
            }
        });
    }

    // Works on pairs: an area one pixel wide is left alone.
    static void WashHalf(const BlitRect& rect) {
        if (rect.width < 2) {
            return;
        }
        const uint16_t tint = Half<Layout>(rect.colour);
        ForEachPixel<uint16_t>(
            rect, [tint](uint16_t s, uint16_t) -> uint16_t { return Half<Layout>(s) + tint; });
    }
};

void CopyKeyedRows(const BlitRect& rect) {
    ForEachPixel<uint16_t>(rect, [](uint16_t s, uint16_t d) { return s != 0 ? s : d; });
}

void FillSilhouetteRows(const BlitRect& rect) {
    const auto colour = static_cast<uint16_t>(rect.colour);
    ForEachPixel<uint16_t>(rect, [colour](uint16_t s, uint16_t d) { return s != 0 ? colour : d; });
}

void ReplaceColourRows(const BlitRect& rect) {
    const auto colour = static_cast<uint16_t>(rect.colour);
    const auto key = static_cast<uint16_t>(rect.keyColour);
    ForEachPixel<uint16_t>(rect, [colour, key](uint16_t s, uint16_t d) {
        if (s == key) {
            return colour;
        }
        return s != 0 ? s : d;
    });
}

}  // namespace

// Tiles are small: the row loop is inlined here.
[[gnu::flatten]] void Copy16(const BlitRect& rect) {
    CopyArea<2>(rect);
}

void CopyKeyed16(const BlitRect& rect) {
    OnWidestUnit<CopyKeyedRows>(rect);
}

void FillSilhouette16(const BlitRect& rect) {
    OnWidestUnit<FillSilhouetteRows>(rect);
}

void ReplaceColour16(const BlitRect& rect) {
    OnWidestUnit<ReplaceColourRows>(rect);
}

void BlendAlpha555(const BlitRect& rect, int32_t level) {
    Routines<Layout555>::BlendAlpha(rect, level);
}
void BlendHalf555(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout555>::BlendHalf>(rect);
}
void ShadowHalf555(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout555>::ShadowHalf>(rect);
}
void TintHalf555(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout555>::TintHalf>(rect);
}
void FillHalf555(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout555>::FillHalf>(rect);
}
void WashHalf555(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout555>::WashHalf>(rect);
}
void AddSaturate555(const BlitRect& rect) {
    OnWidestUnit<ForEachPair<AddSaturatePair555>>(rect);
}
void SubtractSaturate555(const BlitRect& rect) {
    OnWidestUnit<ForEachPair<SubtractSaturatePair555>>(rect);
}
void AddColourSaturate555(const BlitRect& rect) {
    OnWidestUnit<ForEachPairWithColour<AddSaturatePair555>>(rect);
}
void SubtractColourSaturate555(const BlitRect& rect) {
    OnWidestUnit<ForEachPairWithColour<SubtractSaturatePair555>>(rect);
}

void BlendAlpha565(const BlitRect& rect, int32_t level) {
    Routines<Layout565>::BlendAlpha(rect, level);
}
void BlendHalf565(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout565>::BlendHalf>(rect);
}
void ShadowHalf565(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout565>::ShadowHalf>(rect);
}
void TintHalf565(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout565>::TintHalf>(rect);
}
void FillHalf565(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout565>::FillHalf>(rect);
}
void WashHalf565(const BlitRect& rect) {
    OnWidestUnit<Routines<Layout565>::WashHalf>(rect);
}
void AddSaturate565(const BlitRect& rect) {
    OnWidestUnit<ForEachPair<AddSaturatePair565>>(rect);
}
void SubtractSaturate565(const BlitRect& rect) {
    OnWidestUnit<ForEachPair<SubtractSaturatePair565>>(rect);
}
void AddColourSaturate565(const BlitRect& rect) {
    OnWidestUnit<ForEachPairWithColour<AddSaturatePair565>>(rect);
}
void SubtractColourSaturate565(const BlitRect& rect) {
    OnWidestUnit<ForEachPairWithColour<SubtractSaturatePair565>>(rect);
}

}  // namespace velquin
