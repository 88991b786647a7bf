/*
 * Checks that the reader turns uncompressed little-endian 24-bit RGB TIFF data into a surface and
 * gives null for other forms. Most tests start from a sound file made by the tools' writer and
 * patch single directory fields at known offsets, so they depend on that writer's layout. Round
 * trips cover the ways strip offsets and sizes can be stored, and files from ImageMagick check the
 * reader against an independent program.
 */
#include "program/platform/pictures/tiff_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/program/platform/image_magick.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::Bytes;
using testing::ExpectedPixels;
using testing::PixelsOf;
using testing::RgbPattern;
using tools::TiffArrayType;
using tools::TiffOptions;

std::unique_ptr<Surface> Read(const Bytes& file) {
    return std::unique_ptr<Surface>(ReadTiff(file, "test.tif"));
}

// The writer's directory: at 8, ten entries in tag order.
constexpr size_t kDirectory = 8;
// Positions in the writer's directory, not tag numbers. If the writer adds or drops an entry,
// these must change with it, or the patches below hit the wrong field.
enum EntryIndex : size_t {
    kWidthEntry = 0,
    kBitsEntry = 2,
    kCompressionEntry = 3,
    kOffsetsEntry = 5,
    kSamplesEntry = 6,
    kCountsEntry = 8,
    kPlanarEntry = 9,
};

// A two-byte entry count comes first, then entries of 12 bytes. Entry 5 is at 8 + 2 + 60 = 70, and
// EntryAt(10) is 130, the first byte after the ten entries.
size_t EntryAt(size_t index) {
    return kDirectory + 2 + 12 * index;
}

// Reads four bytes, low byte first. Within an entry the tag is at 0, the type at 2, the value
// count at 4, and at 8 either the values or their file position.
uint32_t FieldOf(const Bytes& file, size_t index, size_t field) {
    const size_t at = EntryAt(index) + field;
    return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
           uint32_t{file[at + 3]} << 24;
}

struct Form {
    const char* name;
    TiffOptions options;
    int height;
};

class TiffRoundTrip : public ::testing::TestWithParam<Form> {};

// A row of five pixels takes 15 bytes in the file, so a reader that expected padded rows there
// would shift the later ones.
TEST_P(TiffRoundTrip, PixelsComeBackAsWritten) {
    const Form form = GetParam();
    testing::RgbPicture picture = RgbPattern(5, form.height, 17);
    std::unique_ptr<Surface> read = Read(tools::WriteTiff(picture, form.options));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bitsPerPixel, 24);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, form.height);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
}

// Values of up to four bytes lie in the entry itself; longer arrays lie elsewhere in the file. Two
// shorts fit, while three longs or five shorts do not. Seven rows in strips of three, and five in
// strips of two, leave a last strip of one row.
INSTANTIATE_TEST_SUITE_P(
    Forms, TiffRoundTrip,
    ::testing::Values(Form{"OneLongStripInTheEntry", {0, TiffArrayType::kLong}, 4},
                      Form{"LongStripsInTheFile", {3, TiffArrayType::kLong}, 7},
                      Form{"TwoShortStripsInTheEntry", {2, TiffArrayType::kShort}, 4},
                      Form{"ShortStripsInTheFile", {1, TiffArrayType::kShort}, 5},
                      Form{"OddLastStrip", {2, TiffArrayType::kLong}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Four rows in strips of two give two long offsets, 8 bytes in all, which is too much for the
// entry's four. The position found there must therefore lie beyond the directory's entries.
TEST(TiffReader, TwoLongOffsetsAreReadFromTheFilePositionInTheEntry) {
    Bytes file = tools::WriteTiff(RgbPattern(2, 4), {2, TiffArrayType::kLong});
    EXPECT_EQ(FieldOf(file, kOffsetsEntry, 4), 2u);
    EXPECT_GT(FieldOf(file, kOffsetsEntry, 8), EntryAt(10));
    EXPECT_NE(Read(file), nullptr);
}

TEST(TiffReader, RedGreenBlueBytesBecomeAPixelWithRedHigh) {
    testing::RgbPicture picture{1, 1, {0x10, 0x20, 0x30}};
    std::unique_ptr<Surface> read = Read(tools::WriteTiff(picture));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPixelChecked(0, 0), 0x102030u);
}

TEST(TiffReader, RowsThatNoStripFillsAreCleared) {
    testing::RgbPicture picture = RgbPattern(3, 4);
    Bytes file = tools::WriteTiff(picture);
    // The one strip holds two rows and a half.
    testing::PutU32(file, EntryAt(kCountsEntry) + 8, 3 * 3 * 2 + 4);
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    std::vector<uint32_t> expected = ExpectedPixels(picture);
    // Seven whole pixels fit in 22 bytes. The odd byte must not show up as part of an eighth, so
    // everything from index 7 on is 0.
    std::fill(expected.begin() + 7, expected.end(), 0u);
    EXPECT_EQ(PixelsOf(*read), expected);
}

// The writer's three bits-per-sample values lie at the file position in the entry.
void SetBitsPerSample(Bytes& file, uint16_t bits) {
    // The entry holds a position here because three 16-bit values take six bytes.
    const uint32_t at = FieldOf(file, kBitsEntry, 8);
    for (uint32_t i = 0; i < 3; ++i) {
        testing::PutU16(file, at + 2 * i, bits);
    }
}

TEST(TiffReader, OneBitsPerSampleValueInTheEntryServesEverySample) {
    testing::RgbPicture picture = RgbPattern(3, 2);
    Bytes file = tools::WriteTiff(picture);
    // With a count of 1 the value moves into the entry, so the 8 replaces the file position.
    // Written low byte first, it reads as 8 in a 16-bit field as well.
    testing::PutU32(file, EntryAt(kBitsEntry) + 4, 1);
    testing::PutU32(file, EntryAt(kBitsEntry) + 8, 8);
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
}

struct Damage {
    const char* name;
    void (*apply)(Bytes& file);
};

// Each function spoils one property of a sound file. Entry fields are patched at + 2 for the type,
// + 4 for the count and + 8 for the value, and writing 999 over a tag makes that entry count as
// absent.
const Damage kDamages[] = {
    {"big-endian", [](Bytes& f) { f[0] = f[1] = 'M'; }},
    {"not 42", [](Bytes& f) { f[2] = 43; }},
    {"directory outside the file", [](Bytes& f) { testing::PutU32(f, 4, 0xFFFFFFF0); }},
    {"entries past the end", [](Bytes& f) { testing::PutU16(f, kDirectory, 0xFFFF); }},
    {"LZW", [](Bytes& f) { testing::PutU32(f, EntryAt(kCompressionEntry) + 8, 5); }},
    {"four samples", [](Bytes& f) { testing::PutU32(f, EntryAt(kSamplesEntry) + 8, 4); }},
    {"16 bits per sample", [](Bytes& f) { SetBitsPerSample(f, 16); }},
    {"one sample of 16 bits",
     [](Bytes& f) { testing::PutU16(f, FieldOf(f, kBitsEntry, 8) + 2, 16); }},
    {"bits per sample in a single value of 16",
     [](Bytes& f) {
         // The count changes too, so that 16 is read as the value itself and not as a file
         // position.
         testing::PutU32(f, EntryAt(kBitsEntry) + 4, 1);
         testing::PutU32(f, EntryAt(kBitsEntry) + 8, 16);
     }},
    {"no bits per sample (one bit)",
     [](Bytes& f) { testing::PutU16(f, EntryAt(kBitsEntry), 999); }},
    {"bits per sample outside the file",
     [](Bytes& f) { testing::PutU32(f, EntryAt(kBitsEntry) + 8, 0xFFFFFF00); }},
    {"samples in separate planes",
     [](Bytes& f) { testing::PutU32(f, EntryAt(kPlanarEntry) + 8, 2); }},
    {"zero width", [](Bytes& f) { testing::PutU32(f, EntryAt(kWidthEntry) + 8, 0); }},
    {"huge width", [](Bytes& f) { testing::PutU32(f, EntryAt(kWidthEntry) + 8, 0x7FFFFFFF); }},
    {"no strips",
     [](Bytes& f) {
         // Both counts go to 0 together. If only one did, the file could be refused because the
         // counts differ.
         testing::PutU32(f, EntryAt(kOffsetsEntry) + 4, 0);
         testing::PutU32(f, EntryAt(kCountsEntry) + 4, 0);
     }},
    {"counts differ", [](Bytes& f) { testing::PutU32(f, EntryAt(kCountsEntry) + 4, 2); }},
    {"no byte counts", [](Bytes& f) { testing::PutU16(f, EntryAt(kCountsEntry), 999); }},
    {"no offsets", [](Bytes& f) { testing::PutU16(f, EntryAt(kOffsetsEntry), 999); }},
    {"offset array of another type",
     [](Bytes& f) { testing::PutU16(f, EntryAt(kOffsetsEntry) + 2, 5); }},
    {"array size overflows 32 bits",
     [](Bytes& f) {
         // At four bytes each, 0x40000001 values need 0x100000004 bytes, which wraps to 4 in 32
         // bits. The position 8 lies inside the file, so a wrapped size would pass a bounds check.
         testing::PutU32(f, EntryAt(kOffsetsEntry) + 4, 0x40000001);
         testing::PutU32(f, EntryAt(kOffsetsEntry) + 8, 8);
     }},
    {"strip outside the file",
     [](Bytes& f) { testing::PutU32(f, EntryAt(kOffsetsEntry) + 8, 0xFFFFFF00); }},
    {"strip runs past the end",
     [](Bytes& f) {
         // A strip as long as the whole file cannot fit, since it starts after the header.
         testing::PutU32(f, EntryAt(kCountsEntry) + 8, static_cast<uint32_t>(f.size()));
     }},
};

TEST(TiffReader, DamagedFilesGiveNoPicture) {
    const Bytes sound = tools::WriteTiff(RgbPattern(4, 3));
    // Without this check, a reader that refused everything would pass the loop below.
    ASSERT_NE(Read(sound), nullptr);
    for (const Damage& damage : kDamages) {
        // Each damage gets its own copy, so the patches do not add up.
        Bytes file = sound;
        damage.apply(file);
        EXPECT_EQ(Read(file), nullptr) << damage.name;
    }
}

TEST(TiffReader, EveryTruncationIsReadWithoutHarm) {
    const Bytes sound = tools::WriteTiff(RgbPattern(4, 3), {1, TiffArrayType::kLong});
    // Runs from the empty file to one that lacks only its last byte. Each prefix is copied into a
    // buffer of its own length, so a memory checker can notice a read past the cut.
    for (size_t length = 0; length < sound.size(); ++length) {
        EXPECT_EQ(Read(Bytes(sound.begin(), sound.begin() + static_cast<ptrdiff_t>(length))),
                  nullptr)
            << length;
    }
}

class TiffFileTest : public testing::TempGameDir {};

struct OutsideForm {
    const char* name;
    std::vector<std::string> options;
};

// Lets GoogleTest show the form's name when a case fails.
void PrintTo(const OutsideForm& form, std::ostream* out) {
    *out << form.name;
}

// Uncompressed little-endian TIFF files as ImageMagick writes them, in the
// forms the options add.
Bytes ImageMagickTiff(const std::filesystem::path& path, const std::vector<std::string>& form) {
    std::vector<std::string> options{"-type",     "TrueColor", "-depth",  "8",
                                     "-compress", "none",      "-endian", "LSB"};
    // The form's options come last so that they can override the defaults: "-depth 16" follows
    // "-depth 8" and takes its place.
    options.insert(options.end(), form.begin(), form.end());
    return testing::WrittenByImageMagick(testing::BandPicture(), options, "tif", path);
}

class ImageMagickTiffRead : public testing::TempGameDir,
                            public ::testing::WithParamInterface<OutsideForm> {};

TEST_P(ImageMagickTiffRead, ReadsAsImageMagickDecodesIt) {
    const std::filesystem::path path = root_ / "outside.tif";
    const Bytes file = ImageMagickTiff(path, GetParam().options);
    ASSERT_FALSE(file.empty()) << "convert (ImageMagick) could not write " << path;
    const Bytes decoded = testing::DecodedByImageMagick(path);
    // Shows that the file itself holds the right colours before the reader is judged by it.
    ASSERT_EQ(decoded, testing::BandPicture().rgb);
    std::unique_ptr<Surface> read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bitsPerPixel, 24);
    EXPECT_EQ(read->width, testing::kBandsWidth);
    EXPECT_EQ(read->height, testing::kBandsHeight);
    EXPECT_EQ(testing::RgbBytesOf(*read), decoded);
}

// The first form adds no options. The second splits the same picture into strips of two rows, so
// the reader has to join several.
INSTANTIATE_TEST_SUITE_P(Forms, ImageMagickTiffRead,
                         ::testing::Values(OutsideForm{"OneStrip", {}},
                                           OutsideForm{"AStripPerTwoRows",
                                                       {"-define", "tiff:rows-per-strip=2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// These forms are valid TIFF files that the reader does not support, unlike the damaged ones
// above.
class ImageMagickTiffRefused : public testing::TempGameDir,
                               public ::testing::WithParamInterface<OutsideForm> {};

TEST_P(ImageMagickTiffRefused, GivesNoPicture) {
    const std::filesystem::path path = root_ / "outside.tif";
    const Bytes file = ImageMagickTiff(path, GetParam().options);
    ASSERT_FALSE(file.empty()) << "convert (ImageMagick) could not write " << path;
    // A sound picture, only not in the one form the reader takes.
    ASSERT_EQ(testing::DecodedByImageMagick(path), testing::BandPicture().rgb);
    // Null is the right answer here: 16-bit samples or separate planes read as packed 8-bit RGB
    // would give wrong colours.
    EXPECT_EQ(Read(file), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, ImageMagickTiffRefused,
                         ::testing::Values(OutsideForm{"SixteenBitsPerSample", {"-depth", "16"}},
                                           OutsideForm{"SamplesInSeparatePlanes",
                                                       {"-interlace", "plane"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored name and the requested one differ in case and slash, so this covers the game's name
// lookup as well as the reader. A name with no file gives null.
TEST_F(TiffFileTest, LoadsByGameName) {
    testing::RgbPicture picture = RgbPattern(2, 2);
    WriteFile("art/Photo.TIF", testing::AsText(tools::WriteTiff(picture)));
    std::unique_ptr<Surface> read(LoadTiffFile("Art\\photo.tif"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), ExpectedPixels(picture));
    EXPECT_EQ(LoadTiffFile("art\\none.tif"), nullptr);
}

}  // namespace
}  // namespace velquin
