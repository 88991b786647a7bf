/*
 * Expands run-length coded PCX bytes straight into the locked pixels of a new memory surface, 8
 * bits deep for one plane and 24 for three. Whole files first pass a header check that gives the
 * reason for a refusal, then join the headerless entry points at DecodePcx. Both depths meet in
 * DecodePlanes, where the run decoder feeds a writer that alone keeps the row, plane and column.
 * Coded data that end early are no error: the pixels they do not reach stay zero.
 */
#include "program/platform/pictures/pcx_reader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"
#include "program/platform/pixels/palette.h"

namespace velquin {
namespace {

constexpr uint8_t kRunMark = 0xC0;
// A count byte keeps its count in the low six bits, so the longest run is 0xFF - 0xC0 = 63.
constexpr uint64_t kLongestRun = 0xFF - kRunMark;

// What `coded` bytes decode to at most: one longest run per pair of bytes.
uint64_t MostDecodedBytes(uint64_t coded) {
    const uint64_t pairs = coded / 2;
    // Saturates instead of wrapping, so that a huge size still compares as large enough.
    if (pairs > std::numeric_limits<uint64_t>::max() / kLongestRun) {
        return std::numeric_limits<uint64_t>::max();
    }
    // An odd last byte can only be a literal: 5 coded bytes give at most 2 * 63 + 1 = 127.
    return pairs * kLongestRun + coded % 2;
}

// Where decoded bytes go: lines of bytesPerLine bytes, one line per row for
// one plane, red, green and blue lines per row for three planes (stored blue
// byte first). Bytes beyond the row length are dropped.
class LineWriter {
  public:
    LineWriter(Surface& target, uint8_t* pixels, int bytesPerLine, int planes)
        : pixels_(pixels),
          pitch_(target.pitch),
          rowLength_(target.rowLength),
          height_(target.height),
          bytesPerLine_(bytesPerLine),
          planes_(planes) {}

    bool Done() const { return row_ >= height_; }

    void Put(uint8_t value) {
        if (column_ < rowLength_) {
            uint8_t* line = pixels_ + static_cast<ptrdiff_t>(row_) * pitch_;
            // The planes arrive red, green, blue but are stored blue first, so the offset falls as
            // the plane rises: column 5 of green (plane 1) lands at 3 * 5 + 2 - 1 = 16.
            line[planes_ == 1 ? column_ : 3 * column_ + 2 - plane_] = value;
        }
        // Dropped padding bytes are counted too, otherwise the next line would start too early.
        // When bytesPerLine is less than the row length, the right end of the row is never
        // written.
        if (++column_ == bytesPerLine_) {
            column_ = 0;
            if (++plane_ == planes_) {
                plane_ = 0;
                ++row_;
            }
        }
    }

  private:
    uint8_t* pixels_;
    int pitch_;
    int rowLength_;
    int height_;
    int bytesPerLine_;
    int planes_;
    int row_ = 0;
    int column_ = 0;
    int plane_ = 0;
};

// Runs may cross line and plane ends, since the writer does the wrapping. The bytes C5 07 put the
// value 7 five times; C0 takes its value byte but puts nothing. A pixel value of C0 or more cannot
// stand alone and needs a run of one, as in C1 D0.
void DecodeRuns(std::span<const uint8_t> coded, LineWriter& writer) {
    size_t i = 0;
    while (!writer.Done() && i < coded.size()) {
        const uint8_t b = coded[i++];
        if (b < kRunMark) {
            writer.Put(b);
            continue;
        }
        // A count byte without its value ends the decoding; what was written before it is kept.
        if (i == coded.size()) {
            return;
        }
        const uint8_t value = coded[i++];
        // Done is tested for each byte, because a run can be longer than what is left of the
        // picture and would write past the last row.
        for (int n = b - kRunMark; n > 0 && !writer.Done(); --n) {
            writer.Put(value);
        }
    }
}

// A cleared surface of the size and depth with the coded lines decoded into
// it; null when the geometry is refused or the surface cannot be made.
std::unique_ptr<Surface> DecodePlanes(std::span<const uint8_t> coded, int width, int height,
                                      int bytesPerLine, int planes) {
    // The writer compares its column with bytesPerLine after adding one, so with zero or less no
    // line would ever end.
    if (!IsSanePictureSize(width, height) || bytesPerLine <= 0) {
        return nullptr;
    }
    std::unique_ptr<Surface> surface(CreateMemorySurface(width, height, planes == 1 ? 8 : 24));
    if (surface == nullptr || !surface->valid) {
        return nullptr;
    }
    // Rows or row ends that the data do not fill must show index or colour 0, not leftover memory.
    surface->Clear(0);
    auto* pixels = static_cast<uint8_t*>(surface->Lock(kLockWrite));
    if (pixels == nullptr) {
        return nullptr;
    }
    LineWriter writer(*surface, pixels, bytesPerLine, planes);
    DecodeRuns(coded, writer);
    surface->Unlock();
    return surface;
}

// Reads 3 * Palette::kEntries bytes without a check, so the caller must pass a span that long.
// Entry 2 comes from bytes 6, 7 and 8.
void GivePalette(Surface& surface, std::span<const uint8_t> triples) {
    auto* palette = new Palette();
    for (int i = 0; i < Palette::kEntries; ++i) {
        palette->entries[i] = {triples[3 * i], triples[3 * i + 1], triples[3 * i + 2], 0};
    }
    surface.SetPalette(palette);
}

}  // namespace

// The sides are tested before the product, which therefore stays small. 8192 by 2048 is just
// allowed, while 8192 by 8192 passes the side limit but has too many pixels.
bool IsSanePictureSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool PcxDataCanFill(uint32_t width, uint32_t height, uint32_t planes, uint32_t bytesPerLine,
                    uint64_t size) {
    if ((planes != 1 && planes != 3) || (planes == 1 && size < kPcxPaletteSize)) {
        return false;
    }
    // Cannot wrap: one plane with less than a palette was refused above.
    const uint64_t coded = planes == 1 ? size - kPcxPaletteSize : size;
    const uint64_t lines = uint64_t{planes} * height;
    // For 64 by 10 pixels in one plane with 64 bytes per line, 20 coded bytes give at most 630,
    // and 630 / 10 = 63 is less than 64: refused. With 22 bytes it is 693 / 10 = 69, which passes.
    const uint64_t lineLength = std::max(width, bytesPerLine);
    // Divided rather than multiplied, so that no product overflows.
    return lines == 0 || lineLength <= MostDecodedBytes(coded) / lines;
}

Surface* DecodePcx8(const uint8_t* data, int width, int height, int bytesPerLine, size_t size) {
    // The palette ends the data: shorter data hold no picture.
    if (data == nullptr || size < kPcxPaletteSize) {
        return nullptr;
    }
    std::span<const uint8_t> all(data, size);
    // The palette is split off first, so that its bytes are not decoded as pixels when the coded
    // lines run short.
    std::unique_ptr<Surface> surface =
        DecodePlanes(all.first(size - kPcxPaletteSize), width, height, bytesPerLine, 1);
    if (surface != nullptr) {
        GivePalette(*surface, all.last(kPcxPaletteSize));
    }
    return surface.release();
}

Surface* DecodePcx24(const uint8_t* data, int width, int height, int bytesPerLine, size_t size) {
    if (data == nullptr) {
        return nullptr;
    }
    return DecodePlanes({data, size}, width, height, bytesPerLine, 3).release();
}

Surface* DecodePcx(const uint8_t* data, int width, int height, int planes, int bytesPerLine,
                   size_t size) {
    switch (planes) {
        case 1:
            return DecodePcx8(data, width, height, bytesPerLine, size);
        case 3:
            return DecodePcx24(data, width, height, bytesPerLine, size);
        default:
            return nullptr;
    }
}

namespace {

// Signed, so that corners in the wrong order give a width or height below 1, which the size check
// then refuses.
struct PcxGeometry {
    int width = 0;
    int height = 0;
    int planes = 0;
    int bytesPerLine = 0;
};

// The file must be longer than the header, as file[65] is read unchecked. The corners are
// inclusive: xMin 0 and xMax 319 make a width of 320.
PcxGeometry GeometryOf(std::span<const uint8_t> file) {
    ByteReader header(file);
    header.Seek(4);
    const int xMin = header.U16();
    const int yMin = header.U16();
    const int xMax = header.U16();
    const int yMax = header.U16();
    header.Seek(66);
    return {xMax - xMin + 1, yMax - yMin + 1, file[65], header.U16()};
}

// Why a whole file holds no picture; null when it may hold one.
const char* RefusalOf(std::span<const uint8_t> file, const PcxGeometry& geometry) {
    if (geometry.planes != 1 && geometry.planes != 3) {
        return "not 1 or 3 colour planes";
    }
    // The subtraction relies on ReadPcxOrRefuse having turned away files no longer than the
    // header.
    if (geometry.planes == 1 && file.size() - kPcxHeaderSize < kPcxPaletteSize) {
        return "too short for its 768-byte palette";
    }
    if (!IsSanePictureSize(geometry.width, geometry.height)) {
        return "its picture size is out of bounds";
    }
    if (geometry.bytesPerLine <= 0) {
        return "no bytes per line";
    }
    return nullptr;
}

// The picture, or null with the reason in `refusal`.
Surface* ReadPcxOrRefuse(std::span<const uint8_t> file, const char*& refusal) {
    if (file.size() <= kPcxHeaderSize) {
        refusal = "shorter than its 128-byte header";
        return nullptr;
    }
    const PcxGeometry geometry = GeometryOf(file);
    refusal = RefusalOf(file, geometry);
    if (refusal != nullptr) {
        return nullptr;
    }
    std::span<const uint8_t> data = file.subspan(kPcxHeaderSize);
    Surface* picture = DecodePcx(data.data(), geometry.width, geometry.height, geometry.planes,
                                 geometry.bytesPerLine, data.size());
    // RefusalOf has already ruled out bad planes, sizes and line lengths, so what remains is a
    // surface that could not be made or locked.
    if (picture == nullptr) {
        refusal = "no memory for the picture";
    }
    return picture;
}

}  // namespace

// The reason is dropped here and nothing is logged; the caller sees only null.
Surface* ReadPcx(std::span<const uint8_t> file) {
    const char* refusal = nullptr;
    return ReadPcxOrRefuse(file, refusal);
}

Surface* LoadPcxFile(std::string_view path) {
    std::optional<std::vector<uint8_t>> file = ReadGameFileBytes(path);
    if (!file) {
        return nullptr;
    }
    const char* refusal = nullptr;
    Surface* picture = ReadPcxOrRefuse(*file, refusal);
    if (picture == nullptr) {
        // The path is printed by length because a string_view need not end in a zero. Each null
        // return of ReadPcxOrRefuse has set the reason.
        os::DebugLog("%.*s: no picture: %s", static_cast<int>(path.size()), path.data(), refusal);
    }
    return picture;
}

}  // namespace velquin
