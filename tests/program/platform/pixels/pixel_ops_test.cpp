#include "program/platform/pixels/pixel_ops.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/program/platform/pixels/pixel_test_support.h"

namespace velquin {
namespace {

using testing::AddHalvesModel;
using testing::Area;
using testing::Channels;
using testing::HalfModel;
using testing::Layout16;
using testing::SplitModel;

constexpr int kRandomRounds = 40;

// The expected destination: every area pixel replaced by model(s, d, x, y).
template <typename Model>
std::vector<uint8_t> Expected(const Area& area, Model model) {
    Area expected = area;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            expected.SetDestinationPixel(
                x, y, model(area.SourcePixel(x, y), area.DestinationPixel(x, y), x));
        }
    }
    return expected.destination;
}

uint32_t AlphaChannel(uint32_t s, uint32_t d, int level) {
    const uint32_t a = static_cast<uint32_t>(level) & 255;
    return (a * s + (256 - a) * d) >> 8;
}

uint16_t BlendAlphaModel(uint32_t s, uint32_t d, int level, const Layout16& layout) {
    const Channels sc = SplitModel(s, layout);
    const Channels dc = SplitModel(d, layout);
    return testing::JoinModel(
        {AlphaChannel(sc.red, dc.red, level), AlphaChannel(sc.green, dc.green, level),
         AlphaChannel(sc.blue, dc.blue, level)},
        layout);
}

// One 16-bit routine against its per-pixel model.
struct PerPixelCase {
    std::string name;
    std::function<void(BlitRect&)> run;
    // (source, destination, colour, key) -> new destination pixel.
    std::function<uint32_t(uint32_t, uint32_t, uint32_t, uint32_t)> model;
    // Narrower areas are left unchanged.
    int smallestWidth = 1;
};

void PrintTo(const PerPixelCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<PerPixelCase> PerPixelCases() {
    std::vector<PerPixelCase> cases = {
        {"Copy16", [](BlitRect& r) { Copy16(r); },
         [](uint32_t s, uint32_t, uint32_t, uint32_t) { return s; }},
        {"CopyKeyed16", [](BlitRect& r) { CopyKeyed16(r); },
         [](uint32_t s, uint32_t d, uint32_t, uint32_t) { return s != 0 ? s : d; }},
        {"FillSilhouette16", [](BlitRect& r) { FillSilhouette16(r); },
         [](uint32_t s, uint32_t d, uint32_t c, uint32_t) { return s != 0 ? c : d; }},
        {"ReplaceColour16", [](BlitRect& r) { ReplaceColour16(r); },
         [](uint32_t s, uint32_t d, uint32_t c, uint32_t k) {
             return s == k ? c : (s != 0 ? s : d);
         }},
    };
    struct LayoutRoutines {
        const char* suffix;
        Layout16 layout;
        BlockRoutine blendHalf, shadowHalf, tintHalf, fillHalf, washHalf;
        AlphaRoutine blendAlpha;
        uint32_t colourBits;
    };
    const LayoutRoutines layouts[] = {
        {"555", testing::kModel555, BlendHalf555, ShadowHalf555, TintHalf555, FillHalf555,
         WashHalf555, BlendAlpha555, 0x7FFF},
        {"565", testing::kModel565, BlendHalf565, ShadowHalf565, TintHalf565, FillHalf565,
         WashHalf565, BlendAlpha565, 0xFFFF},
    };
    for (const LayoutRoutines& l : layouts) {
        const Layout16 layout = l.layout;
        const std::string suffix = l.suffix;
        cases.push_back({"BlendHalf" + suffix, [f = l.blendHalf](BlitRect& r) { f(r); },
                         [layout](uint32_t s, uint32_t d, uint32_t, uint32_t) -> uint32_t {
                             return s != 0 ? AddHalvesModel(s, d, layout) : d;
                         }});
        cases.push_back({"ShadowHalf" + suffix, [f = l.shadowHalf](BlitRect& r) { f(r); },
                         [layout](uint32_t s, uint32_t d, uint32_t, uint32_t) -> uint32_t {
                             return s != 0 ? HalfModel(d, layout) : d;
                         }});
        cases.push_back({"TintHalf" + suffix, [f = l.tintHalf](BlitRect& r) { f(r); },
                         [layout](uint32_t s, uint32_t d, uint32_t c, uint32_t) -> uint32_t {
                             return s != 0 ? AddHalvesModel(d, c, layout) : d;
                         }});
        // No source is read: the record's source is null.
        cases.push_back({"FillHalf" + suffix,
                         [f = l.fillHalf](BlitRect& r) {
                             r.source = nullptr;
                             f(r);
                         },
                         [layout](uint32_t, uint32_t d, uint32_t c, uint32_t) -> uint32_t {
                             return AddHalvesModel(d, c, layout);
                         }});
        cases.push_back({"WashHalf" + suffix, [f = l.washHalf](BlitRect& r) { f(r); },
                         [layout](uint32_t s, uint32_t, uint32_t c, uint32_t) -> uint32_t {
                             return AddHalvesModel(s, c, layout);
                         },
                         2});
        for (int level : {0, 1, 77, 128, 255, 256, 300}) {
            cases.push_back({"BlendAlpha" + suffix + "_level" + std::to_string(level),
                             [f = l.blendAlpha, level](BlitRect& r) { f(r, level); },
                             [layout, level, bits = l.colourBits](uint32_t s, uint32_t d, uint32_t,
                                                                  uint32_t) -> uint32_t {
                                 return (s & bits) == 0 ? d : BlendAlphaModel(s, d, level, layout);
                             }});
        }
    }
    return cases;
}

class PerPixel16Test : public ::testing::TestWithParam<PerPixelCase> {};

// Runs the case on the area with a random colour and a key that occurs in the
// source (or 0), and compares with the model.
void ExpectModelResult(const PerPixelCase& c, Area& area, std::mt19937& random, bool keyIsZero) {
    area.SprinkleZeros(random, 4);
    BlitRect rect = area.Rect();
    rect.colour = static_cast<uint16_t>(random());
    rect.keyColour = keyIsZero ? 0 : area.SourcePixel(0, 0);
    const uint32_t colour = rect.colour;
    const uint32_t key = rect.keyColour;
    const std::vector<uint8_t> expected = area.width < c.smallestWidth
                                              ? area.destination
                                              : Expected(area, [&](uint32_t s, uint32_t d, int) {
                                                    return c.model(s, d, colour, key);
                                                });
    c.run(rect);
    ASSERT_EQ(area.destination, expected)
        << c.name << (WideVectorsInUse() ? " wide" : " base") << " width " << area.width
        << " height " << area.height << " at " << area.sourceColumn << ", "
        << area.destinationColumn;
}

TEST_P(PerPixel16Test, MatchesTheModelOnRandomAreas) {
    std::mt19937 random(12345);
    for (int round = 0; round < kRandomRounds; ++round) {
        Area area(2, 1 + round % 9, 1 + round % 4, random);
        ExpectModelResult(GetParam(), area, random, round % 3 == 0);
    }
}

// The vectorised loops on the base and on the wide vector unit: rows of every
// width up to several vectors and a few long ones, starting at every pixel
// position within 32 bytes of both buffers.
TEST_P(PerPixel16Test, MatchesTheModelAtEveryWidthAndAlignmentOnEachVectorUnit) {
    std::mt19937 random(54321);
    for (const bool wide : {false, true}) {
        AllowWideVectors(wide);
        for (int width = 1; width <= 70; width += width < 40 ? 1 : 7) {
            for (int at = 0; at < 16; ++at) {
                Area area(2, width, 2, random, at, (at * 5 + width) % 16);
                ExpectModelResult(GetParam(), area, random, at % 3 == 0);
            }
        }
        Area wideArea(2, 300, 2, random, 3, 8);
        ExpectModelResult(GetParam(), wideArea, random, false);
    }
    AllowWideVectors(true);
}

INSTANTIATE_TEST_SUITE_P(Routines, PerPixel16Test, ::testing::ValuesIn(PerPixelCases()),
                         [](const auto& info) { return info.param.name; });

// The saturating addition of 5-5-5 as channels: each channel that overflows
// becomes 31 and carries one into the channel above; bit 15 takes the carry out of
// red and, in the left pixel of a pair, carries on into the right pixel's blue.
uint32_t CascadeAdd555(uint32_t d, uint32_t s, uint32_t& carry) {
    uint32_t result = 0;
    for (int shift : {0, 5, 10}) {
        const uint32_t sum = ((d >> shift) & 31) + ((s >> shift) & 31) + carry;
        carry = sum > 31 ? 1 : 0;
        result |= (sum > 31 ? 31 : sum) << shift;
    }
    const uint32_t top = (d >> 15) + (s >> 15) + carry;
    carry = top >> 1;
    return result | (top & 1) << 15;
}

// The saturating subtraction of 5-5-5 as channels: each channel that borrows
// becomes 0 and the borrow is taken from the channel above, through bit 15 and on
// into the right pixel of a pair.
uint32_t CascadeSubtract555(uint32_t d, uint32_t s, uint32_t& borrow) {
    uint32_t result = 0;
    for (int shift : {0, 5, 10}) {
        const int difference = static_cast<int>((d >> shift) & 31) -
                               static_cast<int>((s >> shift) & 31) - static_cast<int>(borrow);
        borrow = difference < 0 ? 1 : 0;
        result |= static_cast<uint32_t>(difference < 0 ? 0 : difference) << shift;
    }
    const int top =
        static_cast<int>(d >> 15) - static_cast<int>(s >> 15) - static_cast<int>(borrow);
    borrow = top < 0 ? 1 : 0;
    return result | static_cast<uint32_t>(top & 1) << 15;
}

using PairModel = std::function<uint32_t(uint32_t, uint32_t)>;

PairModel Cascade(uint32_t (*pixel)(uint32_t, uint32_t, uint32_t&)) {
    return [pixel](uint32_t d, uint32_t s) {
        uint32_t carry = 0;
        const uint32_t left = pixel(d & 0xFFFF, s & 0xFFFF, carry);
        const uint32_t right = pixel(d >> 16, s >> 16, carry);
        return left | right << 16;
    };
}

// The saturating addition and subtraction of a 5-6-5 pair as channels, from
// the left pixel's blue to the right pixel's red: a channel that overflows
// (or borrows) becomes its largest value (or 0), and one is carried into (or
// borrowed from) the next channel, the left red's into the right blue and the
// right red's out of the pair. The pair is worked one bit down, so:
// - the left blue takes part with its upper four bits only; its lowest bit
//   comes back 0 from an addition, and from a subtraction it is set when the
//   right red borrowed and the left blue did not;
// - a green that overflows or borrows keeps the lowest bit of its result,
//   since the saturation reaches only its five upper bits.
struct Channel565 {
    int shift;  // in the pair
    int bits;
    bool keepsLowestBit;
};

constexpr Channel565 kLeftBlue565{1, 4, false};
constexpr Channel565 kPairChannels565[] = {kLeftBlue565,   {5, 6, true},  {11, 5, false},
                                           {16, 5, false}, {21, 6, true}, {27, 5, false}};

uint32_t SaturatePair565(uint32_t d, uint32_t s, int sign) {
    uint32_t result = 0;
    int carry = 0;
    bool leftBlueLeftItsRange = false;
    for (const Channel565& channel : kPairChannels565) {
        const int largest = (1 << channel.bits) - 1;
        const int total = static_cast<int>((d >> channel.shift) & largest) +
                          sign * (static_cast<int>((s >> channel.shift) & largest) + carry);
        const bool outOfRange = total < 0 || total > largest;
        int value = total & largest;
        if (outOfRange) {
            const int saturated = sign > 0 ? largest : 0;
            value = channel.keepsLowestBit ? (saturated & ~1) | (total & 1) : saturated;
        }
        if (channel.shift == kLeftBlue565.shift) {
            leftBlueLeftItsRange = outOfRange;
        }
        carry = outOfRange ? 1 : 0;
        result |= static_cast<uint32_t>(value) << channel.shift;
    }
    const bool rightRedBorrowed = sign < 0 && carry == 1;
    return result | (rightRedBorrowed && !leftBlueLeftItsRange ? 1u : 0u);
}

uint32_t ChannelsAdd565(uint32_t d, uint32_t s) {
    return SaturatePair565(d, s, 1);
}
uint32_t ChannelsSubtract565(uint32_t d, uint32_t s) {
    return SaturatePair565(d, s, -1);
}

struct PairCase {
    std::string name;
    BlockRoutine routine;
    PairModel model;
    // The routine takes every source pixel to be the record's colour.
    bool ofColour = false;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class Pair16Test : public ::testing::TestWithParam<PairCase> {};

// The record for the case: for a routine of one colour, a source area of one
// random colour that the record does not point to, and that colour.
BlitRect PairRect(const PairCase& c, Area& area, std::mt19937& random) {
    BlitRect rect = area.Rect();
    if (c.ofColour) {
        rect.colour = random() & 0xFFFF;
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                area.SetSourcePixel(x, y, rect.colour);
            }
        }
        rect.source = nullptr;
    }
    return rect;
}

// The destination after the pair model has run over the area, pair by pair
// with a lone odd last pixel.
std::vector<uint8_t> ExpectedPairs(const Area& area, const PairModel& model) {
    Area expected = area;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; x += 2) {
            const bool lone = x + 1 == area.width;
            const uint32_t d =
                area.DestinationPixel(x, y) | (lone ? 0 : area.DestinationPixel(x + 1, y) << 16);
            const uint32_t s =
                area.SourcePixel(x, y) | (lone ? 0 : area.SourcePixel(x + 1, y) << 16);
            const uint32_t result = model(d, s);
            expected.SetDestinationPixel(x, y, result & 0xFFFF);
            if (!lone) {
                expected.SetDestinationPixel(x + 1, y, result >> 16);
            }
        }
    }
    return expected.destination;
}

TEST_P(Pair16Test, MatchesTheModelPairByPairWithALoneOddPixel) {
    const PairCase& c = GetParam();
    std::mt19937 random(777);
    for (int round = 0; round < kRandomRounds; ++round) {
        Area area(2, 1 + round % 9, 1 + round % 3, random);
        BlitRect rect = PairRect(c, area, random);
        const std::vector<uint8_t> expected = ExpectedPairs(area, c.model);
        c.routine(rect);
        ASSERT_EQ(area.destination, expected) << c.name << " width " << area.width;
    }
}

// The vectorised loops, on the base and on the wide vector unit, against the
// model: rows of every width up to several vectors, a few long ones, and the
// area starting at every pixel position within 32 bytes of both buffers.
TEST_P(Pair16Test, MatchesTheModelAtEveryWidthAndAlignmentOnEachVectorUnit) {
    const PairCase& c = GetParam();
    std::mt19937 random(4242);
    std::vector<int> widths;
    for (int width = 1; width <= 70; ++width) {
        widths.push_back(width);
    }
    widths.insert(widths.end(), {127, 128, 255, 512});
    for (const bool wide : {false, true}) {
        AllowWideVectors(wide);
        for (const int width : widths) {
            for (int at = 0; at < 16; ++at) {
                Area area(2, width, 3, random, at, (at * 7 + width) % 16);
                BlitRect rect = PairRect(c, area, random);
                const std::vector<uint8_t> expected = ExpectedPairs(area, c.model);
                c.routine(rect);
                ASSERT_EQ(area.destination, expected)
                    << c.name << (wide ? " wide" : " base") << " width " << width << " at "
                    << area.sourceColumn << ", " << area.destinationColumn;
            }
        }
    }
    AllowWideVectors(true);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, Pair16Test,
    ::testing::Values(
        PairCase{"AddSaturate555", AddSaturate555, Cascade(CascadeAdd555)},
        PairCase{"SubtractSaturate555", SubtractSaturate555, Cascade(CascadeSubtract555)},
        PairCase{"AddSaturate565", AddSaturate565, ChannelsAdd565},
        PairCase{"SubtractSaturate565", SubtractSaturate565, ChannelsSubtract565},
        PairCase{"AddColourSaturate555", AddColourSaturate555, Cascade(CascadeAdd555), true},
        PairCase{"SubtractColourSaturate555", SubtractColourSaturate555,
                 Cascade(CascadeSubtract555), true},
        PairCase{"AddColourSaturate565", AddColourSaturate565, ChannelsAdd565, true},
        PairCase{"SubtractColourSaturate565", SubtractColourSaturate565, ChannelsSubtract565,
                 true}),
    [](const auto& info) { return info.param.name; });

// Single rows with known answers.
struct RowCase {
    std::string name;
    std::function<void(BlitRect&)> run;
    std::vector<uint16_t> source;
    std::vector<uint16_t> destination;
    std::vector<uint16_t> expected;
    uint32_t colour = 0;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class KnownRow16Test : public ::testing::TestWithParam<RowCase> {};

TEST_P(KnownRow16Test, GivesTheKnownPixels) {
    RowCase c = GetParam();
    BlitRect rect;
    rect.source = reinterpret_cast<const uint8_t*>(c.source.data());
    rect.destination = reinterpret_cast<uint8_t*>(c.destination.data());
    rect.width = static_cast<int32_t>(c.destination.size());
    rect.height = 1;
    rect.colour = c.colour;
    c.run(rect);
    EXPECT_EQ(c.destination, c.expected);
}

template <BlockRoutine R>
void Run(BlitRect& rect) {
    R(rect);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, KnownRow16Test,
    ::testing::Values(
        RowCase{"HalfOfWhite555OntoBlack", Run<BlendHalf555>, {0x7FFF}, {0}, {0x3DEF}},
        RowCase{"HalvesOfBlueOneVanish555", Run<BlendHalf555>, {0x0001}, {0x0001}, {0}},
        RowCase{"WhiteOntoWhite565LosesLowBits",
                Run<BlendHalf565>,
                {0xFFFF},
                {0xFFFF},
                {30 << 11 | 62 << 5 | 30}},
        RowCase{"ShadowUnderTransparentPixel",
                Run<ShadowHalf555>,
                {0, 0x1234},
                {0x7FFF, 0x7FFF},
                {0x7FFF, 0x3DEF}},
        RowCase{"AddCarryStaysInGreen555", Run<AddSaturate555>, {0x0014}, {0x0014}, {0x003F}},
        RowCase{"AddCarriesFromLeftPixelIntoRight555",
                Run<AddSaturate555>,
                {0x8000, 0},
                {0x8000, 0},
                {0x0000, 0x0001}},
        RowCase{"AddLonePixelDropsTheCarry555", Run<AddSaturate555>, {0x8000}, {0x8000}, {0}},
        RowCase{"SubtractBorrowSetsBit15", Run<SubtractSaturate555>, {0x0001}, {0x0000}, {0x8000}},
        RowCase{"SubtractBorrowTakesGreen", Run<SubtractSaturate555>, {0x0001}, {0x0020}, {0}},
        RowCase{"SubtractEachChannelOne", Run<SubtractSaturate555>, {0x0421}, {0x7FFF}, {0x7BDE}},
        RowCase{"SubtractBorrowRunsIntoRightPixel555",
                Run<SubtractSaturate555>,
                {0x0001, 0},
                {0, 0},
                {0x8000, 0x8000}},
        RowCase{"AddWhiteOntoWhite565", Run<AddSaturate565>, {0xFFFF}, {0xFFFF}, {0xFFFE}},
        RowCase{"AddLonePixelLosesLowestBlueBit565", Run<AddSaturate565>, {0}, {0x0001}, {0}},
        RowCase{"AddRightPixelKeepsLowestBlueBit565",
                Run<AddSaturate565>,
                {0, 0},
                {0, 0x0001},
                {0, 0x0001}},
        // Green 32 + 32: its five upper bits fill, its lowest stays 0, red takes the carry.
        RowCase{"AddGreenOverflowKeepsItsLowestBit565",
                Run<AddSaturate565>,
                {0x0400},
                {0x0400},
                {0x0FC0}},
        // Red 0 - 1 borrows through the empty upper half and back into blue.
        RowCase{"SubtractRedBorrowSetsTheLowestBlueBit565",
                Run<SubtractSaturate565>,
                {0x0800},
                {0x0000},
                {0x0001}},
        RowCase{"FillHalfWithBlackHalves565", Run<FillHalf565>, {}, {0xFFFF}, {0x7BEF}, 0},
        RowCase{
            "WashLeavesOnePixelAreaAlone", Run<WashHalf565>, {0xFFFF}, {0x1234}, {0x1234}, 0xFFFF}),
    [](const auto& info) { return info.param.name; });

// The 8-bit keyed routines draw groups of four: narrower areas stay unchanged.
TEST(Pixel8Test, KeyedCopyAndHalfBlendMatchTheirModels) {
    std::mt19937 random(99);
    std::vector<uint8_t> table(256 * 256);
    for (auto& entry : table) {
        entry = static_cast<uint8_t>(random());
    }
    for (int round = 0; round < kRandomRounds; ++round) {
        Area area(1, 1 + round % 10, 1 + round % 3, random);
        area.SprinkleZeros(random, 3);
        const bool drawn = area.width >= 4;

        Area keyed = area;
        BlitRect rect = keyed.Rect();
        CopyKeyed8(rect);
        EXPECT_EQ(keyed.destination,
                  drawn ? Expected(area, [](uint32_t s, uint32_t d, int) { return s != 0 ? s : d; })
                        : area.destination);

        Area blended = area;
        rect = blended.Rect();
        rect.blendTable = table.data();
        BlendHalf8(rect);
        EXPECT_EQ(blended.destination, drawn
                                           ? Expected(area,
                                                      [&](uint32_t s, uint32_t d, int) -> uint32_t {
                                                          return s != 0 ? table[d * 256 + s] : d;
                                                      })
                                           : area.destination);

        Area noTable = area;
        rect = noTable.Rect();
        BlendHalf8(rect);
        EXPECT_EQ(noTable.destination, area.destination);
    }
}

TEST(PixelCopyTest, EveryDepthCopiesExactlyTheArea) {
    struct CopyCase {
        int bytes;
        BlockRoutine routine;
    };
    std::mt19937 random(5);
    for (const CopyCase& c :
         {CopyCase{1, Copy8}, CopyCase{2, Copy16}, CopyCase{3, Copy24}, CopyCase{4, Copy32}}) {
        // Rows of every length up to beyond the longest piece, and rows long
        // enough for the library copy.
        for (int width = 1; width <= 300; width += width < 40 ? 1 : 130) {
            Area area(c.bytes, width, 3, random);
            const auto expected = Expected(area, [](uint32_t s, uint32_t, int) { return s; });
            BlitRect rect = area.Rect();
            c.routine(rect);
            ASSERT_EQ(area.destination, expected) << c.bytes << " bytes, width " << width;
        }
    }
}

TEST(Pixel32Test, KeyedCopySkipsOnlyTheWholeZeroValue) {
    std::vector<uint32_t> source = {0, 0xFF000000, 0x00000001, 0};
    std::vector<uint32_t> destination = {7, 7, 7, 7};
    BlitRect rect;
    rect.source = reinterpret_cast<const uint8_t*>(source.data());
    rect.destination = reinterpret_cast<uint8_t*>(destination.data());
    rect.width = 4;
    rect.height = 1;
    CopyKeyed32(rect);
    EXPECT_EQ(destination, (std::vector<uint32_t>{7, 0xFF000000, 1, 7}));
}

TEST(BlendAlphaTest, TwentyFourAndThirtyTwoBitsBlendEachByteAndSkipBlack) {
    std::mt19937 random(31);
    for (int level : {0, 64, 128, 255, 256}) {
        for (int bytes : {3, 4}) {
            Area area(bytes, 5, 2, random);
            area.SprinkleZeros(random, 3);
            // A 32-bit source that is black apart from its top byte is skipped too.
            if (bytes == 4) {
                area.SetSourcePixel(1, 0, 0xAB000000);
            }
            const auto expected = Expected(area, [&](uint32_t s, uint32_t d, int) {
                if ((s & 0xFFFFFF) == 0) {
                    return d;
                }
                uint32_t result = bytes == 4 ? d & 0xFF000000 : 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    result |= AlphaChannel((s >> shift) & 255, (d >> shift) & 255, level) << shift;
                }
                return result;
            });
            BlitRect rect = area.Rect();
            (bytes == 3 ? BlendAlpha24 : BlendAlpha32)(rect, level);
            ASSERT_EQ(area.destination, expected) << bytes << " bytes, level " << level;
        }
    }
}

TEST(BlendAlphaTest, RedOntoBlueAtHalfKeepsTheTopByte) {
    uint32_t source = 0x00FF0000;
    uint32_t destination = 0x5A0000FF;
    BlitRect rect;
    rect.source = reinterpret_cast<const uint8_t*>(&source);
    rect.destination = reinterpret_cast<uint8_t*>(&destination);
    rect.width = 1;
    rect.height = 1;
    BlendAlpha32(rect, 128);
    EXPECT_EQ(destination, 0x5A7F007Fu);
}

}  // namespace
}  // namespace velquin
