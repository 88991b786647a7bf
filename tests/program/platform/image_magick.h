// Pictures written and decoded by ImageMagick's `convert`, an outside program,
// so that the picture readers and writers are held against files and
// decodings that are not our own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program/platform/surfaces/surface.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

using tools::Bytes;
using tools::IndexedPicture;
using tools::RgbPicture;

// The colours of the outside pictures; one has bytes of 0xC0 and above, which
// the PCX coding must write as runs.
inline constexpr std::array<std::array<uint8_t, 3>, 5> kBandColours = {{
    {255, 0, 0},
    {0, 128, 0},
    {16, 32, 48},
    {200, 200, 10},
    {1, 2, 3},
}};
inline constexpr int kBandsWidth = 71;
inline constexpr int kBandsHeight = 5;

// The colour number of a pixel of the band picture: bands 16 pixels wide, each
// row one colour further along, and a last row of one colour throughout (a run
// longer than one count byte holds).
inline uint8_t BandColourAt(int x, int y) {
    const int last = kBandsHeight - 1;
    return static_cast<uint8_t>((y == last ? 0 : x / 16 + y) % kBandColours.size());
}

inline RgbPicture BandPicture() {
    RgbPicture picture{kBandsWidth, kBandsHeight, {}};
    for (int y = 0; y < kBandsHeight; ++y) {
        for (int x = 0; x < kBandsWidth; ++x) {
            const auto& colour = kBandColours[BandColourAt(x, y)];
            picture.rgb.insert(picture.rgb.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

// The same picture as palette indices: index n is colour n, the other palette
// entries are black.
inline IndexedPicture IndexedBandPicture() {
    IndexedPicture picture;
    picture.width = kBandsWidth;
    picture.height = kBandsHeight;
    for (int y = 0; y < kBandsHeight; ++y) {
        for (int x = 0; x < kBandsWidth; ++x) {
            picture.indices.push_back(BandColourAt(x, y));
        }
    }
    for (size_t i = 0; i < kBandColours.size(); ++i) {
        std::copy(kBandColours[i].begin(), kBandColours[i].end(), picture.palette.begin() + 3 * i);
    }
    return picture;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Runs convert with the arguments, each quoted for the shell; true when it
// succeeds.
inline bool RunConvert(const std::vector<std::string>& arguments) {
    std::string command = "convert";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    return std::system(command.c_str()) == 0;
}

// The picture file as ImageMagick decodes it: red, green and blue bytes per
// pixel, rows top first; empty when convert cannot read it.
inline Bytes DecodedByImageMagick(const std::filesystem::path& file) {
    const std::filesystem::path decoded = file.string() + ".rgb";
    if (!RunConvert({file.string(), "-depth", "8", "rgb:" + decoded.string()})) {
        return {};
    }
    return ReadBytes(decoded);
}

// ImageMagick's file of the picture in the form the options ask for, written
// as `format`:`file` (the format by name, "pcx" or "tif"); empty when convert
// fails.
inline Bytes WrittenByImageMagick(const RgbPicture& picture,
                                  const std::vector<std::string>& options,
                                  const std::string& format, const std::filesystem::path& file) {
    // A binary PPM of the picture is convert's input.
    const std::filesystem::path source = file.string() + ".ppm";
    const std::string header =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    Bytes ppm(header.begin(), header.end());
    ppm.insert(ppm.end(), picture.rgb.begin(), picture.rgb.end());
    WriteBytes(source, ppm);
    std::vector<std::string> arguments{source.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(format + ":" + file.string());
    return RunConvert(arguments) ? ReadBytes(file) : Bytes{};
}

// The surface's pixels as red, green and blue bytes, through its palette for
// 8 bits.
inline Bytes RgbBytesOf(Surface& surface) {
    Bytes rgb;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            uint8_t red = 0, green = 0, blue = 0;
            surface.PixelToRgb(surface.GetPixelChecked(x, y), red, green, blue);
            rgb.insert(rgb.end(), {red, green, blue});
        }
    }
    return rgb;
}

}  // namespace velquin::testing
