#include "program/platform/sprites/sprite_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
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

// Sprite files written from the file layout, field by field, without the
// tools' writer: a 12-byte header, the frame time, the sequence count, then per
// sequence its frame count and per frame the name length, name, width, height,
// planes, bytes per line, data size and data, all little-endian.
class NpxLayout {
  public:
    NpxLayout(float frameTime, uint32_t sequences) {
        bytes_.assign(12, 0x5A);  // the reader checks nothing here
        uint32_t bits;
        std::memcpy(&bits, &frameTime, sizeof bits);
        U32(bits).U32(sequences);
    }
    NpxLayout& Sequence(uint32_t frames) { return U32(frames); }
    NpxLayout& Frame(const std::string& name, uint32_t width, uint32_t height, uint32_t planes,
                     uint32_t bytesPerLine, const Bytes& data) {
        U32(static_cast<uint32_t>(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        U32(width).U32(height).U32(planes).U32(bytesPerLine);
        U32(static_cast<uint32_t>(data.size()));
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    NpxLayout& U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    Bytes bytes_;
};

// Coded 8-bit frame data: the coded indices, then a 768-byte palette that is
// black but for the given entries.
Bytes WithPalette(Bytes coded, const std::vector<std::pair<uint8_t, uint32_t>>& entries = {}) {
    const size_t palette = coded.size();
    coded.resize(palette + 768, 0);
    for (auto [index, rgb] : entries) {
        coded[palette + 3 * index] = static_cast<uint8_t>(rgb >> 16);
        coded[palette + 3 * index + 1] = static_cast<uint8_t>(rgb >> 8);
        coded[palette + 3 * index + 2] = static_cast<uint8_t>(rgb);
    }
    return coded;
}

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

TEST_F(SpriteSetTest, AFileWrittenFromTheLayoutReadsAsDescribed) {
    // "up", 3 by 2 in 8 bits, lines of 4: row 0 is three of index 5 and a
    // spare 0; row 1 is index 1, two of index 0xC7 (a value that needs a count
    // byte) and a spare 9.
    const Bytes up = WithPalette({0xC3, 0x05, 0x00, 0x01, 0xC2, 0xC7, 0x09},
                                 {{5, 0x112233}, {1, 0xA0B0C0}, {0xC7, 0x010203}});
    // "side", 2 by 2 in 24 bits, lines of 2: per row the red, green and blue lines.
    const Bytes side = {0xC2, 0x10, 0x20, 0x21, 0xC1, 0xC8, 0x30,
                        0x40, 0x41, 0xC2, 0x50, 0x60, 0x61};
    Write("art/layout.npx", NpxLayout(50, 2)
                                .Sequence(2)
                                .Frame("up", 3, 2, 1, 4, up)
                                .Frame("side", 2, 2, 3, 2, side)
                                .Sequence(0)
                                .bytes());
    ASSERT_TRUE(Read("art\\layout.npx"));
    EXPECT_FLOAT_EQ(set_.GetFrameTime(), 50);
    ASSERT_EQ(set_.GetSequenceCount(), 2);
    ASSERT_EQ(set_.GetFrameCount(0), 2);
    EXPECT_EQ(set_.GetFrameCount(1), 0);
    EXPECT_STREQ(set_.GetFrameName(0, 0), "up");
    EXPECT_STREQ(set_.GetFrameName(0, 1), "side");
    ASSERT_NE(set_.GetFrame(0, 0), nullptr);
    EXPECT_EQ(PixelsOf(*set_.GetFrame(0, 0)),
              (testing::Picture{0x112233, 0x112233, 0x112233, 0xA0B0C0, 0x010203, 0x010203}));
    ASSERT_NE(set_.GetFrame(0, 1), nullptr);
    EXPECT_EQ(PixelsOf(*set_.GetFrame(0, 1)),
              (testing::Picture{0x1020C8, 0x102130, 0x405060, 0x415061}));
}

struct Frame {
    const char* name;
    uint32_t width;
    uint32_t height;
    uint32_t planes;
    uint32_t bytesPerLine;
    Bytes data;
};

// A count byte and its value write at most 63 bytes, a plain byte one: frames
// that declare more than their coded data can fill.
std::vector<Frame> FramesLargerThanTheirData() {
    return {
        {"4096 by 4096 from 32 coded bytes", 4096, 4096, 1, 4096, WithPalette(Bytes(32, 0xFF))},
        {"one row a pixel wider than a run", 64, 1, 1, 64, WithPalette({0xFF, 0x07})},
        {"lines longer than the data fill", 2, 1, 3, 100, Bytes(6, 0xFF)},
        {"more rows than the data fill", 10, 100, 3, 10, Bytes(60, 0xCA)},
        {"a palette and no more", 1, 1, 1, 2, WithPalette({})},
    };
}

TEST_F(SpriteSetTest, FramesLargerThanTheirDataCanFillGiveNoPictureButStillCount) {
    for (const Frame& frame : FramesLargerThanTheirData()) {
        Write("art/hostile.npx", NpxLayout(1, 1)
                                     .Sequence(2)
                                     .Frame(frame.name, frame.width, frame.height, frame.planes,
                                            frame.bytesPerLine, frame.data)
                                     .Frame("ok", 1, 1, 3, 2, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06})
                                     .bytes());
        ASSERT_TRUE(Read("art\\hostile.npx")) << frame.name;
        ASSERT_EQ(set_.GetFrameCount(0), 2) << frame.name;
        EXPECT_EQ(set_.GetFrame(0, 0), nullptr) << frame.name;
        EXPECT_STREQ(set_.GetFrameName(0, 0), frame.name);
        EXPECT_NE(set_.GetFrame(0, 1), nullptr) << frame.name;
    }
}

TEST_F(SpriteSetTest, AFrameItsDataFillExactlyIsMade) {
    // One run of 63 fills a row of 63 pixels.
    Write("art/run.npx", NpxLayout(1, 1)
                             .Sequence(1)
                             .Frame("run", 63, 1, 1, 63, WithPalette({0xFF, 0x07}, {{7, 0x0A0B0C}}))
                             .bytes());
    ASSERT_TRUE(Read("art\\run.npx"));
    ASSERT_NE(set_.GetFrame(0, 0), nullptr);
    EXPECT_EQ(PixelsOf(*set_.GetFrame(0, 0)), testing::Picture(63, 0x0A0B0C));
}

// Five frames of 4096 by 4096 whose data fill them (each line one longest run
// after another): 80 Mi pixels together, more than any set may hold.
Bytes SetPastThePixelBound() {
    constexpr uint32_t kSide = 4096;
    Bytes line;
    for (uint32_t filled = 0; filled + 63 <= kSide; filled += 63) {
        line.insert(line.end(), {0xFF, 0x01});
    }
    line.push_back(0x01);  // 4096 = 65 runs of 63 and one more
    Bytes data;
    for (uint32_t row = 0; row < kSide; ++row) {
        data.insert(data.end(), line.begin(), line.end());
    }
    data = WithPalette(std::move(data));
    NpxLayout file(1, 1);
    file.Sequence(5);
    for (int i = 0; i < 5; ++i) {
        file.Frame("big", kSide, kSide, 1, kSide, data);
    }
    static_assert(uint64_t{5} * kSide * kSide > kMaxSpriteSetPixels);
    return file.bytes();
}

TEST_F(SpriteSetTest, ASetPastThePixelBoundIsRefusedBeforeAnyFrameIsMade) {
    Write("art/huge.npx", SetPastThePixelBound());
    display_.SetDepth(8);
    EXPECT_FALSE(Read("art\\huge.npx"));
    EXPECT_EQ(set_.GetSequenceCount(), 0);

    SpriteCache cache(&display_);
    EXPECT_FALSE(set_.ReadNpxCached("art\\huge.npx", cache));
    EXPECT_EQ(set_.GetSequenceCount(), 0);
    EXPECT_EQ(cache.EntryCount(), 0u);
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
