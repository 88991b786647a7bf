/*
 * Compares surface drawing with simple per-pixel models. Most tests build a source and a
 * destination from small pictures, draw once, read the destination back and match it with a
 * picture computed by Placed or by a small model function. Parameterised suites cover clipping,
 * the 16-bit effects and the fall-backs between formats; single tests cover stretching, views onto
 * a parent, palette use counts and lock balance. Expected pictures that depend on the destination
 * must be worked out before the draw changes it.
 */
#include "program/platform/surfaces/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

#include "program/platform/pixels/colour.h"
#include "program/platform/pixels/palette.h"
#include "program/platform/surfaces/sub_surface.h"
#include "tests/program/platform/pixels/pixel_test_support.h"
#include "tests/program/platform/surface_fixture.h"

namespace velquin {
namespace {

using testing::Format;
using testing::MakeSurface;
using testing::Pattern;
using testing::Picture;
using testing::PixelsOf;
using testing::Placed;

// The two placement models: an opaque draw ignores the old destination, while a keyed draw keeps
// it wherever the source pixel is 0.
const auto kCopy = [](uint32_t s, uint32_t) { return s; };
const auto kKeyed = [](uint32_t s, uint32_t d) { return s != 0 ? s : d; };

// A 3 x 2 source, with a transparent pixel, drawn at every position around a
// 5 x 4 destination: each edge and corner clips.
struct ClipDraw {
    std::string name;
    // Takes the source, the destination and the position, and passes on the draw's own result.
    std::function<bool(Surface&, Surface&, int, int)> draw;
    // These two flags choose the expected picture, so they must describe what `draw` does, not
    // what it is called.
    bool reflected;
    bool keyed;
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const ClipDraw& c, std::ostream* os) {
    *os << c.name;
}

class ClipTest : public ::testing::TestWithParam<std::tuple<ClipDraw, Format>> {};

TEST_P(ClipTest, EveryPositionMatchesThePlacementModel) {
    const auto& [how, format] = GetParam();
    // The single 0 sits in the top row, between two visible pixels, so a keyed draw has to resume
    // after a gap.
    const Picture source = {7, 0, 9, 10, 11, 12};
    const Picture background = Pattern(5, 4, 100);
    auto sourceSurface = MakeSurface(format, 3, 2, source);
    // The ranges go one step past the positions where the source only touches an edge, which makes
    // 99 positions for each draw and format.
    for (int y = -3; y <= 5; ++y) {
        for (int x = -4; x <= 6; ++x) {
            // A new destination for each position keeps one draw from hiding the errors of the
            // next.
            auto destination = MakeSurface(format, 5, 4, background);
            // At x = -3 the three columns cover -3 to -1 and miss; at x = -2 the last one reaches
            // column 0. Draws must return true exactly when some pixel lands inside, even if that
            // pixel is transparent.
            const bool overlaps = x > -3 && x < 5 && y > -2 && y < 4;
            EXPECT_EQ(how.draw(*sourceSurface, *destination, x, y), overlaps)
                << "at " << x << ", " << y;
            // One arm is wrapped in std::function because the two lambdas have different types,
            // and the conditional needs a common one.
            const Picture expected =
                Placed(source, 3, 2, background, 5, 4, x, y, how.reflected,
                       how.keyed ? std::function<uint32_t(uint32_t, uint32_t)>(kKeyed) : kCopy);
            // Stops at the first wrong picture, as one clipping error would otherwise be reported
            // again for many positions.
            ASSERT_EQ(PixelsOf(*destination), expected) << how.name << " at " << x << ", " << y;
        }
    }
}

// Six draws by three formats. The lambdas bring the different parameter lists to one shape; the
// source is the object called and the destination is its first argument.
INSTANTIATE_TEST_SUITE_P(
    Draws, ClipTest,
    ::testing::Combine(::testing::Values(ClipDraw{"Draw",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      return s.Draw(&d, x, y, false, 0);
                                                  },
                                                  false, false},
                                         ClipDraw{"DrawTransparent",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      return s.DrawTransparent(&d, x, y, false, 0);
                                                  },
                                                  false, true},
                                         ClipDraw{"DrawReflected",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      return s.DrawReflected(&d, x, y, false);
                                                  },
                                                  true, false},
                                         ClipDraw{"DrawTransparentReflected",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      return s.DrawTransparentReflected(&d, x, y,
                                                                                        false);
                                                  },
                                                  true, true},
                                         ClipDraw{"DrawCentred",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      // Half of 3 and of 2, rounded down, taken
                                                      // off.
                                                      return s.Draw(&d, x + 1, y + 1, true, 0);
                                                  },
                                                  false, false},
                                         ClipDraw{"DrawForcedPixelwise",
                                                  [](Surface& s, Surface& d, int x, int y) {
                                                      // The flag must not change the outcome when both
                                                      // formats agree, so the expected picture is that of
                                                      // the plain draw.
                                                      return s.Draw(&d, x, y, false, kDrawConvert);
                                                  },
                                                  false, false}),
                       ::testing::Values(Format::k565, Format::k555, Format::k32)),
    [](const auto& info) {
        // 5-6-5 and 5-5-5 both report 16 bits, so the suffix keeps the test names unique.
        return std::get<0>(info.param).name + "_Bits" +
               std::to_string(BitsOf(std::get<1>(info.param))) +
               (std::get<1>(info.param) == Format::k555 ? "_555" : "");
    });

TEST(PlacementTest, APictureJustOffTheLeftEdgeDrawsNothingAndOneColumnIn) {
    const Picture source = Pattern(10, 1, 1);
    auto picture = MakeSurface(Format::k565, 10, 1, source);
    auto destination = MakeSurface(Format::k565, 4, 1, Picture(4, 0));
    // Ten columns from -10 end at column -1, just outside. From -9, source column 9 lands on
    // column 0.
    EXPECT_FALSE(picture->Draw(destination.get(), -10, 0, false, 0));
    EXPECT_EQ(PixelsOf(*destination), Picture(4, 0));
    EXPECT_TRUE(picture->Draw(destination.get(), -9, 0, false, 0));
    EXPECT_EQ(PixelsOf(*destination), (Picture{source[9], 0, 0, 0}));
}

TEST(PlacementTest, ACentredPictureCoversTheCentreAndTwoEachSide) {
    auto picture = MakeSurface(Format::k8, 5, 5, Picture(25, 3));
    auto destination = MakeSurface(Format::k8, 20, 20, Picture(400, 0));
    // Half of 5, rounded down, is 2, so centring on 10 puts the top left corner at 8 and the
    // picture covers 8 to 12.
    EXPECT_TRUE(picture->Draw(destination.get(), 10, 10, true, 0));
    EXPECT_EQ(PixelsOf(*destination),
              Placed(Picture(25, 3), 5, 5, Picture(400, 0), 20, 20, 8, 8, false, kCopy));
}

// Taking half the size from INT32_MIN, or adding the size to INT32_MAX, leaves the range of an
// int. The position must be rejected rather than wrap round to one that seems to overlap.
TEST(PlacementTest, PositionsFarOutsideAreRejected) {
    auto picture = MakeSurface(Format::k565, 4, 4, Picture(16, 1));
    auto destination = MakeSurface(Format::k565, 8, 8, Picture(64, 0));
    for (auto [x, y] : {std::pair{INT32_MAX, 0}, std::pair{INT32_MIN, 0}, std::pair{0, INT32_MAX},
                        std::pair{0, INT32_MIN}}) {
        EXPECT_FALSE(picture->Draw(destination.get(), x, y, true, 0));
        EXPECT_FALSE(picture->DrawReflected(destination.get(), x, y, true));
        EXPECT_FALSE(picture->DrawStretched(destination.get(), x, y, 2, 2));
    }
    EXPECT_EQ(PixelsOf(*destination), Picture(64, 0));
}

// Zero is the transparent value at all four depths, but only for transparent draws; an opaque draw
// copies it like any other.
TEST(TransparencyTest, ColourZeroIsSkippedByTransparentDrawsAndCopiedByOpaqueOnes) {
    for (Format format : {Format::k8, Format::k565, Format::k24, Format::k32}) {
        auto blank = MakeSurface(format, 4, 2, Picture(8, 0));
        auto destination = MakeSurface(format, 4, 2, Picture(8, 5));
        // The result is true although no pixel changes, since it reports overlap and not visible
        // pixels.
        EXPECT_TRUE(blank->DrawTransparent(destination.get(), 0, 0, false, 0));
        EXPECT_EQ(PixelsOf(*destination), Picture(8, 5)) << BitsOf(format);
        EXPECT_TRUE(blank->Draw(destination.get(), 0, 0, false, 0));
        EXPECT_EQ(PixelsOf(*destination), Picture(8, 0)) << BitsOf(format);
    }
}

TEST(ReflectionTest, RowsCutAtTheBottomAreTheFirstSourceRows) {
    auto picture = MakeSurface(Format::k565, 1, 3, Picture{1, 2, 3});
    auto destination = MakeSurface(Format::k565, 1, 5, Picture(5, 0));
    // Upside down, the picture reads 3, 2, 1 from the top. One row above the edge it loses the 3,
    // which is the last source row.
    EXPECT_TRUE(picture->DrawReflected(destination.get(), 0, -1, false));
    EXPECT_EQ(PixelsOf(*destination), (Picture{2, 1, 0, 0, 0}));
    destination->Clear(0);
    // Rows 3 and 4 take 3 and 2. The row that falls off the bottom is source row 0.
    EXPECT_TRUE(picture->DrawReflected(destination.get(), 0, 3, false));
    EXPECT_EQ(PixelsOf(*destination), (Picture{0, 0, 0, 3, 2}));
}

// One 16-bit block draw with its expected effect per pixel.
struct EffectCase {
    std::string name;
    std::function<bool(Surface&, Surface&, int, int)> draw;
    // The layout is a parameter so that one model serves both 5-5-5 and 5-6-5.
    std::function<uint32_t(uint32_t, uint32_t, const testing::Layout16&)> model;
    // The default lets the unreflected entries leave this out.
    bool reflected = false;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

// Bit 15 is clear, so the value fits the 15 bits of 5-5-5 as well as the 16 of 5-6-5.
constexpr uint32_t kTint = 0x4321;

class Effect16Test : public ::testing::TestWithParam<std::tuple<EffectCase, Format>> {};

// Each draw reaches its routine with the record it needs, clipped at two corners.
TEST_P(Effect16Test, DrawsTheEffectOnTheClippedArea) {
    const auto& [effect, format] = GetParam();
    // The model layout must match the surface format, because channels are split and joined at
    // different bit positions in the two.
    const testing::Layout16& layout =
        format == Format::k555 ? testing::kModel555 : testing::kModel565;
    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(8);
    Picture source(5 * 4);
    Picture background(6 * 5);
    // Even channels, the source's below the background's: sums and differences
    // neither saturate, borrow nor lose a bit.
    auto channels = [&](uint32_t base, uint32_t steps) {
        // The source gets 0, 2, 4 or 6 per channel and the background even values from 8 to 24.
        // The largest sum is 30, within the 31 that five bits hold, and the smallest difference is
        // 2. Widening either range would need saturating models.
        auto pick = [&] { return base + static_cast<uint32_t>(random() % steps) * 2; };
        const uint32_t red = pick();
        const uint32_t green = pick();
        return testing::JoinModel({red, green, pick()}, layout);
    };
    for (uint32_t& p : source) {
        p = channels(0, 4);
    }
    for (uint32_t& p : background) {
        p = channels(8, 9);
    }
    source[3] = 0;
    // The first position cuts off two columns on the left and one row at the top; the second cuts
    // two columns on the right and one row at the bottom. In both, 3 by 3 pixels remain.
    for (auto [x, y] : {std::pair{-2, -1}, std::pair{3, 2}}) {
        auto from = MakeSurface(format, 5, 4, source);
        auto to = MakeSurface(format, 6, 5, background);
        EXPECT_TRUE(effect.draw(*from, *to, x, y));
        const Picture expected =
            Placed(source, 5, 4, background, 6, 5, x, y, effect.reflected,
                   [&](uint32_t s, uint32_t d) { return effect.model(s, d, layout); });
        EXPECT_EQ(PixelsOf(*to), expected) << effect.name << " at " << x << ", " << y;
    }
}

// Adds channel by channel without a limit, which is right only while the pictures keep each sum
// below 32.
uint32_t Sum(uint32_t s, uint32_t d, const testing::Layout16& l) {
    const auto a = testing::SplitModel(s, l);
    const auto b = testing::SplitModel(d, l);
    return testing::JoinModel({a.red + b.red, a.green + b.green, a.blue + b.blue}, l);
}

// The source is taken from the destination, not the other way round. Each channel stops at 0, so
// no borrow can reach its neighbour.
uint32_t Difference(uint32_t s, uint32_t d, const testing::Layout16& l) {
    const auto a = testing::SplitModel(s, l);
    const auto b = testing::SplitModel(d, l);
    auto minus = [](uint32_t p, uint32_t q) { return p > q ? p - q : 0; };
    return testing::JoinModel({minus(b.red, a.red), minus(b.green, a.green), minus(b.blue, a.blue)},
                              l);
}

// Ten effects in both 16-bit layouts. Each entry pairs a draw with a model of one pixel, and the
// models show which effects skip zero source pixels and which read the destination.
INSTANTIATE_TEST_SUITE_P(
    Draws, Effect16Test,
    ::testing::Combine(
        ::testing::Values(
            EffectCase{"Silhouette",
                       [](Surface& s, Surface& d, int x, int y) {
                           // The source serves only as a shape: any non-zero pixel becomes the
                           // tint, whatever its colour.
                           return s.DrawSilhouette(&d, x, y, false, kTint);
                       },
                       [](uint32_t s, uint32_t d, const auto&) { return s != 0 ? kTint : d; }},
            EffectCase{"Recoloured",
                       [](Surface& s, Surface& d, int x, int y) {
                           // Replaces one source colour, here 0, and copies the rest. The draw is
                           // opaque, so the zero pixels cover the destination instead of letting
                           // it through.
                           return s.DrawRecoloured(&d, x, y, false, 0, kTint);
                       },
                       [](uint32_t s, uint32_t, const auto&) { return s == 0 ? kTint : s; }},
            EffectCase{
                "Half",
                [](Surface& s, Surface& d, int x, int y) { return s.DrawHalf(&d, x, y, false); },
                [](uint32_t s, uint32_t d, const auto& l) {
                    // Half of each picture is added, and only where the source is not 0.
                    return s != 0 ? testing::AddHalvesModel(s, d, l) : d;
                }},
            EffectCase{"HalfReflected",
                       [](Surface& s, Surface& d, int x, int y) {
                           return s.DrawHalfReflected(&d, x, y, false);
                       },
                       [](uint32_t s, uint32_t d, const auto& l) {
                           return s != 0 ? testing::AddHalvesModel(s, d, l) : d;
                       },
                       true},
            EffectCase{"Tinted",
                       [](Surface& s, Surface& d, int x, int y) {
                           // The tint is mixed with the destination. The source colours do not
                           // enter the result; they only decide where it applies.
                           return s.DrawTinted(&d, x, y, false, kTint);
                       },
                       [](uint32_t s, uint32_t d, const auto& l) {
                           return s != 0 ? testing::AddHalvesModel(d, kTint, l) : d;
                       }},
            EffectCase{
                "Shadow",
                [](Surface& s, Surface& d, int x, int y) { return s.DrawShadow(&d, x, y, false); },
                [](uint32_t s, uint32_t d, const auto& l) {
                    // The destination is halved wherever the source has a pixel, again without
                    // using the source colour.
                    return s != 0 ? testing::HalfModel(d, l) : d;
                }},
            EffectCase{"Washed",
                       [](Surface& s, Surface& d, int x, int y) {
                           return s.DrawWashed(&d, x, y, false, kTint);
                       },
                       [](uint32_t s, uint32_t, const auto& l) {
                           // No transparency here: a zero source pixel still writes half of the
                           // tint, and the old destination plays no part.
                           return testing::AddHalvesModel(s, kTint, l);
                       }},
            EffectCase{"Additive",
                       [](Surface& s, Surface& d, int x,
                          int y) { return s.DrawAdditive(&d, x, y, false); },
                       Sum},
            EffectCase{"Subtractive",
                       [](Surface& s, Surface& d, int x,
                          int y) { return s.DrawSubtractive(&d, x, y, false); },
                       Difference},
            EffectCase{"AlphaQuarter",
                       [](Surface& s, Surface& d, int x, int y) {
                           // Alpha runs in 256ths, so 64 is a quarter of the source and leaves 192
                           // parts, three quarters, of the destination.
                           return s.DrawAlpha(&d, x, y, false, 64);
                       },
                       [](uint32_t s, uint32_t d, const auto& l) -> uint32_t {
                           if (s == 0) {
                               return d;
                           }
                           const auto a = testing::SplitModel(s, l);
                           const auto b = testing::SplitModel(d, l);
                           auto mix = [](uint32_t p, uint32_t q) {
                               // The shift rounds down. A source channel of 6 over 8 gives (384 +
                               // 1536) >> 8 = 7, not 7.5, so a routine that rounds to nearest
                               // would fail.
                               return (64 * p + 192 * q) >> 8;
                           };
                           return testing::JoinModel(
                               {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)}, l);
                       }}),
        ::testing::Values(Format::k555, Format::k565)),
    [](const auto& info) {
        // GoogleTest needs unique names, and both layouts run every effect.
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == Format::k555 ? "_555" : "_565");
    });

// Draws between formats and where a routine is missing: the fall-backs.
struct FallbackCase {
    std::string name;
    Format from;
    Format to;
    std::function<bool(Surface&, Surface&)> draw;
    // What the draw must return. An effect with no routine for the pair of formats returns false
    // and leaves the destination as it was.
    bool result;
    // The expected destination from the source and destination pictures.
    std::function<Picture(Surface&, Surface&)> expected;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

// For draws that must do nothing. The picture is taken before the draw, so it holds the untouched
// destination.
Picture Unchanged(Surface&, Surface& destination) {
    return PixelsOf(destination);
}

// The source pixels in the destination's format, through red, green and blue.
Picture Converted(Surface& source, Surface& destination, bool keyed) {
    // Starting from the destination lets skipped source pixels keep what was there. Pixels are
    // paired by index, so both surfaces must have the same size.
    Picture result = PixelsOf(destination);
    const Picture pixels = PixelsOf(source);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The test for transparency uses the raw source value, before conversion. A dark colour
        // that turns into 0 in the destination format is still written.
        if (keyed && pixels[i] == 0) {
            continue;
        }
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        // Going through full colour makes one function serve every pair of formats, including 8
        // bits, where the surfaces consult their palettes.
        source.PixelToRgb(pixels[i], red, green, blue);
        result[i] = destination.RgbToPixel(red, green, blue);
    }
    return result;
}

// Copies raw pixel values without conversion, so it suits only pairs of the same format.
Picture KeyedCopy(Surface& source, Surface& destination) {
    return Placed(PixelsOf(source), 4, 2, PixelsOf(destination), 4, 2, 0, 0, false, kKeyed);
}

// Mixes the three low bytes separately, each rounded down. A channel of 255 over 60 gives (32640 +
// 7680) >> 8 = 157. It also serves 32-bit surfaces, where it leaves the top byte at 0.
Picture AlphaHalf24(Surface& source, Surface& destination) {
    return Placed(PixelsOf(source), 4, 2, PixelsOf(destination), 4, 2, 0, 0, false,
                  [](uint32_t s, uint32_t d) {
                      if (s == 0) {
                          return d;
                      }
                      uint32_t result = 0;
                      for (int shift = 0; shift < 24; shift += 8) {
                          result |= ((128 * ((s >> shift) & 255) + 128 * ((d >> shift) & 255)) >> 8)
                                    << shift;
                      }
                      return result;
                  });
}

// Makes a case from any draw that needs only a position and the centring flag. The call goes
// through a member pointer, so overriding classes still get their own version.
auto DrawOf(bool (Surface::*draw)(Surface*, int, int, bool)) {
    return [draw](Surface& s, Surface& d) { return (s.*draw)(&d, 0, 0, false); };
}

// The lambdas fix the extra arguments of each draw, so a case only has to name formats, draw,
// result and expected picture. For 5-6-5 DIB surfaces several cases expect a simpler draw, or
// none, where a memory surface has the effect.
std::vector<FallbackCase> FallbackCases() {
    auto draw = [](Surface& s, Surface& d) { return s.Draw(&d, 0, 0, false, 0); };
    auto transparent = [](Surface& s, Surface& d) { return s.DrawTransparent(&d, 0, 0, false, 0); };
    // Alpha 128 is an even mix, which is why AlphaHalf24 is the model for the half draws at 24 and
    // 32 bits.
    auto alpha = [](Surface& s, Surface& d) { return s.DrawAlpha(&d, 0, 0, false, 128); };
    auto tinted = [](Surface& s, Surface& d) { return s.DrawTinted(&d, 0, 0, false, 0x1234); };
    auto silhouette = [](Surface& s, Surface& d) {
        return s.DrawSilhouette(&d, 0, 0, false, 0x1234);
    };
    auto recoloured = [](Surface& s, Surface& d) {
        return s.DrawRecoloured(&d, 0, 0, false, 1, 2);
    };
    auto washed = [](Surface& s, Surface& d) { return s.DrawWashed(&d, 0, 0, false, 0x1234); };
    // Binds the keyed flag, as a case's expected function takes only the two surfaces.
    auto keyedConverted = [](Surface& s, Surface& d) { return Converted(s, d, true); };
    auto opaqueConverted = [](Surface& s, Surface& d) { return Converted(s, d, false); };
    std::vector<FallbackCase> cases = {
        {"Draw24To565Converts", Format::k24, Format::k565, draw, true, opaqueConverted},
        {"Draw24To555Converts", Format::k24, Format::k555, draw, true, opaqueConverted},
        {"Draw565To24GoesPixelByPixel", Format::k565, Format::k24, draw, true, opaqueConverted},
        {"Draw32To565GoesPixelByPixel", Format::k32, Format::k565, draw, true, opaqueConverted},
        {"Draw8To565UsesThePalette", Format::k8, Format::k565, draw, true, opaqueConverted},
        {"Draw565To8FindsNearestEntries", Format::k565, Format::k8, draw, true, opaqueConverted},
        {"Transparent24To24GoesPixelByPixel", Format::k24, Format::k24, transparent, true,
         keyedConverted},
        {"Transparent24To565SkipsZero", Format::k24, Format::k565, transparent, true,
         keyedConverted},
        {"Alpha8DrawsTransparent", Format::k8, Format::k8, alpha, true, KeyedCopy},
        {"AlphaOf565DibDrawsTransparent", Format::k565Dib, Format::k565Dib, alpha, true, KeyedCopy},
        {"HalfOf565DibEndsTransparent", Format::k565Dib, Format::k565Dib,
         DrawOf(&Surface::DrawHalf), true, KeyedCopy},
        {"HalfOf24BlendsAtHalf", Format::k24, Format::k24, DrawOf(&Surface::DrawHalf), true,
         AlphaHalf24},
        {"HalfOf32BlendsAtHalf", Format::k32, Format::k32, DrawOf(&Surface::DrawHalf), true,
         AlphaHalf24},
        {"HalfReflectedOf24DrawsTransparent", Format::k24, Format::k24,
         DrawOf(&Surface::DrawHalfReflected), true, keyedConverted},
        {"Half8To565DrawsTransparentPixelwise", Format::k8, Format::k565,
         DrawOf(&Surface::DrawHalf), true, keyedConverted},
        {"Tinted8To565DrawsNothing", Format::k8, Format::k565, tinted, false, Unchanged},
        {"Tinted24DrawsNothing", Format::k24, Format::k24, tinted, false, Unchanged},
        {"Tinted565To555DrawsBecauseLayoutsAreNotCompared", Format::k565, Format::k555, tinted,
         true, nullptr},
        {"Shadow8DrawsNothing", Format::k8, Format::k8, DrawOf(&Surface::DrawShadow), false,
         Unchanged},
        {"Additive32DrawsNothing", Format::k32, Format::k32, DrawOf(&Surface::DrawAdditive), false,
         Unchanged},
        {"SubtractiveOf565DibDrawsNothing", Format::k565Dib, Format::k565Dib,
         DrawOf(&Surface::DrawSubtractive), false, Unchanged},
        {"WashedOf565DibDrawsNothing", Format::k565Dib, Format::k565Dib, washed, false, Unchanged},
        {"Silhouette24DrawsNothing", Format::k24, Format::k24, silhouette, false, Unchanged},
        {"Silhouette8To16DrawsNothing", Format::k8, Format::k565, silhouette, false, Unchanged},
        {"Recoloured32DrawsNothing", Format::k32, Format::k32, recoloured, false, Unchanged},
        {"Reflected24To16DrawsNothing", Format::k24, Format::k565, DrawOf(&Surface::DrawReflected),
         false, Unchanged},
        {"TransparentReflected24DrawsNothing", Format::k24, Format::k24,
         DrawOf(&Surface::DrawTransparentReflected), false, Unchanged},
    };
    return cases;
}

class FallbackTest : public ::testing::TestWithParam<FallbackCase> {};

// The order matters: palettes go in before colours are turned into pixels, and the expected
// picture is computed before the draw.
TEST_P(FallbackTest, DrawsWhatTheFallBackDraws) {
    const FallbackCase& c = GetParam();
    // Every 8-bit surface has a grey-scale palette.
    auto* palette = new Palette;
    // Entry i is the grey of brightness i, so entry 0 is black and black pixels become 0, the
    // transparent value, at 8 bits too.
    for (int i = 0; i < Palette::kEntries; ++i) {
        palette->entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                               static_cast<uint8_t>(i), 0};
    }
    // The test's own use keeps the palette alive until the end, and lets it be freed even when
    // neither surface has 8 bits and takes it.
    palette->AddUse();
    auto source = MakeSurface(c.from, 4, 2);
    auto destination = MakeSurface(c.to, 4, 2);
    for (auto* surface : {source.get(), destination.get()}) {
        if (surface->bitsPerPixel == 8) {
            surface->SetPalette(palette);
        }
    }
    // Pixels made from colours, so each format holds meaningful values.
    const uint8_t shades[8][3] = {{0, 0, 0},     {255, 0, 0}, {0, 255, 0},   {0, 0, 255},
                                  {40, 80, 120}, {0, 0, 0},   {200, 100, 8}, {128, 128, 128}};
    for (int i = 0; i < 8; ++i) {
        // Eight colours fill 4 by 2 pixels, so index 5 goes to (1, 1). Colours 0 and 5 are black,
        // which gives each row one transparent pixel.
        source->SetPixelChecked(i % 4, i / 4,
                                source->RgbToPixel(shades[i][0], shades[i][1], shades[i][2]));
        // The fixed green of 60 survives in 5-5-5 and 5-6-5, so at those depths and above no
        // destination pixel is 0 and a skipped source pixel can be told from a copied one.
        destination->SetPixelChecked(i % 4, i / 4,
                                     destination->RgbToPixel(shades[7 - i][1], 60, shades[i][0]));
    }
    // A case without a model gets an empty picture here, and is checked only for having changed
    // something.
    const Picture expected = c.expected ? c.expected(*source, *destination) : Picture{};
    const Picture before = PixelsOf(*destination);
    EXPECT_EQ(c.draw(*source, *destination), c.result);
    if (c.expected) {
        EXPECT_EQ(PixelsOf(*destination), expected);
    } else {
        // The two 16-bit layouts are mixed in this case, so the test asks only that something was
        // drawn, not which colours came out.
        EXPECT_NE(PixelsOf(*destination), before);
    }
    // Gives back the test's use. The surfaces still hold theirs until they are destroyed at the
    // end of the scope.
    palette->ReleaseUse();
}

INSTANTIATE_TEST_SUITE_P(DepthPairs, FallbackTest, ::testing::ValuesIn(FallbackCases()),
                         [](const auto& info) { return info.param.name; });

// The saturating draws of a picture of one colour against the plain draws of
// that picture, in every format and at every position around the destination.
TEST(OneColourDrawTest, DrawsWhatThePlainDrawOfThePictureDraws) {
    struct Draws {
        const char* name;
        // Takes the colour where the plain draw takes the centring flag, so the two need separate
        // pointer types.
        bool (Surface::*ofColour)(Surface*, int, int, uint32_t);
        bool (Surface::*plain)(Surface*, int, int, bool);
    };
    const Draws draws[] = {
        {"Additive", &Surface::DrawAdditiveOfColour, &Surface::DrawAdditive},
        {"Subtractive", &Surface::DrawSubtractiveOfColour, &Surface::DrawSubtractive},
    };
    std::mt19937 random(99);
    for (Format format :
         {Format::k8, Format::k555, Format::k565, Format::k565Dib, Format::k24, Format::k32}) {
        // Keeps random values within one byte for 8-bit surfaces. All others get 16 bits, so at 24
        // and 32 bits only the two low bytes are used.
        const uint32_t mask = testing::BitsOf(format) == 8 ? 0xFF : 0xFFFF;
        for (const Draws& draw : draws) {
            for (int y = -3; y <= 5; ++y) {
                for (int x = -4; x <= 6; ++x) {
                    const uint32_t colour = random() & mask;
                    // Every pixel holds the colour that is also passed to the fast draw; the two
                    // draws are comparable only under that condition.
                    auto picture = MakeSurface(format, 3, 2, Picture(6, colour));
                    Picture background;
                    for (int i = 0; i < 20; ++i) {
                        background.push_back(random() & mask);
                    }
                    // Both destinations start from the same background, so any later difference
                    // comes from the draws.
                    auto plain = MakeSurface(format, 5, 4, background);
                    auto fast = MakeSurface(format, 5, 4, background);
                    // The plain draw is the reference for the result as well. Where it returns
                    // false, for lack of overlap or of a routine, the fast one must do the same.
                    const bool drawn = (picture.get()->*draw.plain)(plain.get(), x, y, false);
                    EXPECT_EQ((picture.get()->*draw.ofColour)(fast.get(), x, y, colour), drawn)
                        << draw.name << " bits " << testing::BitsOf(format);
                    ASSERT_EQ(PixelsOf(*fast), PixelsOf(*plain))
                        << draw.name << " bits " << testing::BitsOf(format) << " at " << x << ", "
                        << y;
                }
            }
        }
    }
}

TEST(FallbackTest, MaskedDrawsTakeTheTransparentDrawWithAValidMask) {
    // With zeros at every third index, source pixels 0, 3 and 6 are transparent.
    auto source = MakeSurface(Format::k565, 4, 2, Pattern(4, 2, 3, 3));
    auto mask = MakeSurface(Format::k565, 4, 2, Picture(8, 1));
    auto destination = MakeSurface(Format::k565, 4, 2, Picture(8, 9));
    EXPECT_FALSE(source->DrawMasked(destination.get(), 0, 0, false, nullptr));
    // A picture of size 0 by 0 is an invalid surface and is refused just as a null mask is.
    MemorySurface565 invalidMask(0, 0);
    EXPECT_FALSE(source->DrawMasked(destination.get(), 0, 0, false, &invalidMask));
    EXPECT_EQ(PixelsOf(*destination), Picture(8, 9));
    EXPECT_TRUE(source->DrawMasked(destination.get(), 0, 0, false, mask.get()));
    // The expected picture follows the zeros of the source; the pixels of the mask do not enter
    // into it.
    EXPECT_EQ(PixelsOf(*destination),
              Placed(Pattern(4, 2, 3, 3), 4, 2, Picture(8, 9), 4, 2, 0, 0, false, kKeyed));
}

// The four columns cover the cases of an 8-bit half draw: two different colours, a transparent
// source pixel, and the same colour on both sides for entries 2 and 1.
class EightBitHalfTest : public ::testing::Test {
  protected:
    EightBitHalfTest() {
        source = MakeSurface(Format::k8, 4, 1, Picture{1, 0, 2, 1});
        destination = MakeSurface(Format::k8, 4, 1, Picture{2, 2, 2, 1});
    }
    std::unique_ptr<Surface> source;
    std::unique_ptr<Surface> destination;
};

// Palette indices cannot be averaged as numbers, so without a palette both half draws refuse and
// the destination stays as it was.
TEST_F(EightBitHalfTest, WithoutAPaletteNothingIsDrawn) {
    EXPECT_FALSE(source->DrawHalf(destination.get(), 0, 0, false));
    EXPECT_FALSE(source->DrawHalfReflected(destination.get(), 0, 0, false));
    EXPECT_EQ(PixelsOf(*destination), (Picture{2, 2, 2, 1}));
}

TEST_F(EightBitHalfTest, ThePaletteGetsItsTableOnFirstUse) {
    auto* palette = new Palette;
    palette->entries[1] = {100, 0, 0, 0};
    palette->entries[2] = {0, 100, 0, 0};
    // Exactly half of entry 1 plus half of entry 2, so mixing those two has a perfect match to
    // find.
    palette->entries[3] = {50, 50, 0, 0};
    source->SetPalette(palette);
    // SetPalette alone does not build the blend table; the first half draw does.
    EXPECT_EQ(palette->HalfBlendTable(), nullptr);
    EXPECT_TRUE(source->DrawHalf(destination.get(), 0, 0, false));
    EXPECT_NE(palette->HalfBlendTable(), nullptr);
    // Colours 1 and 2 mix to entry 3, the transparent pixel keeps 2, and mixing a colour with
    // itself gives that colour again.
    EXPECT_EQ(PixelsOf(*destination), (Picture{3, 2, 2, 1}));
}

TEST(StretchTest, EachPixelOfARowIsRepeatedToFillTheWidth) {
    auto row = MakeSurface(Format::k565, 4, 1, Picture{0, 2, 3, 4});
    auto destination = MakeSurface(Format::k565, 10, 2, Picture(20, 9));
    // Four source columns over eight target columns give two pixels each, from column 1 to 8. Row
    // 0 and the outer columns keep 9, while the source's 0 is copied, so stretching is opaque.
    EXPECT_TRUE(row->DrawStretched(destination.get(), 1, 1, 8, 1));
    EXPECT_EQ(PixelsOf(*destination),
              (Picture{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 2, 2, 3, 3, 4, 4, 9}));
}

TEST(StretchTest, ShrinkingTakesTheNearestRowsAndColumnsFromTheTopLeft) {
    auto picture = MakeSurface(Format::k32, 4, 4, Pattern(4, 4, 1));
    auto destination = MakeSurface(Format::k32, 2, 2, Picture(4, 0));
    EXPECT_TRUE(picture->DrawStretched(destination.get(), 0, 0, 2, 2));
    const Picture source = Pattern(4, 4, 1);
    // Each target step covers two source pixels and takes the first, so columns 0 and 2 of rows 0
    // and 2 are chosen: indices 0, 2, 8 and 10.
    EXPECT_EQ(PixelsOf(*destination), (Picture{source[0], source[2], source[8], source[10]}));
}

// Stretched draws are not clipped: a target that is partly outside is refused as a whole, unlike
// the other placements.
TEST(StretchTest, TargetsThatCrossTheEdgeOrDifferInDepthDrawNothing) {
    auto picture = MakeSurface(Format::k565, 4, 4, Picture(16, 1));
    auto destination = MakeSurface(Format::k565, 8, 8, Picture(64, 0));
    auto other = MakeSurface(Format::k24, 8, 8, Picture(64, 0));
    EXPECT_FALSE(picture->DrawStretched(destination.get(), -1, 0, 4, 4));
    // Rows 5 to 8 need nine rows and the destination has eight, so one row too many is enough to
    // refuse.
    EXPECT_FALSE(picture->DrawStretched(destination.get(), 0, 5, 4, 4));
    EXPECT_FALSE(picture->DrawStretched(destination.get(), 5, 0, 4, 4));
    EXPECT_FALSE(picture->DrawStretched(other.get(), 0, 0, 4, 4));
    // An empty target is not a failure: the draw returns true and writes nothing, for a negative
    // size as well as for 0.
    EXPECT_TRUE(picture->DrawStretched(destination.get(), 3, 3, 0, 4));
    EXPECT_TRUE(picture->DrawStretched(destination.get(), 3, 3, 4, -1));
    EXPECT_EQ(PixelsOf(*destination), Picture(64, 0));
}

TEST(StretchTest, AnyRatioReadsOnlyInsideTheSource) {
    std::mt19937 random(4);
    for (int round = 0; round < 30; ++round) {
        // Sources reach 13 by 7 and targets 997 by 601, so the ratios are mostly uneven and
        // rounding errors have many steps in which to build up.
        const int width = 1 + static_cast<int>(random() % 13);
        const int height = 1 + static_cast<int>(random() % 7);
        const int targetWidth = 1 + static_cast<int>(random() % 997);
        const int targetHeight = 1 + static_cast<int>(random() % 601);
        // At most 91 pixels, fewer than Pattern needs before it repeats, so a value identifies one
        // source pixel.
        Picture pixels = Pattern(width, height, 7);
        auto picture = MakeSurface(Format::k24, width, height, pixels);
        auto destination = MakeSurface(Format::k24, targetWidth, targetHeight);
        ASSERT_TRUE(picture->DrawStretched(destination.get(), 0, 0, targetWidth, targetHeight));
        // The last target pixel shows a pixel of the source's last row.
        const uint32_t last = destination->GetPixelChecked(targetWidth - 1, targetHeight - 1);
        // A position that drifted past the end would read a value from outside the picture, and
        // one that lagged would show an earlier row. Neither is found among these values.
        const auto lastRow = Picture(pixels.end() - width, pixels.end());
        EXPECT_NE(std::find(lastRow.begin(), lastRow.end(), last), lastRow.end());
    }
}

// The surface starts at 0xFFFF, so every halved pixel differs from the pixels around it.
class FillRectHalfTest : public ::testing::Test {
  protected:
    std::unique_ptr<Surface> surface = MakeSurface(Format::k565, 8, 8, Picture(64, 0xFFFF));

    // Edges are inclusive and not clipped, so a test passes the area as it should be after
    // clipping. Inside it, half the colour is added to half the background.
    Picture HalvedInside(int left, int top, int right, int bottom, uint32_t colour) {
        Picture expected(64, 0xFFFF);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                expected[static_cast<size_t>(y) * 8 + x] =
                    testing::AddHalvesModel(0xFFFF, colour, testing::kModel565);
            }
        }
        return expected;
    }
};

TEST_F(FillRectHalfTest, CornersInEitherOrderFillTheSameInclusiveArea) {
    // FillRectHalf puts swapped corners in order, whereas FillRect treats them as empty.
    surface->FillRectHalf(5, 5, 0, 0, 0x0841);
    EXPECT_EQ(PixelsOf(*surface), HalvedInside(0, 0, 5, 5, 0x0841));
    auto other = MakeSurface(Format::k565, 8, 8, Picture(64, 0xFFFF));
    other->FillRectHalf(0, 0, 5, 5, 0x0841);
    EXPECT_EQ(PixelsOf(*other), PixelsOf(*surface));
}

TEST_F(FillRectHalfTest, AreasAreClippedToThePicture) {
    // Columns -3 to 20 are cut to 0 to 7 and rows 6 to 30 to 6 and 7. With colour 0 the area is
    // simply halved.
    surface->FillRectHalf(-3, 6, 20, 30, 0);
    EXPECT_EQ(PixelsOf(*surface), HalvedInside(0, 6, 7, 7, 0));
}

TEST_F(FillRectHalfTest, AreasOutsideOrTouchingZeroFillNothing) {
    // As with FillRect, a right or bottom edge at 0 fills nothing, although column 0 or row 0
    // would count as inside an inclusive area.
    surface->FillRectHalf(-5, 0, 0, 5, 0);
    surface->FillRectHalf(0, -5, 5, 0, 0);
    surface->FillRectHalf(8, 0, 9, 5, 0);
    surface->FillRectHalf(0, 8, 5, 9, 0);
    EXPECT_EQ(PixelsOf(*surface), Picture(64, 0xFFFF));
    // At 24 bits the call leaves the picture alone, even for an area that fits.
    auto deep = MakeSurface(Format::k24, 4, 4, Picture(16, 0xFFFFFF));
    deep->FillRectHalf(0, 0, 3, 3, 0);
    EXPECT_EQ(PixelsOf(*deep), Picture(16, 0xFFFFFF));
}

class SubSurfaceTest : public ::testing::Test {
  protected:
    // Must stay declared before `parent`, whose initialiser reads it; members are initialised in
    // the order of declaration.
    const Picture parentPixels = Pattern(6, 12, 2);
    std::unique_ptr<Surface> parent = MakeSurface(Format::k565, 6, 12, parentPixels);

    // Both row numbers are inclusive, hence the + 1, and a row is 6 pixels long.
    Picture ParentRows(int first, int last) const {
        return Picture(parentPixels.begin() + first * 6, parentPixels.begin() + (last + 1) * 6);
    }
};

TEST_F(SubSurfaceTest, RightIsExclusiveAndBottomInclusive) {
    // The arguments are left, top, right and bottom. Passing the parent's width as right gives
    // full rows, while rows 4 to 9 make a height of 9 - 4 + 1 = 6.
    SubSurface view(parent.get(), 0, 4, parent->width, 9);
    EXPECT_TRUE(view.valid);
    EXPECT_EQ(view.width, 6);
    EXPECT_EQ(view.height, 6);
    EXPECT_EQ(PixelsOf(view), ParentRows(4, 9));
}

TEST_F(SubSurfaceTest, DrawingOntoAViewWritesTheParentInsideTheView) {
    // Covers columns 1 to 3 and rows 2 and 3 of the parent.
    SubSurface view(parent.get(), 1, 2, 4, 3);
    auto picture = MakeSurface(Format::k565, 4, 4, Picture(16, 0x1111));
    // Positions count from the view's corner. The 4 by 4 picture overhangs the view on every side,
    // and the parent around the view must keep its pixels.
    EXPECT_TRUE(picture->Draw(&view, -1, -1, false, 0));
    Picture expected = parentPixels;
    for (int y = 2; y <= 3; ++y) {
        for (int x = 1; x < 4; ++x) {
            expected[static_cast<size_t>(y) * 6 + x] = 0x1111;
        }
    }
    EXPECT_EQ(PixelsOf(*parent), expected);
}

TEST_F(SubSurfaceTest, AViewDrawsItsPartOfTheParent) {
    SubSurface view(parent.get(), 2, 1, 5, 2);
    auto destination = MakeSurface(Format::k565, 3, 2, Picture(6, 0));
    EXPECT_TRUE(view.Draw(destination.get(), 0, 0, false, 0));
    // The view begins at column 2 of row 1, which is index 6 + 2 = 8, and takes three pixels from
    // each of two rows.
    EXPECT_EQ(PixelsOf(*destination),
              (Picture{parentPixels[8], parentPixels[9], parentPixels[10], parentPixels[14],
                       parentPixels[15], parentPixels[16]}));
}

// The view covers the whole parent, so anything these calls wrote would be seen. A view can be a
// target for draws, but not for clears, fills and lines.
TEST_F(SubSurfaceTest, PrimitivesOnAViewDoNothing) {
    SubSurface view(parent.get(), 0, 0, 6, 11);
    view.Clear(0);
    view.FillRect(0, 0, 5, 5, 0);
    view.DrawHorizontalLine(0, 5, 1, 0);
    view.DrawVerticalLine(1, 0, 5, 0);
    EXPECT_EQ(PixelsOf(*parent), parentPixels);
}

TEST_F(SubSurfaceTest, AViewNeverReachesOutsideItsParent) {
    // The rectangle is cut to the parent. Bottom is inclusive, so 40 becomes 11 and the height 12.
    SubSurface wide(parent.get(), -3, -2, 40, 40);
    EXPECT_EQ(wide.width, 6);
    EXPECT_EQ(wide.height, 12);
    EXPECT_EQ(PixelsOf(wide), parentPixels);
    // Left equals the exclusive right, so there are no columns and the view is invalid.
    SubSurface empty(parent.get(), 4, 4, 4, 9);
    EXPECT_FALSE(empty.valid);
    // A null parent is allowed and gives an invalid view that cannot be locked.
    SubSurface orphan(nullptr, 0, 0, 4, 4);
    EXPECT_FALSE(orphan.valid);
    EXPECT_EQ(orphan.Lock(kLockRead), nullptr);
}

TEST(PaletteShareTest, SurfacesAndViewsCountTheirUses) {
    auto* first = new Palette;
    auto* second = new Palette;
    second->AddUse();  // the test's own use, so it can look at the count
    {
        auto surface = MakeSurface(Format::k8, 4, 4);
        EXPECT_FALSE(surface->hasPalette);
        surface->SetPalette(first);
        // Giving the same palette again must not count twice, or the last release would never free
        // it.
        surface->SetPalette(first);
        EXPECT_EQ(first->UseCount(), 1);
        EXPECT_TRUE(surface->hasPalette);
        {
            // A view takes its parent's palette and counts as a user of its own until it is
            // destroyed.
            SubSurface view(surface.get(), 0, 0, 2, 1);
            EXPECT_EQ(view.GetPalette(), first);
            EXPECT_EQ(first->UseCount(), 2);
        }
        EXPECT_EQ(first->UseCount(), 1);
        surface->SetPalette(second);  // releases, and so deletes, the first
        // From here on `first` must not be touched; only the second palette may be looked at.
        EXPECT_EQ(surface->GetPalette(), second);
        EXPECT_EQ(second->UseCount(), 2);
    }
    // Destroying the surface gave back its use, leaving the one the test took.
    EXPECT_EQ(second->UseCount(), 1);
    second->ReleaseUse();
}

// Counts locks and can refuse them, to check that every draw unlocks what it locked.
class CountingSurface : public MemorySurface565 {
  public:
    CountingSurface(int width, int height) : MemorySurface565(width, height) {}
    // A refused lock is not counted, so a draw that unlocks after a refusal shows up as one unlock
    // too many.
    void* Lock(int access) override {
        if (refuse) {
            return nullptr;
        }
        ++locks;
        return MemorySurface565::Lock(access);
    }
    // Only counts; the base class is not called. The same goes for the palette notice below.
    void Unlock() override { ++unlocks; }
    void OnPaletteChanged() override { ++paletteChanges; }

    bool refuse = false;
    int locks = 0;
    int unlocks = 0;
    int paletteChanges = 0;
};

using DrawCall = std::function<bool(Surface&, Surface&)>;

// All draws go to (1, 1), where a 4 by 4 source lies fully inside a 6 by 6 destination, so none
// can leave early for lack of overlap. The list must hold only draws that succeed between two
// 5-6-5 surfaces, as the lock tests expect true.
std::vector<DrawCall> EveryDraw() {
    return {
        [](Surface& s, Surface& d) { return s.Draw(&d, 1, 1, false, 0); },
        [](Surface& s, Surface& d) { return s.Draw(&d, 1, 1, false, kDrawConvert); },
        [](Surface& s, Surface& d) { return s.DrawTransparent(&d, 1, 1, false, 0); },
        [](Surface& s, Surface& d) { return s.DrawSilhouette(&d, 1, 1, false, 5); },
        [](Surface& s, Surface& d) { return s.DrawRecoloured(&d, 1, 1, false, 1, 2); },
        [](Surface& s, Surface& d) { return s.DrawAlpha(&d, 1, 1, false, 40); },
        [](Surface& s, Surface& d) { return s.DrawHalf(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawTinted(&d, 1, 1, false, 5); },
        [](Surface& s, Surface& d) { return s.DrawShadow(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawStretched(&d, 1, 1, 3, 3); },
        [](Surface& s, Surface& d) { return s.DrawWashed(&d, 1, 1, false, 5); },
        [](Surface& s, Surface& d) { return s.DrawAdditive(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawSubtractive(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawAdditiveOfColour(&d, 1, 1, 0x1234); },
        [](Surface& s, Surface& d) { return s.DrawSubtractiveOfColour(&d, 1, 1, 0x1234); },
        [](Surface& s, Surface& d) { return s.DrawReflected(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawTransparentReflected(&d, 1, 1, false); },
        [](Surface& s, Surface& d) { return s.DrawHalfReflected(&d, 1, 1, false); },
    };
}

TEST(LockTest, EveryDrawUnlocksWhatItLocked) {
    for (const DrawCall& draw : EveryDraw()) {
        CountingSurface source(4, 4);
        CountingSurface destination(6, 6);
        // Not zero, so transparent draws have pixels to write.
        source.Clear(0x1234);
        EXPECT_TRUE(draw(source, destination));
        // Without this, a draw that never locked the destination would pass the balance check with
        // 0 against 0.
        EXPECT_GT(destination.locks, 0);
        EXPECT_EQ(source.locks, source.unlocks);
        EXPECT_EQ(destination.locks, destination.unlocks);
    }
}

// Refuses one side at a time, which also covers a draw that has already locked one surface when
// the other refuses: the first must be unlocked again.
TEST(LockTest, ARefusedLockDrawsNothingAndLeavesNothingLocked) {
    for (bool refuseSource : {false, true}) {
        for (const DrawCall& draw : EveryDraw()) {
            CountingSurface source(4, 4);
            CountingSurface destination(6, 6);
            source.Clear(0x1234);
            destination.Clear(0x0042);
            (refuseSource ? source : destination).refuse = true;
            // The refusal is lifted right after the draw, so the checks below can read the
            // destination normally.
            const bool drawn = draw(source, destination);
            (refuseSource ? source : destination).refuse = false;
            EXPECT_EQ(source.locks, source.unlocks);
            EXPECT_EQ(destination.locks, destination.unlocks);
            // The result is checked only when the destination refuses. With the source refused,
            // the test asks just for balanced locks and an unchanged picture.
            if (!refuseSource) {
                EXPECT_FALSE(drawn);
            }
            EXPECT_EQ(PixelsOf(destination), Picture(36, 0x0042))
                << "source refused " << refuseSource;
        }
    }
}

TEST(LockTest, EveryPaletteGivenIsAnnounced) {
    CountingSurface surface(2, 2);
    auto* palette = new Palette;
    surface.SetPalette(palette);
    // The same palette adds no second use but is still announced, so a surface can react when the
    // colours inside it have changed.
    surface.SetPalette(palette);
    EXPECT_EQ(surface.paletteChanges, 2);
}

// Compiling is declined for both values of the flag, and the picture must still draw: DrawAtOrigin
// copies it to (0, 0) as an uncompiled picture.
TEST(CompiledSpriteTest, PicturesAreNotCompiledAndDrawByCopying) {
    auto picture = MakeSurface(Format::k565, 3, 3, Pattern(3, 3, 4));
    EXPECT_FALSE(picture->CompileSprite(false));
    EXPECT_FALSE(picture->CompileSprite(true));
    EXPECT_FALSE(picture->IsCompiled());
    auto destination = MakeSurface(Format::k565, 3, 3, Picture(9, 0));
    EXPECT_TRUE(picture->DrawAtOrigin(destination.get()));
    EXPECT_EQ(PixelsOf(*destination), Pattern(3, 3, 4));
}

}  // namespace
}  // namespace velquin
