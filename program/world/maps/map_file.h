// The "TreluxMap" map file (version 3) as plain data: what the reader takes
// from the bytes and what the map writer puts back, so that every file the
// reader accepts writes back to the same bytes (record lengths of pictures and
// objects are recomputed, flags are written as 0 or 1, and bytes after the
// last layer are dropped).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquin {

inline constexpr char kMapMagic[10] = "TreluxMap";
inline constexpr uint32_t kMapVersion = 3;

// Bounds on what a map may hold: a grid's cells, a string's bytes.
inline constexpr int32_t kMaxMapSide = 4096;
inline constexpr int64_t kMaxMapCells = int64_t{1} << 22;
inline constexpr uint32_t kMaxMapStringBytes = 1u << 16;

// Property types of an object entry.
enum : int32_t {
    kMapPropertyInteger = 0,
    kMapPropertyRaw = 1,
    kMapPropertyString = 2,
};

struct MapProperty {
    std::string name;
    int32_t type = kMapPropertyInteger;
    // The integer or the 4-byte value (types 0 and 1).
    int32_t value = 0;
    // The string (type 2).
    std::string text;

    bool operator==(const MapProperty&) const = default;
};

struct MapPictureEntry {
    // Empty: no name.
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t drawKind = 0;
    int32_t ySortOffset = 0;
    bool flag = false;
    std::array<uint8_t, 16> stored{};

    bool operator==(const MapPictureEntry&) const = default;
};

struct MapObjectEntry {
    std::string createName;
    std::string instanceName;
    std::array<uint8_t, 16> unread{};
    std::vector<MapProperty> properties;

    bool operator==(const MapObjectEntry&) const = default;
};

struct MapLayer {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    // Row by row; an index into the map's images, -1 for an empty cell. All
    // three grids are empty on the extra top layer.
    std::vector<int16_t> tiles;
    std::vector<uint8_t> shapes;
    std::vector<uint8_t> attributes;
    float parallaxX = 1.0f;
    float parallaxY = 1.0f;
    int32_t clamp = 0;
    int32_t raise = 0;
    // The block the reader passes over.
    std::vector<uint8_t> skipped;
    std::vector<MapPictureEntry> pictures;
    std::vector<MapObjectEntry> objects;

    bool HasGrids() const { return !tiles.empty(); }
    bool operator==(const MapLayer&) const = default;
};

struct MapHeaderValue {
    std::string name;
    std::array<uint8_t, 8> value{};

    bool operator==(const MapHeaderValue&) const = default;
};

// How many bytes of an image record hold known fields: none, the blit type
// with two further values, or those and the material code.
enum class MapImageFields : uint8_t { kNone = 0, kDrawing = 12, kDrawingAndMaterial = 16 };

struct MapImageRecord {
    std::string name;
    MapImageFields fields = MapImageFields::kDrawingAndMaterial;
    // Fields a record does not hold read as blit type 0 and no material.
    int32_t blitType = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t material = -1;
    // Record bytes after the known fields.
    std::vector<uint8_t> tail;

    bool operator==(const MapImageRecord&) const = default;
};

struct MapFile {
    std::array<MapHeaderValue, 4> headerValues;
    std::string conversation;
    std::string midi;
    int32_t cdTrack = 0;
    std::string artSet;
    std::vector<std::string> plugins;
    // Header block bytes after the known fields.
    std::vector<uint8_t> headerTail;
    std::vector<MapImageRecord> images;
    int32_t width = 0;
    int32_t height = 0;
    // In drawing order: layers[0] is the file's last layer record.
    std::vector<MapLayer> layers;

    bool operator==(const MapFile&) const = default;
};

// Why a map file was refused, and the byte where reading stopped.
struct MapFileRefusal {
    const char* reason = "";
    size_t offset = 0;
};

// The map in `bytes`, or nothing when the magic or version is wrong, a count,
// length or size is out of bounds, a read passes the end, or a name that must
// be plain (art set, conversation, MIDI file, plug-ins) names a folder; then
// `refusal`, when given, says why and at which byte the reading stopped.
// Bytes after the last layer are ignored.
std::optional<MapFile> ReadMapFile(std::span<const uint8_t> bytes,
                                   MapFileRefusal* refusal = nullptr);

// True for a name the map may carry where a plain file name is meant: empty,
// or a plain name.
bool IsPlainMapName(const std::string& name);

}  // namespace velquin
