// Map sources as Tiled JSON maps (orthogonal, 16 by 16 tiles, CSV layer data)
// turned into map files.
//
// - Map properties: "conversation", "music" (the MIDI file), "cdtrack" (int),
//   "artset", "plugins" (plug-in file names separated by commas).
// - Tilesets list their tiles one picture each ("image": the map image's name,
//   such as "grass.pcx" or "water.npx"; tile properties "blit" and "material").
//   Map images are numbered in tileset order, then tile order. A tileset with
//   the property "values" set holds no pictures: its tile ids are the values
//   painted into shape and attribute layers.
// - Each group layer, bottom first, is one map layer: its "parallaxx" and
//   "parallaxy", the properties "clamp" and "raise" (bool or int), and the
//   children "tiles", "shapes" and "attributes" (tile layers; missing grids are
//   empty or 0) and "objects" (an object group). Objects with a tile are map
//   pictures (property "drawkind", "ysort"); the others are object entries: the
//   object's type (its class) names the Create export, its name is the
//   instance name, and its properties become the entry's properties in order
//   (int and bool as integers, string and file as strings).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "program/world/maps/map_file.h"

namespace velquin::tools {

// The map, or nothing with `error` saying what is wrong with the source.
std::optional<MapFile> ConvertTiledMap(const nlohmann::json& source, std::string& error);

}  // namespace velquin::tools
