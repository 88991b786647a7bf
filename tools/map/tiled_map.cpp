/*
 * Turns a Tiled JSON map into a MapFile, or into an error message. Convert checks the map's form
 * and size, reads the map properties, builds Tilesets, then makes one MapLayer from each top-level
 * group. Tilesets fills the map's image list and remembers what each tile id means; the grids and
 * pictures of the layers look their ids up there, so it has to be built before any layer. Faults
 * found on the way are thrown and become the error text in ConvertTiledMap.
 */
#include "tools/map/tiled_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace velquin::tools {
namespace {

using nlohmann::json;

// Tiled keeps its flip and rotation flags in the top four bits of a tile id;
// the map file has no room for them.
constexpr uint32_t kGidFlipBits = 0xf0000000;

// A fault in the content of the source, told apart from the JSON library's own exceptions so that
// ConvertTiledMap can pass its message on unchanged.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers such as IntOf end on a call to it without returning a value.
[[noreturn]] void Fail(const std::string& what) {
    throw SourceError(what);
}

// The property record {"name", "type", "value"} of that name, or null.
const json* FindPropertyRecord(const json& element, const std::string& name) {
    const auto properties = element.find("properties");
    if (properties == element.end()) {
        return nullptr;
    }
    // The first record of the name wins; ParametersOf refuses repeated names on objects, other
    // callers do not look for them.
    for (const json& property : *properties) {
        if (property.at("name") == name) {
            return &property;
        }
    }
    return nullptr;
}

// The result points into the element, which must outlive it. A record without a "value" throws a
// JSON exception, which ends as a "malformed source" error.
const json* FindProperty(const json& element, const std::string& name) {
    const json* property = FindPropertyRecord(element, name);
    return property != nullptr ? &property->at("value") : nullptr;
}

// Booleans count as 1 or 0, and fractions are rounded, halves away from zero: 2.5 gives 3. Object
// parameters go through the stricter WholeNumberOf instead.
int32_t IntOf(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number()) {
        return static_cast<int32_t>(std::lround(value.get<double>()));
    }
    Fail("expected a number, got " + value.dump());
}

int32_t IntProperty(const json& element, const std::string& name, int32_t otherwise) {
    const json* value = FindProperty(element, name);
    return value != nullptr ? IntOf(*value) : otherwise;
}

// A missing property gives an empty string, while one whose value is not a string throws a JSON
// exception.
std::string StringProperty(const json& element, const std::string& name) {
    const json* value = FindProperty(element, name);
    return value != nullptr ? value->get<std::string>() : std::string();
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits at commas, trims spaces and drops empty items, so "a, ,b " gives "a" and "b".
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        // For an item of spaces alone the first erase already empties it; the search below then
        // finds nothing, and npos + 1 wraps to 0, which is still a valid position to erase from.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// What a tile id stands for: a map image, or a value of a shape or attribute grid.
struct TileMeaning {
    // An index into the map's image list, or -1 for a tile that has no map image.
    int32_t image = -1;
    int32_t value = 0;
};

// Maps Tiled's global tile ids to their meanings. A global id is the tileset's "firstgid" plus the
// tile's id within it, so tile 3 of a tileset starting at 17 is 20.
class Tilesets {
  public:
    Tilesets(const json& source, std::vector<MapImageRecord>& images) {
        for (const json& tileset : source.at("tilesets")) {
            if (tileset.contains("source")) {
                Fail("external tileset " + tileset.at("source").get<std::string>() +
                     ": embed it in the map");
            }
            const uint32_t first = tileset.at("firstgid").get<uint32_t>();
            const bool values = IntProperty(tileset, "values", 0) != 0;
            const uint32_t count = tileset.value("tilecount", 0u);
            // Each id below the tile count gets its own number as its value, in both sorts of
            // tileset, so a shape or attribute grid can read a value from any of them.
            for (uint32_t id = 0; id < count; ++id) {
                meanings_[first + id] = TileMeaning{-1, static_cast<int32_t>(id)};
            }
            if (values) {
                continue;
            }
            for (const json& tile : tileset.value("tiles", json::array())) {
                const uint32_t id = tile.at("id").get<uint32_t>();
                // The index is taken before the push, so it is that of the image about to be
                // added. Ids can lie past the tile count when a picture collection has gaps; such
                // a tile gets its entry here, with value 0.
                meanings_[first + id].image = static_cast<int32_t>(images.size());
                images.push_back(ImageOf(tile));
            }
        }
    }

    // Id 0 is Tiled's empty cell and gives the defaults, image -1 and value 0, which are also the
    // empty cells of the grids. An unknown id is an error rather than an empty cell.
    TileMeaning Meaning(uint32_t gid) const {
        if (gid == 0) {
            return {};
        }
        const auto found = meanings_.find(gid);
        if (found == meanings_.end()) {
            Fail("tile id " + std::to_string(gid) + " is in no tileset");
        }
        return found->second;
    }

    // The list must be the one the constructor filled, since the stored indexes refer to it. A
    // tile without a map image gives an empty name.
    std::string ImageName(uint32_t gid, const std::vector<MapImageRecord>& images) const {
        const TileMeaning meaning = Meaning(gid);
        return meaning.image >= 0 ? images[static_cast<size_t>(meaning.image)].name : "";
    }

  private:
    static MapImageRecord ImageOf(const json& tile) {
        MapImageRecord image;
        image.name = StringProperty(tile, "name");
        if (image.name.empty()) {
            image.name = FileNameOf(tile.at("image").get<std::string>());
        }
        image.blitType = IntProperty(tile, "blit", 0);
        image.material = IntProperty(tile, "material", -1);
        return image;
    }

    std::map<uint32_t, TileMeaning> meanings_;
};

// Looks at direct children only and returns the first of that name, or null when there is none;
// the pointer refers into the group.
const json* FindChild(const json& group, const std::string& name) {
    const auto children = group.find("layers");
    if (children == group.end()) {
        return nullptr;
    }
    for (const json& child : *children) {
        if (child.at("name") == name) {
            return &child;
        }
    }
    return nullptr;
}

// One tile layer of a group: its cells, and "group/layer" for messages.
struct TileLayerSource {
    // Null when the group has no such child, which GridOf takes as an empty grid.
    const json* layer;
    std::string label;
    int32_t width;
};

// Reads a layer's cells in row order, turning each tile id into a cell through cellOf. The result
// has exactly the given number of cells, as the map file requires, also when the layer is missing.
template <typename Cell>
std::vector<Cell> GridOf(const TileLayerSource& source, size_t cells, Cell empty,
                         Cell (*cellOf)(const TileMeaning&), const Tilesets& tilesets) {
    std::vector<Cell> grid(cells, empty);
    if (source.layer == nullptr) {
        return grid;
    }
    if (source.layer->value("encoding", "csv") != "csv") {
        Fail("layer " + source.label + ": save layer data as CSV");
    }
    const json& data = source.layer->at("data");
    if (data.size() != cells) {
        Fail("layer " + source.label + ": wrong cell count");
    }
    for (size_t i = 0; i < cells; ++i) {
        const uint32_t gid = data[i].get<uint32_t>();
        // The flags must be tested before the lookup, as they change the number: tile 5 flipped
        // horizontally is stored as 0x80000005, which would otherwise be reported as being in no
        // tileset.
        if ((gid & kGidFlipBits) != 0) {
            const size_t width = static_cast<size_t>(source.width);
            // Column and row count from 0: in a map 10 wide, cell 23 is column 3, row 2. The width
            // cannot be 0 here, because such a map has no cells to loop over.
            Fail("layer " + source.label + ": the tile at column " + std::to_string(i % width) +
                 ", row " + std::to_string(i / width) +
                 " is flipped or rotated; maps keep tiles as drawn");
        }
        grid[i] = cellOf(tilesets.Meaning(gid));
    }
    return grid;
}

int16_t ImageCell(const TileMeaning& meaning) {
    return static_cast<int16_t>(meaning.image);
}
uint8_t ValueCell(const TileMeaning& meaning) {
    return static_cast<uint8_t>(meaning.value);
}

// "object "old chest" (id 2)", the way messages name an object.
std::string ObjectLabel(const json& object) {
    const std::string name = object.value("name", "");
    const std::string quoted = name.empty() ? "" : "\"" + name + "\" ";
    return "object " + quoted + "(id " + std::to_string(object.value("id", 0)) + ")";
}

// The map type that a Tiled property type converts to, if it has one.
std::optional<int32_t> MapTypeOf(const std::string& tiledType) {
    if (tiledType == "int" || tiledType == "bool") {
        return kMapPropertyInteger;
    }
    if (tiledType == "string" || tiledType == "file") {
        return kMapPropertyString;
    }
    return std::nullopt;
}

// Accepts booleans and integers that fit 32 bits. Nothing is rounded: 3.0 is refused along with
// 3.5, because the JSON library holds both as floating point.
std::optional<int32_t> WholeNumberOf(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    // Unsigned values are compared as unsigned, since one above the 64-bit signed range would turn
    // negative when read as int64_t and could seem to fit.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= INT32_MAX
                          : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    if (!fits) {
        return std::nullopt;
    }
    return value.get<int32_t>();
}

// The source property as the kind's parameter wants it.
MapProperty ParameterOf(const json& property, const KindParameter& parameter,
                        const std::string& where) {
    const std::string what = where + ": parameter " + parameter.name;
    const std::string type = property.value("type", "string");
    // A property without a "type" counts as a string, Tiled's default. The type is compared first,
    // then the value itself is checked below, as the two can disagree in a source edited by hand.
    if (MapTypeOf(type) != parameter.type) {
        Fail(what + " is " + (parameter.type == kMapPropertyString ? "a text" : "an integer") +
             ", given a Tiled " + type);
    }
    const json& value = property.at("value");
    MapProperty result;
    result.name = parameter.name;
    result.type = parameter.type;
    if (parameter.type == kMapPropertyString) {
        if (!value.is_string()) {
            Fail(what + ": " + value.dump() + " is no text");
        }
        result.text = value.get<std::string>();
        return result;
    }
    const std::optional<int32_t> number = WholeNumberOf(value);
    if (!number) {
        Fail(what + ": " + value.dump() + " is no 32-bit whole number");
    }
    result.value = *number;
    return result;
}

// Returns a reference into the kinds, which must outlive its use. If several tables declare the
// same name, the first declaration is taken.
const KindDeclaration& KindNamed(const std::string& createName, const Kinds& kinds,
                                 const std::string& where) {
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const KindDeclaration& k) {
        return k.createName == createName;
    });
    if (kind == kinds.end()) {
        Fail(where + ": no kinds table declares its type " + createName);
    }
    return *kind;
}

// The object's properties in the order its kind declares them, whatever
// order the source keeps them in (Tiled sorts them by name).
std::vector<MapProperty> ParametersOf(const json& object, const KindDeclaration& kind,
                                      const std::string& where) {
    std::vector<MapProperty> parameters;
    // Walking the declaration rather than the source fixes the order: a kind declaring "speed",
    // "label" gives them in that order though Tiled saved "label" first.
    for (const KindParameter& parameter : kind.parameters) {
        const json* property = FindPropertyRecord(object, parameter.name);
        if (property == nullptr) {
            Fail(where + ": parameter " + parameter.name + " of " + kind.createName +
                 " is missing");
        }
        parameters.push_back(ParameterOf(*property, parameter, where));
    }
    // The first loop cannot notice surplus properties. Without this second pass a repeated name
    // would silently lose its later value, and a misspelt extra one would vanish from the map.
    std::set<std::string> given;
    for (const json& property : object.value("properties", json::array())) {
        const std::string name = property.at("name").get<std::string>();
        if (!given.insert(name).second) {
            Fail(where + ": property " + name + " is given twice");
        }
        const bool declared =
            std::any_of(kind.parameters.begin(), kind.parameters.end(),
                        [&](const KindParameter& parameter) { return parameter.name == name; });
        if (!declared) {
            Fail(where + ": property " + name + " is no parameter of " + kind.createName);
        }
    }
    return parameters;
}

MapObjectEntry EntryOf(const json& object, const Kinds& kinds, const std::string& where) {
    MapObjectEntry entry;
    // Tiled 1.9 renamed an object's type to its class.
    entry.createName = object.value("type", "");
    if (entry.createName.empty()) {
        entry.createName = object.value("class", "");
    }
    entry.instanceName = object.value("name", "");
    // Checked before the kind is looked up, so that an object without a type gets this message and
    // not one about an undeclared kind with an empty name.
    if (entry.createName.empty()) {
        Fail(where + " has no type naming its Create export");
    }
    entry.properties = ParametersOf(object, KindNamed(entry.createName, kinds, where), where);
    return entry;
}

// Tile objects stand on their bottom-left corner.
MapPictureEntry PictureOf(const json& object, const Tilesets& tilesets,
                          const std::vector<MapImageRecord>& images, const std::string& where) {
    const uint32_t gid = object.at("gid").get<uint32_t>();
    if ((gid & kGidFlipBits) != 0) {
        Fail(where + " is a flipped tile; maps keep pictures as drawn");
    }
    MapPictureEntry picture;
    picture.name = tilesets.ImageName(gid, images);
    picture.x = static_cast<int32_t>(std::lround(object.at("x").get<double>()));
    // Subtracting the height gives the top edge: an object at y 64 that is 32 high is stored at y
    // 32.
    picture.y = static_cast<int32_t>(std::lround(object.at("y").get<double>())) -
                static_cast<int32_t>(std::lround(object.value("height", 0.0)));
    picture.drawKind = IntProperty(object, "drawkind", 1);
    picture.ySortOffset = IntProperty(object, "ysort", 0);
    return picture;
}

// A "gid" is what marks a tile object. Pictures and object entries go to separate lists, each
// keeping the source's order.
void AddObjects(const json& group, const Tilesets& tilesets,
                const std::vector<MapImageRecord>& images, const Kinds& kinds, MapLayer& layer) {
    for (const json& object : group.value("objects", json::array())) {
        const std::string where = ObjectLabel(object);
        if (object.value("rotation", 0.0) != 0.0) {
            Fail(where + " is rotated; maps keep objects upright");
        }
        if (object.contains("gid")) {
            layer.pictures.push_back(PictureOf(object, tilesets, images, where));
        } else {
            layer.objects.push_back(EntryOf(object, kinds, where));
        }
    }
}

MapLayer LayerOf(const json& group, const MapFile& map, const Tilesets& tilesets,
                 const Kinds& kinds) {
    // Loose tile or object layers at the top level are refused rather than skipped, so nothing
    // drawn there gets lost unnoticed.
    if (group.at("type") != "group") {
        Fail("top-level layer " + group.at("name").get<std::string>() +
             " must be a group of tiles, shapes, attributes and objects");
    }
    MapLayer layer;
    layer.name = group.at("name").get<std::string>();
    layer.width = map.width;
    layer.height = map.height;
    // Convert has already bounded the size, so neither factor is negative and the product stays
    // within kMaxMapCells.
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    const auto child = [&](const char* name) {
        return TileLayerSource{FindChild(group, name), layer.name + "/" + name, map.width};
    };
    // An empty tile cell is -1 because 0 is a valid image index; in the other two grids 0 itself
    // stands for nothing painted.
    layer.tiles = GridOf<int16_t>(child("tiles"), cells, -1, ImageCell, tilesets);
    layer.shapes = GridOf<uint8_t>(child("shapes"), cells, 0, ValueCell, tilesets);
    layer.attributes = GridOf<uint8_t>(child("attributes"), cells, 0, ValueCell, tilesets);
    layer.parallaxX = group.value("parallaxx", 1.0f);
    layer.parallaxY = group.value("parallaxy", 1.0f);
    layer.clamp = IntProperty(group, "clamp", 0);
    layer.raise = IntProperty(group, "raise", 0);
    if (const json* objects = FindChild(group, "objects")) {
        AddObjects(*objects, tilesets, map.images, kinds, layer);
    }
    return layer;
}

void CheckPlainNames(const MapFile& map) {
    for (const std::string* name : {&map.conversation, &map.midi, &map.artSet}) {
        if (!IsPlainMapName(*name)) {
            Fail("\"" + *name + "\" must be a plain file name");
        }
    }
    for (const std::string& plugin : map.plugins) {
        if (!IsPlainMapName(plugin)) {
            Fail("plug-in \"" + plugin + "\" must be a plain file name");
        }
    }
}

// Map forms that the map file cannot keep.
void CheckShape(const json& source) {
    const std::string orientation = source.value("orientation", "orthogonal");
    if (orientation != "orthogonal") {
        Fail(orientation + " map: maps are orthogonal");
    }
    if (source.value("infinite", false)) {
        Fail("infinite map: maps have a fixed size");
    }
    if (source.at("tilewidth") != 16 || source.at("tileheight") != 16) {
        Fail("tiles must be 16 by 16 pixels");
    }
}

MapFile Convert(const json& source, const Kinds& kinds) {
    CheckShape(source);
    MapFile map;
    map.width = source.at("width").get<int32_t>();
    map.height = source.at("height").get<int32_t>();
    // The product is computed in 64 bits so that it cannot overflow before it is compared. This
    // has to come before any layer is read, since GridOf allocates its cells from these sides.
    if (map.width < 0 || map.height < 0 || map.width > kMaxMapSide || map.height > kMaxMapSide ||
        int64_t{map.width} * map.height > kMaxMapCells) {
        Fail("map size out of range");
    }
    map.conversation = StringProperty(source, "conversation");
    map.midi = StringProperty(source, "music");
    map.cdTrack = IntProperty(source, "cdtrack", 0);
    map.artSet = StringProperty(source, "artset");
    map.plugins = SplitList(StringProperty(source, "plugins"));
    CheckPlainNames(map);
    // Fills map.images as it is built. The layers below need both the meanings and the finished
    // list to name their pictures.
    const Tilesets tilesets(source, map.images);
    for (const json& group : source.at("layers")) {
        map.layers.push_back(LayerOf(group, map, tilesets, kinds));
    }
    return map;
}

}  // namespace

// Both handlers are needed, since JSON exceptions do not derive from SourceError or runtime_error.
// Other exceptions, such as running out of memory, pass through to the caller. On success the
// error string is left untouched.
std::optional<MapFile> ConvertTiledMap(const json& source, const Kinds& kinds, std::string& error) {
    try {
        return Convert(source, kinds);
    } catch (const SourceError& failure) {
        error = failure.what();
    } catch (const json::exception& failure) {
        error = std::string("malformed source: ") + failure.what();
    }
    return std::nullopt;
}

}  // namespace velquin::tools
