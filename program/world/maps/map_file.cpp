/*
 * Parses the bytes of a map file into a MapFile, front to back. ReadMapFile hands a ByteReader to
 * ReadWholeMap, which checks magic and version, reads the header block through a reader of its
 * own, and then takes the image records and the layers from the main reader. Failure travels as
 * the reader's refused state: helpers return false on it, chains of && stop there, and the refused
 * offset ends up in the MapFileRefusal. The order of the reads is the file's layout, so none of
 * them can be moved or left out.
 */
#include "program/world/maps/map_file.h"

#include <algorithm>
#include <cstring>

#include "os/files/game_files.h"
#include "program/core/file_bytes.h"

namespace velquin {
namespace {

// The fewest bytes each record can take, to bound a count by the bytes left.
constexpr size_t kMinStringBytes = 4;
constexpr size_t kMinImageRecordBytes = 8;
// Name length, two parallax floats, clamp, raise, skipped length, picture count and object count:
// eight 4-byte words. The grids are added by ReadLayers, which knows the map's size.
constexpr size_t kMinLayerRecordBytes = 32;
// Record length and name length (8), five words (20) and the 16 stored bytes.
constexpr size_t kMinPictureRecordBytes = 44;
// Record length, two name lengths, the 16 unread bytes and the property count.
constexpr size_t kMinObjectRecordBytes = 32;
// A name length and a type; a property of an unknown type has nothing more.
constexpr size_t kMinPropertyBytes = 8;

constexpr size_t kCountBytes = 4;

// A count read just now that the bytes left could hold, at `minBytes` per
// element; a larger one is refused at the count's own offset.
bool CountFits(ByteReader& reader, uint32_t count, size_t minBytes) {
    // Dividing the bytes left avoids the overflow that count * minBytes could bring. With 10 bytes
    // left and 4 per element, a count of 2 passes and 3 is refused.
    return reader.Ok() && (count <= reader.Remaining() / minBytes ||
                           reader.Refuse(reader.Position() - kCountBytes));
}

bool ReadString(ByteReader& reader, std::string& text) {
    const uint32_t length = reader.U32();
    // A length of exactly 65536 is still accepted.
    if (length > kMaxMapStringBytes) {
        return reader.Refuse(reader.Position() - kCountBytes);
    }
    std::span<const uint8_t> bytes = reader.Bytes(length);
    // Copied by length, so zero bytes inside the text are kept.
    text.assign(bytes.begin(), bytes.end());
    return reader.Ok();
}

template <size_t N>
bool ReadArray(ByteReader& reader, std::array<uint8_t, N>& into) {
    std::span<const uint8_t> bytes = reader.Bytes(N);
    // Tested before the copy, so a short read leaves the target as it was.
    if (!reader.Ok()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), into.begin());
    return true;
}

void ReadRest(ByteReader& reader, std::vector<uint8_t>& into) {
    // Takes everything up to the reader's end, so it belongs on a reader that covers a single
    // block, not on the one for the whole file.
    std::span<const uint8_t> bytes = reader.Bytes(reader.Remaining());
    into.assign(bytes.begin(), bytes.end());
}

int32_t I32(ByteReader& reader) {
    return static_cast<int32_t>(reader.U32());
}

bool ReadHeader(ByteReader& reader, MapFile& map) {
    for (MapHeaderValue& value : map.headerValues) {
        if (!ReadString(reader, value.name) || !ReadArray(reader, value.value)) {
            return false;
        }
    }
    if (!ReadString(reader, map.conversation) || !ReadString(reader, map.midi)) {
        return false;
    }
    map.cdTrack = I32(reader);
    if (!ReadString(reader, map.artSet)) {
        return false;
    }
    const uint32_t pluginCount = reader.U32();
    if (!CountFits(reader, pluginCount, kMinStringBytes)) {
        return false;
    }
    map.plugins.resize(pluginCount);
    for (std::string& plugin : map.plugins) {
        if (!ReadString(reader, plugin)) {
            return false;
        }
    }
    // The header reader ends with the header block, so the tail cannot reach into the image
    // records.
    ReadRest(reader, map.headerTail);
    return reader.Ok();
}

bool ReadImageRecord(ByteReader& reader, MapImageRecord& image) {
    if (!ReadString(reader, image.name)) {
        return false;
    }
    // A reader over just the declared length keeps the fields and the tail inside this record and
    // leaves the main reader at the next one.
    ByteReader record(reader.Bytes(reader.U32()));
    if (!reader.Ok()) {
        return false;
    }
    image.fields = MapImageFields::kNone;
    if (record.Remaining() >= 12) {
        image.fields = MapImageFields::kDrawing;
        image.blitType = I32(record);
        image.value1 = I32(record);
        image.value2 = I32(record);
    }
    // The length decides which fields exist. 8 bytes give kNone and an 8-byte tail, 14 give
    // kDrawing and a 2-byte tail, 16 give kDrawingAndMaterial and no tail.
    if (image.fields == MapImageFields::kDrawing && record.Remaining() >= 4) {
        image.fields = MapImageFields::kDrawingAndMaterial;
        image.material = I32(record);
    }
    ReadRest(record, image.tail);
    return true;
}

bool ReadPicture(ByteReader& reader, MapPictureEntry& picture) {
    reader.U32();  // the record length; records are read field by field
    if (!ReadString(reader, picture.name)) {
        return false;
    }
    picture.x = I32(reader);
    picture.y = I32(reader);
    picture.drawKind = I32(reader);
    picture.ySortOffset = I32(reader);
    picture.flag = reader.U32() != 0;
    // The check inside ReadArray also answers for the words read above, which are not tested one
    // by one.
    return ReadArray(reader, picture.stored);
}

bool ReadProperty(ByteReader& reader, MapProperty& property) {
    if (!ReadString(reader, property.name)) {
        return false;
    }
    property.type = I32(reader);
    switch (property.type) {
        case kMapPropertyInteger:
        case kMapPropertyRaw:
            property.value = I32(reader);
            return reader.Ok();
        case kMapPropertyString:
            return ReadString(reader, property.text);
        default:
            // An unknown type is kept with its name but has no value bytes, so the next property
            // starts right after the type word.
            return reader.Ok();
    }
}

bool ReadObject(ByteReader& reader, MapObjectEntry& object) {
    reader.U32();  // the record length; records are read field by field
    if (!ReadString(reader, object.createName) || !ReadString(reader, object.instanceName) ||
        !ReadArray(reader, object.unread)) {
        return false;
    }
    const uint32_t count = reader.U32();
    if (!CountFits(reader, count, kMinPropertyBytes)) {
        return false;
    }
    object.properties.resize(count);
    // Stops at the first property that fails.
    return std::all_of(object.properties.begin(), object.properties.end(),
                       [&](MapProperty& property) { return ReadProperty(reader, property); });
}

// Reads a grid of little-endian cells, whatever the byte order of the machine. For int16_t the
// inner loop takes byte 1, then byte 0: the bytes 34 12 give 0x1234, and FF FF gives 65535, which
// the cast turns into -1, the empty cell.
template <typename T>
bool ReadGrid(ByteReader& reader, size_t cells, std::vector<T>& grid) {
    std::span<const uint8_t> bytes = reader.Bytes(uint64_t{cells} * sizeof(T));
    if (!reader.Ok()) {
        return false;
    }
    grid.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        uint32_t value = 0;
        for (size_t b = sizeof(T); b-- > 0;) {
            value = value << 8 | bytes[i * sizeof(T) + b];
        }
        grid[i] = static_cast<T>(value);
    }
    return true;
}

// Reads a count and then that many records. `minBytes` must not exceed the smallest valid record,
// or good files would be refused; it also bounds the resize by the bytes left.
template <typename Entry, typename ReadEntry>
bool ReadEntries(ByteReader& reader, size_t minBytes, std::vector<Entry>& entries,
                 ReadEntry readEntry) {
    const uint32_t count = reader.U32();
    if (!CountFits(reader, count, minBytes)) {
        return false;
    }
    entries.resize(count);
    return std::all_of(entries.begin(), entries.end(),
                       [&](Entry& entry) { return readEntry(reader, entry); });
}

bool ReadLayer(ByteReader& reader, int32_t width, int32_t height, MapLayer& layer) {
    // Both sides have passed IsSaneMapSize, so neither cast nor product can overflow.
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    layer.width = width;
    layer.height = height;
    if (!ReadString(reader, layer.name) || !ReadGrid(reader, cells, layer.tiles) ||
        !ReadGrid(reader, cells, layer.shapes) || !ReadGrid(reader, cells, layer.attributes)) {
        return false;
    }
    layer.parallaxX = reader.F32();
    layer.parallaxY = reader.F32();
    layer.clamp = I32(reader);
    layer.raise = I32(reader);
    std::span<const uint8_t> skipped = reader.Bytes(reader.U32());
    layer.skipped.assign(skipped.begin(), skipped.end());
    return reader.Ok() &&
           ReadEntries(reader, kMinPictureRecordBytes, layer.pictures, ReadPicture) &&
           ReadEntries(reader, kMinObjectRecordBytes, layer.objects, ReadObject);
}

// The product is taken in 64 bits. 4096 by 1024 is exactly 1 << 22 cells and passes; 4096 by 1025
// does not. A side of 0 passes and gives empty grids.
bool IsSaneMapSize(uint32_t width, uint32_t height) {
    return width <= kMaxMapSide && height <= kMaxMapSide &&
           int64_t{width} * int64_t{height} <= kMaxMapCells;
}

bool ReadLayers(ByteReader& reader, MapFile& map) {
    const uint32_t width = reader.U32();
    const uint32_t height = reader.U32();
    const uint32_t count = reader.U32();
    if (!reader.Ok() || !IsSaneMapSize(width, height)) {
        return reader.Refuse(reader.Position() - 3 * kCountBytes);
    }
    map.width = static_cast<int32_t>(width);
    map.height = static_cast<int32_t>(height);
    // A cell takes 4 bytes over the three grids: 2 for the tile, 1 for the shape, 1 for the
    // attribute. A 100 by 50 map needs at least 32 + 20000 bytes per layer.
    const size_t layerBytes = kMinLayerRecordBytes + size_t{width} * height * 4;
    if (!CountFits(reader, count, layerBytes)) {
        return false;
    }
    // Sized first so that it can be filled from the back: of three records the first goes to
    // layers[2] and the last to layers[0].
    map.layers.resize(count);
    // The file holds the top layer first.
    return std::all_of(map.layers.rbegin(), map.layers.rend(), [&](MapLayer& layer) {
        return ReadLayer(reader, map.width, map.height, layer);
    });
}

bool HasPlainNames(const MapFile& map) {
    return IsPlainMapName(map.conversation) && IsPlainMapName(map.midi) &&
           IsPlainMapName(map.artSet) &&
           std::all_of(map.plugins.begin(), map.plugins.end(), IsPlainMapName);
}

}  // namespace

bool IsPlainMapName(const std::string& name) {
    return name.empty() || os::IsPlainName(name);
}

namespace {

// Why the reading stopped, with the reader refused at that byte; null when
// the whole map was read.
const char* ReadWholeMap(ByteReader& reader, MapFile& map) {
    // Ten bytes: the nine letters and the terminating zero, which is compared too.
    std::span<const uint8_t> magic = reader.Bytes(sizeof kMapMagic);
    if (!reader.Ok() || std::memcmp(magic.data(), kMapMagic, sizeof kMapMagic) != 0) {
        reader.Refuse(0);
        return "not a map file";
    }
    const uint32_t version = reader.U32();
    // A version word cut off by the end of the file is not called a wrong version; it falls
    // through to "damaged" below.
    if (reader.Ok() && version != kMapVersion) {
        reader.Refuse(sizeof kMapMagic);
        return "not version 3";
    }
    // The header block has its own reader; a refusal inside it is passed on
    // at the file's offset.
    ByteReader header(reader.Bytes(reader.U32()));
    // The main reader already stands behind the block, so going back by the block's size gives its
    // offset. A full block starts at 10 + 4 + 4 = 18, and a failure at its byte 6 is reported as
    // 24.
    const size_t start = reader.Position() - header.Remaining();
    if (!reader.Ok()) {
        return "damaged";
    }
    if (!ReadHeader(header, map)) {
        reader.Refuse(start + header.FailedAt());
        return "damaged";
    }
    if (!HasPlainNames(map)) {
        // Reported at the start of the header block, not at the name itself.
        reader.Refuse(start);
        return "refused name, a header name is not a plain file name";
    }
    if (!ReadEntries(reader, kMinImageRecordBytes, map.images, ReadImageRecord) ||
        !ReadLayers(reader, map)) {
        return "damaged";
    }
    return nullptr;
}

}  // namespace

std::optional<MapFile> ReadMapFile(std::span<const uint8_t> bytes, MapFileRefusal* refusal) {
    ByteReader reader(bytes);
    MapFile map;
    // The reasons are string literals, so the pointer stays valid in the caller's refusal. A map
    // read halfway is dropped with this function's local.
    if (const char* reason = ReadWholeMap(reader, map)) {
        if (refusal != nullptr) {
            *refusal = {reason, reader.FailedAt()};
        }
        return std::nullopt;
    }
    return map;
}

}  // namespace velquin
