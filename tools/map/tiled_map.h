// Map sources as Tiled JSON maps (Tiled 1.8 or later: orthogonal, fixed size,
// 16 by 16 tiles, CSV layer data, tilesets embedded) turned into map files.
//
// - Map properties: "conversation", "music" (the MIDI file), "cdtrack" (int),
//   "artset", "plugins" (plug-in file names separated by commas).
// - Tilesets list their tiles one picture each ("image": the picture, whose
//   file name is the map image's name unless the tile's string property "name"
//   gives it, such as "grass.pcx" or "water.npx"; tile properties "blit" and
//   "material"). Map images are numbered in tileset order, then tile order. A
//   tileset with the property "values" set holds no map images: its tile ids
//   are the values painted into shape and attribute layers, and its pictures
//   (sample/maps/values/value0.png to value15.png) only show the values.
// - Each group layer, bottom first, is one map layer: its "parallaxx" and
//   "parallaxy", the properties "clamp" and "raise" (bool or int), and the
//   children "tiles", "shapes" and "attributes" (tile layers; missing grids are
//   empty or 0) and "objects" (an object group).
// - Objects with a tile are map pictures (property "drawkind", "ysort"); the
//   others are object entries: the object's type (its class) names the Create
//   export, its name is the instance name. A kinds table (kinds_table.h) must
//   declare that kind, and the object must carry exactly its parameters, each
//   once, by name: they are written in the kind's declared order, whatever
//   order the source keeps (Tiled sorts properties by name when it saves).
//   Integer parameters take Tiled int or bool properties, text parameters
//   string or file properties.
// - Refused, since a map file cannot keep them: isometric, staggered and
//   hexagonal maps, infinite maps, flipped or rotated tiles in tile layers,
//   flipped tile objects and rotated objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "program/world/maps/map_file.h"
#include "tools/map/kinds_table.h"

namespace velquin::tools {

// The kinds that a map's objects may name, from every kinds table given.
using Kinds = std::vector<KindDeclaration>;

// The map, or nothing with `error` saying what is wrong with the source.
std::optional<MapFile> ConvertTiledMap(const nlohmann::json& source, const Kinds& kinds,
                                       std::string& error);

}  // namespace velquin::tools
