/*
 * Builds PCX, TIFF and sprite files as byte vectors in memory; only SaveFile touches the disk. PCX
 * rows go through AppendLine, which pads them, and AppendPcxRuns, which codes them, so whole PCX
 * files and sprite frames share one coding. MakeNpxFrame pairs such data with the sizes that
 * describe it, and WriteNpx strings the frames together behind counts. WriteTiff leaves pixels
 * uncoded and works out its offsets before it writes the first byte. The functions share no state,
 * and pixel buffers must be as long as width and height imply.
 */
#include "tools/picture_io/picture_writers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velquin::tools {
namespace {

constexpr size_t kPcxHeaderSize = 128;
// Stands between the coded lines and the palette of an 8-bit PCX file; other
// programs look for it to find the palette.
constexpr uint8_t kPcxPaletteMark = 0x0C;
// The two top bits mark a count byte and the low six hold the run length, hence the limit of 63:
// 0xC0 + 63 is 0xFF.
constexpr uint8_t kRunMark = 0xC0;
constexpr int kLongestRun = 63;

// Shifting gives the lowest byte first whatever the host's byte order: 42 in two bytes becomes 2A
// 00. Bytes above the asked count are dropped.
void PutLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Overwrites bytes in place, so `out` must already reach at + bytes.
void PatchLe(Bytes& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// One line of `bytesPerLine` bytes: `count` taken from `from` every `stride`
// bytes, the rest zero.
void AppendLine(const uint8_t* from, int count, int stride, int bytesPerLine, Bytes& out) {
    // Taking the larger size keeps the copy below inside the vector even when bytesPerLine is less
    // than count.
    Bytes line(static_cast<size_t>(std::max(bytesPerLine, count)), 0);
    for (int i = 0; i < count; ++i) {
        line[static_cast<size_t>(i)] = from[static_cast<size_t>(i) * stride];
    }
    // Each line is coded on its own, padding included, so no run crosses into the next line or
    // plane.
    AppendPcxRuns(line.data(), line.size(), out);
}

Bytes PcxHeader(int width, int height, int planes, int bytesPerLine) {
    Bytes header(kPcxHeaderSize, 0);
    header[0] = 10;  // maker
    header[1] = 5;   // version
    header[2] = 1;   // run-length coded
    header[3] = 8;   // bits per pixel and plane
    // PCX stores the last column and row, not the size: a width of 256 is written as 255. The
    // first column and row stay 0 from the fill above.
    PatchLe(header, 8, static_cast<uint32_t>(width - 1), 2);
    PatchLe(header, 10, static_cast<uint32_t>(height - 1), 2);
    PatchLe(header, 12, 72, 2);
    PatchLe(header, 14, 72, 2);
    header[65] = static_cast<uint8_t>(planes);
    PatchLe(header, 66, static_cast<uint32_t>(bytesPerLine), 2);
    PatchLe(header, 68, 1, 2);  // colour palette
    return header;
}

Bytes Concatenate(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes EncodePcx8Lines(const IndexedPicture& picture, int bytesPerLine) {
    Bytes out;
    for (int y = 0; y < picture.height; ++y) {
        AppendLine(&picture.indices[static_cast<size_t>(y) * picture.width], picture.width, 1,
                   bytesPerLine, out);
    }
    return out;
}

}  // namespace

int PcxBytesPerLine(int width) {
    return (width + 1) & ~1;
}

void AppendPcxRuns(const uint8_t* line, size_t count, Bytes& out) {
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < kLongestRun && line[i + run] == line[i]) {
            ++run;
        }
        // A single byte of 0xC0 or more needs a count of 1 before it, or a reader would take it
        // for a count. So 05 05 05 C8 becomes C3 05 C1 C8, and 70 equal bytes split into runs of
        // 63 and 7.
        if (run > 1 || line[i] >= kRunMark) {
            out.push_back(static_cast<uint8_t>(kRunMark + run));
        }
        out.push_back(line[i]);
        i += run;
    }
}

Bytes EncodePcx8Data(const IndexedPicture& picture, int bytesPerLine) {
    Bytes out = EncodePcx8Lines(picture, bytesPerLine);
    // No mark byte goes before the palette here, unlike in WritePcx8.
    out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    return out;
}

Bytes EncodePcx24Data(const RgbPicture& picture, int bytesPerLine) {
    Bytes out;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
        for (int plane = 0; plane < 3; ++plane) {
            // Starting at row + plane and stepping by 3 picks out one colour, so each row becomes
            // a red, a green and a blue line.
            AppendLine(row + plane, picture.width, 3, bytesPerLine, out);
        }
    }
    return out;
}

Bytes WritePcx8(const IndexedPicture& picture, int bytesPerLine) {
    Bytes out = Concatenate(PcxHeader(picture.width, picture.height, 1, bytesPerLine),
                            EncodePcx8Lines(picture, bytesPerLine));
    out.push_back(kPcxPaletteMark);
    out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    return out;
}

Bytes WritePcx24(const RgbPicture& picture, int bytesPerLine) {
    return Concatenate(PcxHeader(picture.width, picture.height, 3, bytesPerLine),
                       EncodePcx24Data(picture, bytesPerLine));
}

Bytes WriteTiff(const RgbPicture& picture, const TiffOptions& options) {
    // Zero or less means one strip, and larger values are cut to the height. The height must be at
    // least 1, as the result is a divisor below.
    const int rowsPerStrip =
        options.rowsPerStrip > 0 ? std::min(options.rowsPerStrip, picture.height) : picture.height;
    // Rounds up: 10 rows in strips of 4 give (10 + 3) / 4 = 3 strips, the last with 2 rows.
    const int strips = (picture.height + rowsPerStrip - 1) / rowsPerStrip;
    const uint32_t rowBytes = static_cast<uint32_t>(picture.width) * 3;
    const int elementSize = options.arrays == TiffArrayType::kShort ? 2 : 4;
    // TIFF keeps values of up to 4 bytes in the entry itself: one LONG or two SHORTs. Longer
    // arrays stand elsewhere and the entry holds their offset.
    const bool arraysInline = strips * elementSize <= 4;
    const uint16_t arrayType = static_cast<uint16_t>(options.arrays);

    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    constexpr int kEntries = 10;
    const uint32_t directory = 8;
    // The directory is a 2-byte count, the 12-byte entries and a 4-byte link: 8 + 2 + 120 + 4 =
    // 134. The bit depths then start at 134 and the offsets array, or inline the pixels, at 140.
    // These positions must match the order of the writes below.
    const uint32_t directoryEnd = directory + 2 + kEntries * 12 + 4;
    const uint32_t bitsAt = directoryEnd;
    const uint32_t offsetsAt = bitsAt + 6;
    const uint32_t arrayBytes = arraysInline ? 0 : static_cast<uint32_t>(strips * elementSize);
    const uint32_t countsAt = offsetsAt + arrayBytes;
    const uint32_t pixelsAt = countsAt + arrayBytes;

    std::vector<uint32_t> offsets, counts;
    for (int s = 0; s < strips; ++s) {
        const int rows = std::min(rowsPerStrip, picture.height - s * rowsPerStrip);
        offsets.push_back(pixelsAt + static_cast<uint32_t>(s * rowsPerStrip) * rowBytes);
        counts.push_back(static_cast<uint32_t>(rows) * rowBytes);
    }
    auto inlineValue = [&](const std::vector<uint32_t>& values) {
        // Two SHORTs share the field, the first in the low half, which is written first.
        return elementSize == 2 && values.size() == 2 ? values[0] | values[1] << 16 : values[0];
    };
    auto arrayEntry = [&](uint16_t tag, const std::vector<uint32_t>& values, uint32_t at) {
        return Entry{tag, arrayType, static_cast<uint32_t>(values.size()),
                     arraysInline ? inlineValue(values) : at};
    };
    // TIFF wants the entries in ascending tag order. A new tag also needs a higher kEntries, which
    // moves the offsets above.
    const Entry entries[kEntries] = {
        {256, 4, 1, static_cast<uint32_t>(picture.width)},
        {257, 4, 1, static_cast<uint32_t>(picture.height)},
        {258, 3, 3, bitsAt},
        {259, 3, 1, 1},
        {262, 3, 1, 2},
        arrayEntry(273, offsets, offsetsAt),
        {277, 3, 1, 3},
        {278, 4, 1, static_cast<uint32_t>(rowsPerStrip)},
        arrayEntry(279, counts, countsAt),
        {284, 3, 1, 1},
    };

    Bytes out{'I', 'I'};
    PutLe(out, 42, 2);
    PutLe(out, directory, 4);
    PutLe(out, kEntries, 2);
    for (const Entry& entry : entries) {
        PutLe(out, entry.tag, 2);
        PutLe(out, entry.type, 2);
        PutLe(out, entry.count, 4);
        PutLe(out, entry.value, 4);
    }
    PutLe(out, 0, 4);  // no further directory
    // The three bit depths that entry 258 points to; at 6 bytes they do not fit in it.
    for (int i = 0; i < 3; ++i) {
        PutLe(out, 8, 2);
    }
    if (!arraysInline) {
        for (uint32_t value : offsets) {
            PutLe(out, value, elementSize);
        }
        for (uint32_t value : counts) {
            PutLe(out, value, elementSize);
        }
    }
    out.insert(out.end(), picture.rgb.begin(), picture.rgb.end());
    return out;
}

NpxFrameSource MakeNpxFrame(std::string name, const IndexedPicture& picture) {
    // The same line length goes into the coding and the frame's field, so the two agree.
    const int bytesPerLine = PcxBytesPerLine(picture.width);
    return {std::move(name), picture.width,
            picture.height,  1,
            bytesPerLine,    EncodePcx8Data(picture, bytesPerLine)};
}

NpxFrameSource MakeNpxFrame(std::string name, const RgbPicture& picture) {
    const int bytesPerLine = PcxBytesPerLine(picture.width);
    return {std::move(name), picture.width,
            picture.height,  3,
            bytesPerLine,    EncodePcx24Data(picture, bytesPerLine)};
}

Bytes WriteNpx(float frameTime, const std::vector<std::vector<NpxFrameSource>>& sequences) {
    Bytes out{'V', 'Q', 'N', 'P', 'X', 0, 0, 0};
    PutLe(out, 1, 4);
    uint32_t timeBits;
    // Copies the float's bits unchanged, so that PutLe can write them in a fixed byte order.
    std::memcpy(&timeBits, &frameTime, sizeof timeBits);
    PutLe(out, timeBits, 4);
    PutLe(out, static_cast<uint32_t>(sequences.size()), 4);
    for (const std::vector<NpxFrameSource>& frames : sequences) {
        PutLe(out, static_cast<uint32_t>(frames.size()), 4);
        for (const NpxFrameSource& frame : frames) {
            // The name has no closing zero; its length alone tells where it ends, as the size does
            // for the data below.
            PutLe(out, static_cast<uint32_t>(frame.name.size()), 4);
            out.insert(out.end(), frame.name.begin(), frame.name.end());
            PutLe(out, static_cast<uint32_t>(frame.width), 4);
            PutLe(out, static_cast<uint32_t>(frame.height), 4);
            PutLe(out, static_cast<uint32_t>(frame.planes), 4);
            PutLe(out, static_cast<uint32_t>(frame.bytesPerLine), 4);
            PutLe(out, static_cast<uint32_t>(frame.data.size()), 4);
            out.insert(out.end(), frame.data.begin(), frame.data.end());
        }
    }
    return out;
}

bool SaveFile(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace velquin::tools
