/*
 * Checks pixel splitting and packing at each colour depth, the conversion of 24-bit areas to
 * 16-bit ones, and the palette's nearest-colour search, blend tables and use count. Table-driven
 * cases send fixed values through routine pointers, and a full sweep of 16-bit pixels then ties
 * the splitters to the makers. The palette tests build on one another: the search is pinned down
 * first by hand-made palettes, then blend tables are compared with an independent scan that must
 * share its distance and tie rules.
 */
#include "program/platform/pixels/colour.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "program/platform/pixels/palette.h"

namespace velquin {
namespace {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

// The outputs start as 1, 2, 3 rather than zero, so a routine that leaves them alone can be told
// from one that writes black.
Rgb Split(SplitColourRoutine split, uint32_t pixel, const Palette* palette = nullptr) {
    Rgb rgb{1, 2, 3};
    split(pixel, rgb.red, rgb.green, rgb.blue, palette);
    return rgb;
}

struct SplitCase {
    // Becomes part of the generated test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    std::string name;
    SplitColourRoutine split;
    uint32_t pixel;
    Rgb expected;
};

class SplitColourTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitColourTest, GivesTheChannels) {
    EXPECT_EQ(Split(GetParam().split, GetParam().pixel), GetParam().expected);
}

// Channels are widened by shifting alone, without filling the low bits: a full 5-bit channel gives
// 31 << 3 = 248 and a full 6-bit green 63 << 2 = 252, so white never reaches 255.
INSTANTIATE_TEST_SUITE_P(
    Formats, SplitColourTest,
    ::testing::Values(SplitCase{"White555", SplitColour555, 0x7FFF, {248, 248, 248}},
                      SplitCase{"Bit15Ignored555", SplitColour555, 0x8000 | 1 << 10, {8, 0, 0}},
                      SplitCase{"White565", SplitColour565, 0xFFFF, {248, 252, 248}},
                      SplitCase{"Grey565", SplitColour565, 0x8410, {128, 128, 128}},
                      SplitCase{"Channels24", SplitColour24, 0x123456, {0x12, 0x34, 0x56}},
                      SplitCase{"TopByteIgnored32", SplitColour24, 0xFF123456, {0x12, 0x34, 0x56}}),
    [](const auto& info) { return info.param.name; });

struct MakeCase {
    std::string name;
    MakeColourRoutine make;
    Rgb rgb;
    uint32_t expected;
};

class MakeColourTest : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeColourTest, GivesThePixel) {
    const MakeCase& c = GetParam();
    EXPECT_EQ(c.make(c.rgb.red, c.rgb.green, c.rgb.blue, nullptr), c.expected);
}

// Packing cuts low bits off instead of rounding: 7 >> 3 and 3 >> 2 are both 0, where rounding
// would give 1. The channel cases use different values per channel, so swapped channels would
// show.
INSTANTIATE_TEST_SUITE_P(
    Formats, MakeColourTest,
    ::testing::Values(MakeCase{"White565", MakeColour565, {255, 255, 255}, 0xFFFF},
                      MakeCase{"White555", MakeColour555, {255, 255, 255}, 0x7FFF},
                      MakeCase{"Truncates565", MakeColour565, {7, 3, 7}, 0},
                      MakeCase{"Channels555", MakeColour555, {8, 16, 24}, 1 << 10 | 2 << 5 | 3},
                      MakeCase{"Channels565", MakeColour565, {8, 4, 24}, 1 << 11 | 1 << 5 | 3},
                      MakeCase{"Channels24", MakeColour24, {0x12, 0x34, 0x56}, 0x123456}),
    [](const auto& info) { return info.param.name; });

TEST(ColourTest, SplittingAndMakingGivesEvery16BitPixelBack) {
    // The counter is wider than 16 bits because a uint16_t would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (uint32_t pixel = 0; pixel < 0x10000; ++pixel) {
        Rgb rgb = Split(SplitColour565, pixel);
        ASSERT_EQ(MakeColour565(rgb.red, rgb.green, rgb.blue, nullptr), pixel);
        rgb = Split(SplitColour555, pixel);
        // Bit 15 carries no colour in 5-5-5 and is lost in the split, so 0x8000 comes back as 0.
        ASSERT_EQ(MakeColour555(rgb.red, rgb.green, rgb.blue, nullptr), pixel & 0x7FFF);
    }
}

TEST(ColourTest, EightBitsWithoutAPaletteLeaveOutputsAndMakeZero) {
    EXPECT_EQ(Split(SplitColour8, 5), (Rgb{1, 2, 3}));
    EXPECT_EQ(MakeColour8(10, 20, 30, nullptr), 0u);
}

TEST(ColourTest, EightBitsUseThePalette) {
    auto palette = std::make_unique<Palette>();
    palette->entries[9] = {10, 20, 30, 0};
    EXPECT_EQ(Split(SplitColour8, 9, palette.get()), (Rgb{10, 20, 30}));
    // Blue is 31 against the entry's 30, so the index has to come from a nearest match, not an
    // exact one.
    EXPECT_EQ(MakeColour8(10, 20, 31, palette.get()), 9u);
}

TEST(ColourTest, SinglePixelsAreStoredLowByteFirst) {
    std::array<uint8_t, 6> bytes{};
    // Writing at offset 1 leaves bytes on both sides that must stay 0, which catches a 24-bit
    // store that writes four bytes.
    PutPixel24(bytes.data() + 1, 0xAABBCC);
    EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0, 0xCC, 0xBB, 0xAA, 0, 0}));
    EXPECT_EQ(GetPixel24(bytes.data() + 1), 0xAABBCCu);
    PutPixel16(bytes.data() + 1, 0x12345678);
    EXPECT_EQ(GetPixel16(bytes.data() + 1), 0x5678u);
    // The 16-bit store took only 0x5678 into bytes 1 and 2; byte 3 still holds the top byte of the
    // earlier 24-bit pixel.
    EXPECT_EQ(bytes[3], 0xAA);
    PutPixel32(bytes.data() + 1, 0x01020304);
    EXPECT_EQ(GetPixel32(bytes.data() + 1), 0x01020304u);
    PutPixel8(bytes.data(), 0x1FF);
    EXPECT_EQ(GetPixel8(bytes.data()), 0xFFu);
}

TEST(ConvertTest, TwentyFourBitPixelsBecomeBothSixteenBitLayouts) {
    // Two rows of two pixels in rows of three, into rows of four; black included.
    const std::vector<uint8_t> source = {64, 128, 255, 0, 0, 0, 9, 9, 9,
                                         8,  4,   248, 7, 3, 7, 9, 9, 9};
    for (bool layout565 : {false, true}) {
        // The filler shows up any write into the two unused pixels at the end of each row.
        std::vector<uint16_t> destination(8, 0xABCD);
        BlitRect rect;
        rect.source = source.data();
        rect.width = 2;
        rect.height = 2;
        // Skips count pixels, not bytes: one source pixel here is three bytes, one destination
        // pixel two.
        rect.sourceSkip = 1;
        rect.destination = reinterpret_cast<uint8_t*>(destination.data());
        rect.destinationSkip = 2;
        (layout565 ? ConvertRgbTo565 : ConvertRgbTo555)(rect);
        // Source bytes run blue, green, red. The first pixel 64, 128, 255 gives blue 64 >> 3 = 8,
        // green 128 >> 2 = 32 (or 128 >> 3 = 16 in 5-5-5) and red 31. Green 4 in the second row
        // survives as 1 in 5-6-5 but drops to 0 in 5-5-5.
        const std::vector<uint16_t> expected =
            layout565 ? std::vector<uint16_t>{31 << 11 | 32 << 5 | 8, 0, 0xABCD, 0xABCD,
                                              31 << 11 | 1 << 5 | 1,  0, 0xABCD, 0xABCD}
                      : std::vector<uint16_t>{31 << 10 | 16 << 5 | 8, 0, 0xABCD, 0xABCD,
                                              31 << 10 | 0 << 5 | 1,  0, 0xABCD, 0xABCD};
        EXPECT_EQ(destination, expected) << (layout565 ? "5-6-5" : "5-5-5");
    }
}

// GoogleTest constructs the fixture anew for each test, so entries changed by one test don't reach
// the next.
class PaletteTest : public ::testing::Test {
  protected:
    // Every entry far from the colours the tests look for.
    PaletteTest() : palette(std::make_unique<Palette>()) {
        for (auto& entry : palette->entries) {
            entry = {200, 0, 200, 0};
        }
    }
    std::unique_ptr<Palette> palette;
};

TEST_F(PaletteTest, TheFirstOfEquallyNearEntriesWins) {
    palette->entries[3] = {10, 10, 10, 0};
    palette->entries[7] = {10, 10, 10, 0};
    EXPECT_EQ(palette->FindNearestColour(11, 10, 10), 3);
}

TEST_F(PaletteTest, AnExactMatchEndsTheSearch) {
    palette->entries[0] = {0, 0, 0, 0};
    EXPECT_EQ(palette->FindNearestColour(0, 0, 0), 0);
    palette->entries[5] = {1, 2, 3, 0};
    palette->entries[6] = {1, 2, 3, 0};
    EXPECT_EQ(palette->FindNearestColour(1, 2, 3), 5);
}

TEST_F(PaletteTest, DistanceIsTheSumOfChannelDifferences) {
    // Entry 1 is 20 away in one channel; entry 2 is 8 + 8 + 8 away, nearer by
    // any measure but the sum.
    palette->entries[1] = {100, 100, 110, 0};
    palette->entries[2] = {108, 108, 122, 0};
    // Summed, entry 1 wins with 20 against 24; with squared differences entry 2 would win with 192
    // against 400.
    EXPECT_EQ(palette->FindNearestColour(100, 100, 130), 1);
}

// The reference: a brute-force nearest search over the straight mix.
uint8_t NearestByScan(const Palette& palette, int red, int green, int blue) {
    int best = 0;
    // Larger than the greatest possible distance, 3 * 255 = 765, so entry 0 is taken first.
    int bestDistance = 1 << 30;
    for (int i = 0; i < Palette::kEntries; ++i) {
        const PaletteEntry& e = palette.entries[i];
        const int d = std::abs(red - e.red) + std::abs(green - e.green) + std::abs(blue - e.blue);
        // Strictly less keeps the lowest index on a tie, as FindNearestColour does; with <= the
        // reference would disagree wherever two entries are equally near.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

TEST_F(PaletteTest, BlendTablesHoldTheNearestEntryToTheWeightedMix) {
    std::mt19937 random(3);
    for (auto& entry : palette->entries) {
        entry = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                 static_cast<uint8_t>(random()), 0};
    }
    for (int level : {64, 384}) {
        const auto table = palette->BuildBlendTable(level);
        ASSERT_NE(table, nullptr);
        // Only the low eight bits of the level count: 384 becomes 128, an even mix, while 64 gives
        // the first colour a quarter.
        const int a = level & 255;
        for (int sample = 0; sample < 2000; ++sample) {
            const int i = static_cast<int>(random() % 256);
            const int j = static_cast<int>(random() % 256);
            const PaletteEntry& x = palette->entries[i];
            const PaletteEntry& y = palette->entries[j];
            auto mix = [a](int p, int q) { return (a * p + (256 - a) * q) / 256; };
            // The row index i carries weight a and the column j the rest, so at level 64 a
            // transposed table would fail.
            ASSERT_EQ(table[i * 256 + j], NearestByScan(*palette, mix(x.red, y.red),
                                                        mix(x.green, y.green), mix(x.blue, y.blue)))
                << "level " << level << " i " << i << " j " << j;
        }
    }
}

TEST_F(PaletteTest, TheHalfBlendTableMixesEvenlyAndIsRebuilt) {
    palette->entries[1] = {100, 0, 0, 0};
    palette->entries[2] = {0, 100, 0, 0};
    palette->entries[3] = {50, 50, 0, 0};
    EXPECT_EQ(palette->HalfBlendTable(), nullptr);
    palette->BuildHalfBlendTable();
    ASSERT_NE(palette->HalfBlendTable(), nullptr);
    EXPECT_EQ(palette->HalfBlendTable()[1 * 256 + 2], 3);
    EXPECT_EQ(palette->HalfBlendTable()[2 * 256 + 2], 2);
    // The mixed colour moves from entry 3 to entry 4, so a table kept from the first build would
    // still answer 3.
    palette->entries[4] = {50, 50, 0, 0};
    palette->entries[3] = {0, 0, 255, 0};
    palette->BuildHalfBlendTable();
    EXPECT_EQ(palette->HalfBlendTable()[1 * 256 + 2], 4);
}

TEST(PaletteUseTest, ThePaletteGoesWithItsLastUse) {
    // The sanitizer build reports the palette as leaked if the last release keeps it.
    auto* palette = new Palette;
    // A new palette starts with no uses, so two additions and one release leave one. It is held by
    // a plain pointer because the last release frees it, and it must not be touched afterwards.
    palette->AddUse();
    palette->AddUse();
    palette->ReleaseUse();
    EXPECT_EQ(palette->UseCount(), 1);
    palette->ReleaseUse();
}

}  // namespace
}  // namespace velquin
