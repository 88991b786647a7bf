// Tiled map sources for the converter's tests: the sample town, a small town,
// a small map whose objects keep their properties in a shuffled order, the
// standard plug-in's kinds, and ways to reach the parts of a source that tests
// damage.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/map/kinds_table.h"
#include "tools/map/tiled_map.h"

namespace velquin::testing {

using nlohmann::json;

inline std::string SourceText(const std::string& path) {
    std::ifstream in(std::string(VELQUIN_SOURCE_DIR) + "/" + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline json SampleSource() {
    return json::parse(SourceText("sample/maps/town.json"));
}

// A town of 24 by 16 tiles in two layers, with a tree picture and a chest; its
// tiles name their pictures by file name alone.
inline json SmallTown() {
    return json::parse(SourceText("tests/tools/map/small_town.json"));
}

// A small map whose objects keep their properties in neither declared nor
// name order.
inline json ShuffledSource() {
    return json::parse(SourceText("tests/tools/map/shuffled.json"));
}

// The kinds that the sample's maps place: the standard plug-in's and the
// sample town's people.
inline const tools::Kinds& SampleKinds() {
    static const tools::Kinds kinds = [] {
        tools::Kinds all;
        for (const char* table :
             {"plugins/standard/standard.kinds", "sample/plugins/townsfolk/townsfolk.kinds"}) {
            std::string error;
            std::optional<tools::Kinds> parsed = tools::ParseKindsTable(SourceText(table), error);
            EXPECT_TRUE(parsed) << table << ": " << error;
            all.insert(all.end(), parsed->begin(), parsed->end());
        }
        return all;
    }();
    return kinds;
}

inline MapFile Converted(const json& source) {
    std::string error;
    std::optional<MapFile> map = tools::ConvertTiledMap(source, SampleKinds(), error);
    EXPECT_TRUE(map) << error;
    return map.value_or(MapFile{});
}

// The first object of the source that `matches`, in any group.
inline json& FindObject(json& source, const std::function<bool(const json&)>& matches) {
    for (json& group : source["layers"]) {
        for (json& child : group["layers"]) {
            for (json& object : child["objects"]) {
                if (matches(object)) {
                    return object;
                }
            }
        }
    }
    ADD_FAILURE() << "no such object in the source";
    static json none;
    return none;
}

inline json& ObjectOfKind(json& source, const std::string& createName) {
    return FindObject(source, [&](const json& o) { return o.value("type", "") == createName; });
}

inline json& Chest(json& source) {
    return ObjectOfKind(source, "CreateChest");
}

inline json& TileObject(json& source) {
    return FindObject(source, [](const json& o) { return o.contains("gid"); });
}

inline json& ChestProperty(json& source, const std::string& name) {
    for (json& property : Chest(source)["properties"]) {
        if (property["name"] == name) {
            return property;
        }
    }
    ADD_FAILURE() << "the chest has no property " << name;
    static json none;
    return none;
}

// The tile layer `name` of the first group.
inline json& Grid(json& source, const std::string& name) {
    for (json& child : source["layers"][0]["layers"]) {
        if (child["name"] == name) {
            return child;
        }
    }
    ADD_FAILURE() << "no tile layer " << name;
    static json none;
    return none;
}

}  // namespace velquin::testing
