/*
 * Checks that PCX data become the right surface, or none at all. Pictures coded by the tools'
 * writers must come back unchanged, while small files built by hand pin down the geometry, the run
 * coding and the palette's place at the end. Damaged files must give null, and through the loader
 * also one log line with the reason. Files written by ImageMagick guard against a writer and a
 * reader that share the same mistake.
 */
#include "program/platform/pictures/pcx_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "os/system/debug_log.h"
#include "tests/program/platform/image_magick.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::Bytes;
using testing::ExpectedPixels;
using testing::IndexedPattern;
using testing::PixelsOf;
using testing::RgbPattern;

// A PCX header for the geometry followed by the given data.
Bytes PcxFile(int xMin, int xMax, int height, int planes, int bytesPerLine, const Bytes& data) {
    // Only the fields set below differ from zero in the header. The top row at offset 6 stays 0,
    // which is why the bottom row at offset 10 is height - 1. Tests that get a picture from such a
    // file show that the reader does not insist on the other header bytes.
    Bytes file(kPcxHeaderSize + data.size(), 0);
    std::copy(data.begin(), data.end(), file.begin() + kPcxHeaderSize);
    testing::PutU16(file, 4, static_cast<uint16_t>(xMin));
    testing::PutU16(file, 8, static_cast<uint16_t>(xMax));
    testing::PutU16(file, 10, static_cast<uint16_t>(height - 1));
    file[65] = static_cast<uint8_t>(planes);
    testing::PutU16(file, 66, static_cast<uint16_t>(bytesPerLine));
    return file;
}

// Adds an all-zero palette with no mark byte before it. An 8-bit picture needs it, because the
// reader takes the palette from the end of the data.
Bytes WithPalette(Bytes coded) {
    coded.resize(coded.size() + kPcxPaletteSize, 0);
    return coded;
}

// The reader returns a plain pointer that the caller owns, and the unique_ptr frees it.
std::unique_ptr<Surface> Read(const Bytes& file) {
    return std::unique_ptr<Surface>(ReadPcx(file));
}

struct Size {
    int width;
    int height;
    int bytesPerLine;
};

class PcxRoundTrip : public ::testing::TestWithParam<Size> {};

TEST_P(PcxRoundTrip, EightBitPicturesKeepTheirIndicesAndPalette) {
    const Size size = GetParam();
    testing::IndexedPicture picture = IndexedPattern(size.width, size.height);
    std::unique_ptr<Surface> read = Read(tools::WritePcx8(picture, size.bytesPerLine));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bitsPerPixel, 8);
    EXPECT_EQ(read->width, size.width);
    EXPECT_EQ(read->height, size.height);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
    EXPECT_TRUE(testing::HasPalette(*read, picture));
}

TEST_P(PcxRoundTrip, TwentyFourBitPicturesKeepTheirColours) {
    const Size size = GetParam();
    testing::RgbPicture picture = RgbPattern(size.width, size.height);
    std::unique_ptr<Surface> read = Read(tools::WritePcx24(picture, size.bytesPerLine));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bitsPerPixel, 24);
    EXPECT_EQ(read->width, size.width);
    EXPECT_EQ(read->height, size.height);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
}

// The lines are often longer than the picture is wide: 7 pixels in 12 bytes leave five spare,
// while 16 in 16 leave none. The width of 67 goes beyond 63, the most that one run can hold.
INSTANTIATE_TEST_SUITE_P(Sizes, PcxRoundTrip,
                         ::testing::Values(Size{1, 1, 2}, Size{9, 4, 10}, Size{16, 3, 16},
                                           Size{67, 5, 68}, Size{7, 2, 12}));

// Both edges belong to the picture: 0 to 9 is 10 pixels, and 5 to 9 is 5. The single data byte is
// enough, as missing data are not an error once some are there.
TEST(PcxReader, WidthIsMaxMinusMinPlusOne) {
    std::unique_ptr<Surface> read = Read(PcxFile(0, 9, 1, 3, 10, {1}));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 10);
    read = Read(PcxFile(5, 9, 2, 3, 10, {1}));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 2);
}

TEST(PcxReader, CountByteC0WritesNothingAndC3WritesThreePixels) {
    // 0xC0 is a run of length 0, so it uses up 0x55 and writes nothing. 0xC3 writes 7 three times
    // and 0x09 stands for itself. That fills four of the six pixels, and the last two stay 0.
    std::unique_ptr<Surface> read =
        Read(PcxFile(0, 5, 1, 1, 6, WithPalette({0xC0, 0x55, 0xC3, 0x07, 0x09})));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), (std::vector<uint32_t>{7, 7, 7, 9, 0, 0}));
}

TEST(PcxReader, TheSpareByteOfALineLandsInTheRowsPadding) {
    Bytes coded;
    for (int row = 0; row < 2; ++row) {
        // Each row has 10 coded bytes for 9 pixels: 1 to 10, then 11 to 20. If the spare byte were
        // dropped without being counted, or carried over to the next row, the second row would not
        // end in 19 and 20.
        for (int i = 0; i < 10; ++i) {
            coded.push_back(static_cast<uint8_t>(10 * row + i + 1));
        }
    }
    std::unique_ptr<Surface> read = Read(PcxFile(0, 8, 2, 1, 10, WithPalette(coded)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 9);
    // The padding may be read below only because a row has room for at least 10 bytes.
    ASSERT_GE(read->rowLength, 10);
    auto* pixels = static_cast<const uint8_t*>(read->Lock(kLockRead));
    EXPECT_EQ(pixels[9], 10);
    EXPECT_EQ(pixels[read->pitch + 9], 20);
    EXPECT_EQ(pixels[read->pitch + 8], 19);
    read->Unlock();
}

TEST(PcxReader, ARunPastTheLastRowStopsAtTheEndOfThePicture) {
    // 2 by 2 pixels; one run of 63 and more data behind it.
    std::unique_ptr<Surface> read =
        Read(PcxFile(0, 1, 2, 1, 2, WithPalette({0xFF, 0x04, 0x01, 0x02})));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), (std::vector<uint32_t>{4, 4, 4, 4}));
}

TEST(PcxReader, DataThatEndEarlyLeaveTheRestZero) {
    testing::RgbPicture picture = RgbPattern(6, 4);
    Bytes file = tools::WritePcx24(picture);
    // The file cut after the coded lines of the first row.
    const tools::RgbPicture firstRow{6, 1, {picture.rgb.begin(), picture.rgb.begin() + 18}};
    // The cut is found by coding the first row alone. This works because lines are coded
    // separately, so the same bytes open the whole file.
    file.resize(kPcxHeaderSize + tools::EncodePcx24Data(firstRow, 6).size());
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    std::vector<uint32_t> expected = ExpectedPixels(picture);
    // Six pixels make up the first row; the three rows after it must be 0 and not leftover memory.
    std::fill(expected.begin() + 6, expected.end(), 0u);
    EXPECT_EQ(PixelsOf(*read), expected);
}

struct Damaged {
    const char* name;
    Bytes file;
};

// Each file breaks one thing. Edges of 10 and 9 give a width of 0, the 8-bit file is one byte
// short of header plus palette, and the two largest geometries must be refused although their
// fields fit in 16 bits.
std::vector<Damaged> DamagedFiles() {
    const Bytes eightBit = tools::WritePcx8(IndexedPattern(4, 4));
    Bytes noPlanes = eightBit;
    noPlanes[65] = 2;
    Bytes shortEightBit = eightBit;
    shortEightBit.resize(kPcxHeaderSize + kPcxPaletteSize - 1);
    return {
        {"empty", {}},
        {"header only", PcxFile(0, 3, 1, 3, 4, {})},
        {"two planes", noPlanes},
        {"8 bits shorter than header and palette", shortEightBit},
        {"max below min", PcxFile(10, 9, 1, 3, 10, {1, 2, 3})},
        {"zero bytes per line", PcxFile(0, 3, 1, 3, 0, {1, 2, 3})},
        {"wider than any picture", PcxFile(0, 60000, 1, 3, 60002, {1, 2, 3})},
        {"more pixels than any picture", PcxFile(0, 8000, 8000, 3, 8002, {1, 2, 3})},
    };
}

TEST(PcxReader, DamagedFilesGiveNoPicture) {
    for (const Damaged& damaged : DamagedFiles()) {
        EXPECT_EQ(Read(damaged.file), nullptr) << damaged.name;
    }
}

// The palette alone satisfies the length check, so 3 by 2 pixels come back as six zeros. A 24-bit
// file with nothing after its header is refused instead.
TEST(PcxReader, EightBitFileOfHeaderAndPaletteOnlyIsABlankPicture) {
    std::unique_ptr<Surface> read = Read(PcxFile(0, 2, 2, 1, 4, WithPalette({})));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), std::vector<uint32_t>(6, 0));
}

// The plane count picks the form: 1 means indices with the palette at the end of the data, 3 means
// a red, a green and a blue line for each row. Lines of 6 bytes for 5 pixels check the spare byte
// here too.
TEST(PcxDecode, CodedDataWithoutHeaderDecodeByPlanes) {
    testing::IndexedPicture indexed = IndexedPattern(5, 3);
    Bytes data8 = tools::EncodePcx8Data(indexed, 6);
    std::unique_ptr<Surface> read(DecodePcx(data8.data(), 5, 3, 1, 6, data8.size()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(indexed));
    EXPECT_TRUE(testing::HasPalette(*read, indexed));

    testing::RgbPicture rgb = RgbPattern(5, 3);
    Bytes data24 = tools::EncodePcx24Data(rgb, 6);
    read.reset(DecodePcx(data24.data(), 5, 3, 3, 6, data24.size()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(rgb));
}

TEST(PcxDecode, RefusesOtherPlanesNoDataAndEightBitDataShorterThanAPalette) {
    // One byte less than a palette, so the one-plane call fails on length. The later calls fail on
    // two planes, on null data and on a negative width.
    Bytes data(kPcxPaletteSize - 1, 0);
    EXPECT_EQ(DecodePcx(data.data(), 2, 2, 1, 2, data.size()), nullptr);
    EXPECT_EQ(DecodePcx(data.data(), 2, 2, 2, 2, data.size()), nullptr);
    EXPECT_EQ(DecodePcx(nullptr, 2, 2, 3, 2, 0), nullptr);
    EXPECT_EQ(DecodePcx(data.data(), -2, 2, 3, 2, data.size()), nullptr);
}

TEST(PcxReader, EightBitFilesWithoutTheMarkBeforeThePaletteReadTheSame) {
    // Files written before the writer put the byte 12 before the palette.
    testing::IndexedPicture picture = IndexedPattern(9, 4);
    Bytes file = tools::WritePcx8(picture);
    // Makes sure that the byte erased next really is the mark, and not the last byte of the coded
    // pixels.
    ASSERT_EQ(file[file.size() - kPcxPaletteSize - 1], 0x0C);
    file.erase(file.end() - static_cast<ptrdiff_t>(kPcxPaletteSize) - 1);
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
    EXPECT_TRUE(testing::HasPalette(*read, picture));
}

class PcxFileTest : public testing::TempGameDir {};

// The file is stored as Art/Title.pcx, so the load passes only if both case and the direction of
// the slash are ignored.
TEST_F(PcxFileTest, LoadsByGameNameInAnyCase) {
    testing::RgbPicture picture = RgbPattern(3, 2);
    WriteFile("Art/Title.pcx", testing::AsText(tools::WritePcx24(picture)));
    std::unique_ptr<Surface> read(LoadPcxFile("art\\TITLE.PCX"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
    EXPECT_EQ(LoadPcxFile("art\\missing.pcx"), nullptr);
}

TEST_F(PcxFileTest, ARefusedFileWritesOneLineNamingItAndTheReason) {
    // Each file gets past the checks that come before the one named in its line. Edges of 10 and
    // 1, for example, give a width of -8, and the palette file lacks a single byte.
    const struct {
        const char* name;
        Bytes bytes;
        const char* line;
    } cases[] = {
        {"short.pcx", Bytes(kPcxHeaderSize, 0),
         "art\\short.pcx: no picture: shorter than its 128-byte header"},
        {"planes.pcx", PcxFile(0, 1, 2, 2, 2, Bytes(8, 0)),
         "art\\planes.pcx: no picture: not 1 or 3 colour planes"},
        {"palette.pcx", PcxFile(0, 1, 2, 1, 2, Bytes(kPcxPaletteSize - 1, 0)),
         "art\\palette.pcx: no picture: too short for its 768-byte palette"},
        {"wide.pcx", PcxFile(10, 1, 2, 3, 2, Bytes(8, 0)),
         "art\\wide.pcx: no picture: its picture size is out of bounds"},
        {"lines.pcx", PcxFile(0, 1, 2, 3, 0, Bytes(8, 0)),
         "art\\lines.pcx: no picture: no bytes per line"},
    };
    for (const auto& c : cases) {
        WriteFile(std::string("art/") + c.name, testing::AsText(c.bytes));
        // A new capture for each case keeps lines of earlier cases out of the comparison, which
        // expects exactly one.
        os::DebugLogCapture log;
        EXPECT_EQ(LoadPcxFile(std::string("art\\") + c.name), nullptr) << c.name;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
}

struct OutsideForm {
    const char* name;
    std::vector<std::string> options;
    int bitsPerPixel;
};

// GoogleTest calls this to print the parameter, so a failure shows the form's name and not raw
// bytes.
void PrintTo(const OutsideForm& form, std::ostream* out) {
    *out << form.name;
}

class ImageMagickPcx : public testing::TempGameDir,
                       public ::testing::WithParamInterface<OutsideForm> {};

TEST_P(ImageMagickPcx, ReadsAsImageMagickDecodesIt) {
    const OutsideForm form = GetParam();
    const std::filesystem::path path = root_ / "outside.pcx";
    const Bytes file =
        testing::WrittenByImageMagick(testing::BandPicture(), form.options, "pcx", path);
    ASSERT_GT(file.size(), kPcxHeaderSize) << "convert (ImageMagick) could not write " << path;
    // 8 bits means one plane and 24 means three. This confirms that ImageMagick wrote the form
    // asked for, as otherwise both cases could test the same one.
    ASSERT_EQ(file[65], form.bitsPerPixel / 8) << "planes";
    const Bytes decoded = testing::DecodedByImageMagick(path);
    // ImageMagick must first get the original colours back from its own file. Only then does a
    // difference below point to the reader.
    ASSERT_EQ(decoded, testing::BandPicture().rgb);
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bitsPerPixel, form.bitsPerPixel);
    EXPECT_EQ(read->width, testing::kBandsWidth);
    EXPECT_EQ(read->height, testing::kBandsHeight);
    EXPECT_EQ(testing::RgbBytesOf(*read), decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ImageMagickPcx,
    ::testing::Values(OutsideForm{"EightBitsWithAPalette", {"-type", "Palette"}, 8},
                      OutsideForm{"TwentyFourBitsInThreePlanes", {"-type", "TrueColor"}, 24}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin
