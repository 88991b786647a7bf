#include "program/platform/sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <memory>

#include "program/platform/display/display.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::Bytes;
using testing::ExpectedPixels;
using testing::IndexedPattern;
using testing::PixelsOf;
using testing::RgbPattern;
using tools::NpxFrameSource;
using Sequences = std::vector<std::vector<NpxFrameSource>>;

// The writer's layout: frame time at 12, sequence count at 16, the first
// sequence's frame count at 20 and its first frame's name length at 24.
constexpr size_t kSequenceCountAt = 16;
constexpr size_t kFrameCountAt = 20;
constexpr size_t kNameLengthAt = 24;

// Frames of both depths: sequence 0 has an 8-bit and a 24-bit frame, sequence 1
// none, sequence 2 one frame with an empty name.
Sequences SampleSequences() {
    return {{tools::MakeNpxFrame("stand", IndexedPattern(5, 4)),
             tools::MakeNpxFrame("Walk", RgbPattern(3, 6, 40))},
            {},
            {tools::MakeNpxFrame("", RgbPattern(2, 2, 90))}};
}

class SpriteSetTest : public testing::TempGameDir {
  protected:
    SpriteSetTest() : display_(nullptr, 0) { display_.SetDepth(24); }

    void Write(const std::string& name, const Bytes& bytes) {
        WriteFile(name, testing::AsText(bytes));
    }
    // Reads through the 24-bit display; the test owns the frames.
    bool Read(const std::string& name) {
        bool read = set_.ReadNpx(name, &display_);
        for (int s = 0; s < set_.GetSequenceCount(); ++s) {
            for (int f = 0; f < set_.GetFrameCount(s); ++f) {
                frames_.emplace_back(set_.GetFrame(s, f));
            }
        }
        return read;
    }

    RawDisplay display_;
    SpriteSet set_;
    std::vector<std::unique_ptr<Surface>> frames_;
};

TEST_F(SpriteSetTest, RoundTripKeepsFrameTimeNamesSequencesAndPixels) {
    Write("art/hero.npx", tools::WriteNpx(125.5f, SampleSequences()));
    ASSERT_TRUE(Read("art\\HERO.npx"));
    EXPECT_FLOAT_EQ(set_.GetFrameTime(), 125.5f);
    ASSERT_EQ(set_.GetSequenceCount(), 3);
    EXPECT_EQ(set_.GetFrameCount(0), 2);
    EXPECT_EQ(set_.GetFrameCount(1), 0);
    EXPECT_EQ(set_.GetFrameCount(2), 1);
    EXPECT_STREQ(set_.GetFrameName(0, 0), "stand");
    EXPECT_STREQ(set_.GetFrameName(0, 1), "Walk");
    EXPECT_STREQ(set_.GetFrameName(2, 0), "");

    // The 8-bit frame comes through its palette into the display's 24 bits.
    testing::IndexedPicture stand = IndexedPattern(5, 4);
    Surface* first = set_.GetFrame(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->bitsPerPixel, 24);
    std::vector<uint32_t> expected;
    for (uint8_t index : stand.indices) {
        const uint8_t* rgb = &stand.palette[3 * index];
        expected.push_back(uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
    }
    EXPECT_EQ(PixelsOf(*first), expected);
    ASSERT_NE(set_.GetFrame(0, 1), nullptr);
    EXPECT_EQ(PixelsOf(*set_.GetFrame(0, 1)), ExpectedPixels(RgbPattern(3, 6, 40)));
}

TEST_F(SpriteSetTest, EightBitDisplayKeepsIndicesAndPalette) {
    testing::IndexedPicture picture = IndexedPattern(6, 3);
    Write("art/glyphs.npx", tools::WriteNpx(0, {{tools::MakeNpxFrame("a", picture)}}));
    display_.SetDepth(8);
    ASSERT_TRUE(Read("art\\glyphs.npx"));
    ASSERT_NE(set_.GetFrame(0, 0), nullptr);
    EXPECT_EQ(PixelsOf(*set_.GetFrame(0, 0)), ExpectedPixels(picture));
    EXPECT_TRUE(testing::HasPalette(*set_.GetFrame(0, 0), picture));
}

TEST_F(SpriteSetTest, LookUpsOutsideTheSetGiveNothing) {
    Write("s.npx", tools::WriteNpx(1, SampleSequences()));
    ASSERT_TRUE(Read("s.npx"));
    EXPECT_EQ(set_.GetFrame(1, 0), nullptr);
    EXPECT_EQ(set_.GetFrameCount(3), 0);
    EXPECT_EQ(set_.GetFrameCount(-1), 0);
    EXPECT_EQ(set_.GetFrame(0, -1), nullptr);
    EXPECT_EQ(set_.GetFrame(-1, 0), nullptr);
    EXPECT_EQ(set_.GetFrame(0, 2), nullptr);
    EXPECT_EQ(set_.GetFrame(3, 0), nullptr);
    EXPECT_EQ(set_.GetFrameName(0, 2), nullptr);
    EXPECT_EQ(set_.GetFrameName(3, 0), nullptr);
    set_.Free();
    EXPECT_EQ(set_.GetSequenceCount(), 0);
    EXPECT_EQ(set_.GetFrame(0, 0), nullptr);
}

TEST_F(SpriteSetTest, FramesThatCannotBeMadeAreNullButStillCount) {
    NpxFrameSource twoPlanes = tools::MakeNpxFrame("odd", RgbPattern(2, 2));
    twoPlanes.planes = 2;
    NpxFrameSource shortPalette = tools::MakeNpxFrame("short", IndexedPattern(2, 2));
    shortPalette.data.resize(767);
    NpxFrameSource huge = tools::MakeNpxFrame("huge", RgbPattern(2, 2));
    huge.width = 0x7FFFFFFF;
    Write("bad.npx", tools::WriteNpx(1, {{twoPlanes, shortPalette, huge,
                                          tools::MakeNpxFrame("ok", RgbPattern(1, 1))}}));
    ASSERT_TRUE(Read("bad.npx"));
    ASSERT_EQ(set_.GetFrameCount(0), 4);
    EXPECT_EQ(set_.GetFrame(0, 0), nullptr);
    EXPECT_EQ(set_.GetFrame(0, 1), nullptr);
    EXPECT_EQ(set_.GetFrame(0, 2), nullptr);
    EXPECT_NE(set_.GetFrame(0, 3), nullptr);
    EXPECT_STREQ(set_.GetFrameName(0, 1), "short");
}

TEST_F(SpriteSetTest, MissingFileLeavesTheSetEmpty) {
    EXPECT_FALSE(Read("art\\none.npx"));
    EXPECT_EQ(set_.GetSequenceCount(), 0);
}

TEST(NpxParse, EveryTruncationIsRefused) {
    const Bytes file = tools::WriteNpx(3, SampleSequences());
    ASSERT_TRUE(ParseNpx(file));
    for (size_t length = 0; length < file.size(); ++length) {
        EXPECT_FALSE(ParseNpx({file.data(), length})) << length;
    }
}

TEST(NpxParse, CountsAndLengthsBeyondTheFileAreRefused) {
    const Bytes file = tools::WriteNpx(3, SampleSequences());
    for (size_t at : {kSequenceCountAt, kFrameCountAt, kNameLengthAt}) {
        for (uint32_t value : {0xFFFFFFFFu, 0x10000000u, static_cast<uint32_t>(file.size())}) {
            Bytes damaged = file;
            testing::PutU32(damaged, at, value);
            EXPECT_FALSE(ParseNpx(damaged)) << at << " " << value;
        }
    }
    // The first frame's data size.
    Bytes damaged = file;
    testing::PutU32(damaged, kNameLengthAt + 4 + 5 + 16, 0xFFFFFFF0u);
    EXPECT_FALSE(ParseNpx(damaged));
}

}  // namespace
}  // namespace velquin
