#include "program/platform/pictures/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"
#include "program/platform/pictures/pcx_reader.h"

namespace velquin {
namespace {

constexpr uint16_t kTiffMagic = 42;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr size_t kEntrySize = 12;
constexpr int kBytesPerPixel = 3;
constexpr uint32_t kSamples = 3;
constexpr uint32_t kBitsPerSampleRead = 8;
constexpr uint32_t kUncompressed = 1;
// Samples of a pixel side by side; the other order keeps each sample in a plane of its own.
constexpr uint32_t kChunky = 1;

enum TiffTag : uint16_t {
    kNewSubfileType = 254,
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanarConfiguration = 284,
};

struct TiffEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

// The tags the reader keeps; an array that was present but unreadable makes
// the directory damaged. A missing planar configuration means side by side
// and a missing bits per sample one bit: the format's defaults.
struct TiffInfo {
    uint32_t newSubfileType = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> bitsPerSample;
    uint32_t compression = 0;
    uint32_t photometric = 0;
    uint32_t samplesPerPixel = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t planarConfiguration = kChunky;
    std::vector<uint32_t> stripOffsets;
    std::vector<uint32_t> stripByteCounts;
    bool damaged = false;
};

uint32_t ValueOf(const TiffEntry& entry) {
    return entry.type == kTypeShort ? entry.value & 0xFFFF : entry.value;
}

// The entry's array widened to 32 bits: in the value field when it fits in 4
// bytes, else at the file position the field gives. Nothing for another type
// or an array that leaves the file.
std::optional<std::vector<uint32_t>> ReadArray(const TiffEntry& entry,
                                               std::span<const uint8_t> file) {
    if (entry.type != kTypeShort && entry.type != kTypeLong) {
        return std::nullopt;
    }
    const uint64_t elementSize = entry.type == kTypeShort ? 2 : 4;
    const uint64_t bytes = uint64_t{entry.count} * elementSize;
    std::vector<uint32_t> values;
    if (bytes <= 4) {
        for (uint32_t i = 0; i < entry.count; ++i) {
            values.push_back(elementSize == 2 ? (entry.value >> (16 * i)) & 0xFFFF : entry.value);
        }
        return values;
    }
    ByteReader reader(file);
    if (!reader.Seek(entry.value) || reader.Remaining() < bytes) {
        return std::nullopt;
    }
    values.reserve(entry.count);
    for (uint32_t i = 0; i < entry.count; ++i) {
        values.push_back(elementSize == 2 ? reader.U16() : reader.U32());
    }
    return values;
}

void StoreArray(const TiffEntry& entry, std::span<const uint8_t> file, TiffInfo& info,
                std::vector<uint32_t>& into) {
    if (entry.type != kTypeShort && entry.type != kTypeLong) {
        return;
    }
    std::optional<std::vector<uint32_t>> values = ReadArray(entry, file);
    if (values) {
        into = std::move(*values);
    } else {
        info.damaged = true;
    }
}

void ReadTiffTag(const TiffEntry& entry, TiffInfo& info, std::span<const uint8_t> file) {
    switch (entry.tag) {
        case kNewSubfileType:
            info.newSubfileType = ValueOf(entry);
            break;
        case kImageWidth:
            info.width = ValueOf(entry);
            break;
        case kImageLength:
            info.height = ValueOf(entry);
            break;
        case kBitsPerSample:
            StoreArray(entry, file, info, info.bitsPerSample);
            break;
        case kCompression:
            info.compression = ValueOf(entry);
            break;
        case kPhotometric:
            info.photometric = ValueOf(entry);
            break;
        case kStripOffsets:
            StoreArray(entry, file, info, info.stripOffsets);
            break;
        case kSamplesPerPixel:
            info.samplesPerPixel = ValueOf(entry);
            break;
        case kRowsPerStrip:
            info.rowsPerStrip = ValueOf(entry);
            break;
        case kStripByteCounts:
            StoreArray(entry, file, info, info.stripByteCounts);
            break;
        case kPlanarConfiguration:
            info.planarConfiguration = ValueOf(entry);
            break;
        default:
            break;
    }
}

// Every strip lies inside the file and the two arrays pair up.
bool StripsAreSound(const TiffInfo& info, std::span<const uint8_t> file) {
    if (info.stripOffsets.empty() || info.stripOffsets.size() != info.stripByteCounts.size()) {
        return false;
    }
    for (size_t i = 0; i < info.stripOffsets.size(); ++i) {
        if (uint64_t{info.stripOffsets[i]} + info.stripByteCounts[i] > file.size()) {
            return false;
        }
    }
    return true;
}

// Rows run on from one strip into the next; a strip's last partial row takes
// only the strip's own bytes, and rows that no strip fills stay cleared.
std::unique_ptr<Surface> ReadTiffStrips(const TiffInfo& info, std::span<const uint8_t> file) {
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    std::unique_ptr<Surface> surface(CreateMemorySurface(width, height, 24));
    if (surface == nullptr || !surface->valid) {
        return nullptr;
    }
    surface->Clear(0);
    auto* pixels = static_cast<uint8_t*>(surface->Lock(kLockWrite));
    if (pixels == nullptr) {
        return surface;
    }
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    int row = 0;
    for (size_t strip = 0; strip < info.stripOffsets.size() && row < height; ++strip) {
        std::span<const uint8_t> bytes = file.subspan(info.stripOffsets[strip]);
        bytes = bytes.first(info.stripByteCounts[strip] / kBytesPerPixel * kBytesPerPixel);
        for (; !bytes.empty() && row < height; ++row) {
            const size_t taken = std::min(rowBytes, bytes.size());
            uint8_t* line = pixels + static_cast<ptrdiff_t>(row) * surface->pitch;
            for (size_t i = 0; i < taken; i += kBytesPerPixel) {
                line[i] = bytes[i + 2];
                line[i + 1] = bytes[i + 1];
                line[i + 2] = bytes[i];
            }
            bytes = bytes.subspan(taken);
        }
    }
    surface->Unlock();
    return surface;
}

bool HasEightBitSamples(const TiffInfo& info) {
    return !info.bitsPerSample.empty() &&
           std::all_of(info.bitsPerSample.begin(), info.bitsPerSample.end(),
                       [](uint32_t bits) { return bits == kBitsPerSampleRead; });
}

// Why the picture the directory describes is not one this reader makes
// (uncompressed, three 8-bit samples side by side, strips inside the file),
// or null when it is.
const char* RefusalOf(const TiffInfo& info, std::span<const uint8_t> file) {
    if (info.damaged) {
        return "an array of its directory leaves the file";
    }
    if (!IsSanePictureSize(info.width, info.height)) {
        return "it is empty or larger than any picture";
    }
    if (info.compression != kUncompressed) {
        return "it is compressed";
    }
    if (info.samplesPerPixel != kSamples || !HasEightBitSamples(info)) {
        return "it does not have three samples of 8 bits";
    }
    if (info.planarConfiguration != kChunky) {
        return "its samples lie in separate planes";
    }
    if (!StripsAreSound(info, file)) {
        return "its strips are missing or leave the file";
    }
    return nullptr;
}

// Reads the first directory into info; why the file has none that can be
// read, or null.
const char* ReadDirectory(std::span<const uint8_t> file, TiffInfo& info) {
    ByteReader reader(file);
    std::span<const uint8_t> order = reader.Bytes(2);
    if (!reader.Ok() || order[0] != 'I' || order[1] != 'I' || reader.U16() != kTiffMagic) {
        return "it is not a little-endian TIFF file";
    }
    reader.Seek(reader.U32());
    const uint16_t entryCount = reader.U16();
    if (!reader.Ok() || reader.Remaining() < entryCount * kEntrySize) {
        return "its directory leaves the file";
    }
    for (uint16_t i = 0; i < entryCount; ++i) {
        TiffEntry entry;
        entry.tag = reader.U16();
        entry.type = reader.U16();
        entry.count = reader.U32();
        entry.value = reader.U32();
        ReadTiffTag(entry, info, file);
    }
    return nullptr;
}

}  // namespace

Surface* ReadTiff(std::span<const uint8_t> file, std::string_view name) {
    TiffInfo info;
    const char* refusal = ReadDirectory(file, info);
    if (refusal == nullptr) {
        refusal = RefusalOf(info, file);
    }
    if (refusal != nullptr) {
        os::DebugLog("%.*s: no picture: %s", static_cast<int>(name.size()), name.data(), refusal);
        return nullptr;
    }
    return ReadTiffStrips(info, file).release();
}

Surface* LoadTiffFile(std::string_view path) {
    std::optional<std::vector<uint8_t>> file = ReadGameFileBytes(path);
    return file ? ReadTiff(*file, path) : nullptr;
}

}  // namespace velquin
