/*
 * Writes one banded picture through the PCX and TIFF writers and lets ImageMagick decode the
 * files. The parameterised suite pairs a file extension with a function that makes the bytes, and
 * one test body serves the four variants. The decoded pixels are compared with BandPicture's, also
 * for the 8-bit file made from the indexed picture. A separate test looks at raw bytes, since a
 * decoder's result does not show where the palette lies.
 */
#include "tools/picture_io/picture_writers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/platform/image_magick.h"

namespace velquin {
namespace {

using testing::BandPicture;
using testing::Bytes;
using testing::IndexedBandPicture;

struct Writer {
    const char* name;
    const char* extension;
    std::function<Bytes()> write;
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

class OutsideReading : public testing::TempGameDir, public ::testing::WithParamInterface<Writer> {};

TEST_P(OutsideReading, ImageMagickSeesThePictureInItsColours) {
    const Writer writer = GetParam();
    const std::filesystem::path path = root_ / (std::string("ours.") + writer.extension);
    testing::WriteBytes(path, writer.write());
    EXPECT_EQ(testing::DecodedByImageMagick(path), BandPicture().rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, OutsideReading,
    ::testing::Values(
        Writer{"EightBitPcx", "pcx", [] { return tools::WritePcx8(IndexedBandPicture()); }},
        Writer{"TwentyFourBitPcx", "pcx", [] { return tools::WritePcx24(BandPicture()); }},
        Writer{"TiffInOneStrip", "tif", [] { return tools::WriteTiff(BandPicture()); }},
        Writer{"TiffInShortStrips", "tif",
               [] {
                   return tools::WriteTiff(BandPicture(), {2, tools::TiffArrayType::kShort});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcxWriter, TheEightBitPaletteFollowsTheByte12) {
    const tools::IndexedPicture picture = IndexedBandPicture();
    const Bytes file = tools::WritePcx8(picture);
    constexpr size_t kPalette = 768;
    // The header's 128 bytes, the marker and the palette make 897, so a longer file also holds
    // picture data and the subtractions below cannot wrap.
    ASSERT_GT(file.size(), 128 + kPalette + 1);
    EXPECT_EQ(file[file.size() - kPalette - 1], 0x0C);
    EXPECT_TRUE(std::equal(picture.palette.begin(), picture.palette.end(), file.end() - kPalette));
}

}  // namespace
}  // namespace velquin
