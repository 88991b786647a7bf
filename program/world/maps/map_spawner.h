// The objects that a map's entries describe: each entry's properties become
// the CreateParams of its kind's Create export.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/include/create_params.h"

namespace velquin {

class GameObjectTable;
class Map;
class PluginRegistry;
struct MapObjectEntry;

// One slot per stored property, in file order: the integer, the 4-byte value
// or the address of the string (owned by the map). Padded with zeros to the
// kind's declared property count, and never empty.
std::vector<CreateParam> BuildCreateParams(const MapObjectEntry& entry, uint32_t declaredCount);

// Creates the object of every entry of every layer, from layer 0 up in file
// order, on the map of that handle. An entry whose Create export no loaded
// plug-in has creates nothing.
void SpawnMapObjects(GameObjectTable& objects, const PluginRegistry& plugins, const Map& map,
                     uint32_t handle);

}  // namespace velquin
