#include "tools/map/tiled_map.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace velquin::tools {
namespace {

using nlohmann::json;

// Tiled keeps its flip flags in the top bits of a tile id.
constexpr uint32_t kGidMask = 0x1fffffff;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) {
    throw SourceError(what);
}

const json* FindProperty(const json& element, const std::string& name) {
    const auto properties = element.find("properties");
    if (properties == element.end()) {
        return nullptr;
    }
    for (const json& property : *properties) {
        if (property.at("name") == name) {
            return &property.at("value");
        }
    }
    return nullptr;
}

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

std::string StringProperty(const json& element, const std::string& name) {
    const json* value = FindProperty(element, name);
    return value != nullptr ? value->get<std::string>() : std::string();
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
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
    int32_t image = -1;
    int32_t value = 0;
};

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
            for (uint32_t id = 0; id < count; ++id) {
                meanings_[first + id] = TileMeaning{-1, static_cast<int32_t>(id)};
            }
            if (values) {
                continue;
            }
            for (const json& tile : tileset.value("tiles", json::array())) {
                const uint32_t id = tile.at("id").get<uint32_t>();
                meanings_[first + id].image = static_cast<int32_t>(images.size());
                images.push_back(ImageOf(tile));
            }
        }
    }

    TileMeaning Meaning(uint32_t gid) const {
        gid &= kGidMask;
        if (gid == 0) {
            return {};
        }
        const auto found = meanings_.find(gid);
        if (found == meanings_.end()) {
            Fail("tile id " + std::to_string(gid) + " is in no tileset");
        }
        return found->second;
    }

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

template <typename Cell>
std::vector<Cell> GridOf(const json* tileLayer, size_t cells, Cell empty,
                         Cell (*cellOf)(const TileMeaning&), const Tilesets& tilesets) {
    std::vector<Cell> grid(cells, empty);
    if (tileLayer == nullptr) {
        return grid;
    }
    if (tileLayer->value("encoding", "csv") != "csv") {
        Fail("layer " + tileLayer->at("name").get<std::string>() + ": save layer data as CSV");
    }
    const json& data = tileLayer->at("data");
    if (data.size() != cells) {
        Fail("layer " + tileLayer->at("name").get<std::string>() + ": wrong cell count");
    }
    for (size_t i = 0; i < cells; ++i) {
        grid[i] = cellOf(tilesets.Meaning(data[i].get<uint32_t>()));
    }
    return grid;
}

int16_t ImageCell(const TileMeaning& meaning) {
    return static_cast<int16_t>(meaning.image);
}
uint8_t ValueCell(const TileMeaning& meaning) {
    return static_cast<uint8_t>(meaning.value);
}

MapProperty PropertyOf(const json& property) {
    MapProperty result;
    result.name = property.at("name").get<std::string>();
    const std::string type = property.value("type", "string");
    const json& value = property.at("value");
    if (type == "string" || type == "file") {
        result.type = kMapPropertyString;
        result.text = value.get<std::string>();
    } else if (type == "int" || type == "bool") {
        result.type = kMapPropertyInteger;
        result.value = IntOf(value);
    } else {
        Fail("property " + result.name + ": type " + type + " has no map form");
    }
    return result;
}

void AddObjects(const json& group, const Tilesets& tilesets,
                const std::vector<MapImageRecord>& images, MapLayer& layer) {
    for (const json& object : group.value("objects", json::array())) {
        const int32_t x = static_cast<int32_t>(std::lround(object.at("x").get<double>()));
        const int32_t y = static_cast<int32_t>(std::lround(object.at("y").get<double>()));
        if (object.contains("gid")) {
            // Tile objects stand on their bottom-left corner.
            MapPictureEntry picture;
            picture.name = tilesets.ImageName(object.at("gid").get<uint32_t>(), images);
            picture.x = x;
            picture.y = y - static_cast<int32_t>(std::lround(object.value("height", 0.0)));
            picture.drawKind = IntProperty(object, "drawkind", 1);
            picture.ySortOffset = IntProperty(object, "ysort", 0);
            layer.pictures.push_back(picture);
            continue;
        }
        MapObjectEntry entry;
        // Tiled 1.9 renamed an object's type to its class.
        entry.createName = object.value("type", "");
        if (entry.createName.empty()) {
            entry.createName = object.value("class", "");
        }
        entry.instanceName = object.value("name", "");
        if (entry.createName.empty()) {
            Fail("object " + entry.instanceName + " has no type naming its Create export");
        }
        for (const json& property : object.value("properties", json::array())) {
            entry.properties.push_back(PropertyOf(property));
        }
        layer.objects.push_back(entry);
    }
}

MapLayer LayerOf(const json& group, const MapFile& map, const Tilesets& tilesets) {
    if (group.at("type") != "group") {
        Fail("top-level layer " + group.at("name").get<std::string>() +
             " must be a group of tiles, shapes, attributes and objects");
    }
    MapLayer layer;
    layer.name = group.at("name").get<std::string>();
    layer.width = map.width;
    layer.height = map.height;
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    const json* tiles = FindChild(group, "tiles");
    layer.tiles = GridOf<int16_t>(tiles, cells, -1, ImageCell, tilesets);
    layer.shapes = GridOf<uint8_t>(FindChild(group, "shapes"), cells, 0, ValueCell, tilesets);
    layer.attributes =
        GridOf<uint8_t>(FindChild(group, "attributes"), cells, 0, ValueCell, tilesets);
    layer.parallaxX = group.value("parallaxx", 1.0f);
    layer.parallaxY = group.value("parallaxy", 1.0f);
    layer.clamp = IntProperty(group, "clamp", 0);
    layer.raise = IntProperty(group, "raise", 0);
    if (const json* objects = FindChild(group, "objects")) {
        AddObjects(*objects, tilesets, map.images, layer);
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

MapFile Convert(const json& source) {
    if (source.at("tilewidth") != 16 || source.at("tileheight") != 16) {
        Fail("tiles must be 16 by 16 pixels");
    }
    MapFile map;
    map.width = source.at("width").get<int32_t>();
    map.height = source.at("height").get<int32_t>();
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
    const Tilesets tilesets(source, map.images);
    for (const json& group : source.at("layers")) {
        map.layers.push_back(LayerOf(group, map, tilesets));
    }
    return map;
}

}  // namespace

std::optional<MapFile> ConvertTiledMap(const json& source, std::string& error) {
    try {
        return Convert(source);
    } catch (const SourceError& failure) {
        error = failure.what();
    } catch (const json::exception& failure) {
        error = std::string("malformed source: ") + failure.what();
    }
    return std::nullopt;
}

}  // namespace velquin::tools
