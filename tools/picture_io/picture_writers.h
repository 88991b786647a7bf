// Writers of the game's picture formats: PCX (8 bits with a palette, 24 bits
// in three planes), uncompressed 24-bit TIFF, and ".npx" sprite files whose
// frames hold PCX-coded data. The tools and the tests make their files here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velquin::tools {

using Bytes = std::vector<uint8_t>;

// Red, green, blue per pixel, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

// Palette indices per pixel, and 256 red, green, blue triples.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    Bytes indices;
    std::array<uint8_t, 768> palette{};
};

// PCX lines are padded to an even byte count.
int PcxBytesPerLine(int width);

// The run-length coding of one line: runs of up to 63 equal bytes, and bytes
// of 0xC0 or more, become a count byte and the byte; others stay single.
void AppendPcxRuns(const uint8_t* line, size_t count, Bytes& out);

// Coded pixel data without a header, as sprite frames hold it: the coded
// lines, then for 8 bits the 768-byte palette. Lines are bytesPerLine long
// (at least the width), padded with zeros.
Bytes EncodePcx8Data(const IndexedPicture& picture, int bytesPerLine);
Bytes EncodePcx24Data(const RgbPicture& picture, int bytesPerLine);

// Whole PCX files: the 128-byte header, then the coded lines; for 8 bits then
// the byte 12 (0x0C) and the 768-byte palette.
Bytes WritePcx8(const IndexedPicture& picture, int bytesPerLine);
Bytes WritePcx24(const RgbPicture& picture, int bytesPerLine);
inline Bytes WritePcx8(const IndexedPicture& picture) {
    return WritePcx8(picture, PcxBytesPerLine(picture.width));
}
inline Bytes WritePcx24(const RgbPicture& picture) {
    return WritePcx24(picture, PcxBytesPerLine(picture.width));
}

// TIFF strip tables as SHORT (3) or LONG (4) values.
enum class TiffArrayType : uint16_t { kShort = 3, kLong = 4 };

struct TiffOptions {
    int rowsPerStrip = 0;  // 0: one strip
    TiffArrayType arrays = TiffArrayType::kLong;
};

// A little-endian, uncompressed, three-sample TIFF with one directory.
Bytes WriteTiff(const RgbPicture& picture, const TiffOptions& options = {});

// The frames of a sprite file.
struct NpxFrameSource {
    std::string name;
    int width = 0;
    int height = 0;
    int planes = 0;
    int bytesPerLine = 0;
    Bytes data;  // PCX-coded, as EncodePcx8Data or EncodePcx24Data make it
};

NpxFrameSource MakeNpxFrame(std::string name, const IndexedPicture& picture);
NpxFrameSource MakeNpxFrame(std::string name, const RgbPicture& picture);

// The 12-byte header holds "VQNPX", zero padding and the version, 1.
Bytes WriteNpx(float frameTime, const std::vector<std::vector<NpxFrameSource>>& sequences);

bool SaveFile(const std::string& path, const Bytes& bytes);

}  // namespace velquin::tools
