// The objects that a map's entries describe: each entry's properties become
// the CreateParams of its kind's Create export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/create_params.h"

namespace velquin {

class GameObjectTable;
class Map;
class PluginRegistry;
struct KindInfo;
struct MapObjectEntry;

// One slot per stored property, in file order: the integer, the 4-byte value
// or the address of the string (owned by the map). Padded with zeros to the
// kind's declared property count, and never empty.
std::vector<CreateParam> BuildCreateParams(const MapObjectEntry& entry, uint32_t declaredCount);

// Why the entry's properties do not fit the kind's declaration, or empty when
// they do: a text stored where the kind declares an integer, or a number
// where it declares a text. Properties the kind does not declare (those past
// its count, or any when `kind` is null) are not looked at; a property that
// holds no value stands for a missing one.
std::string DeclarationMismatch(const MapObjectEntry& entry, const KindInfo* kind);

// Creates the object of every entry of every layer, from layer 0 up in file
// order, on the map of that handle. An entry whose Create export no loaded
// plug-in has creates nothing; nor does an entry that does not fit its kind's
// declaration, which is told in one debug log line naming the map file
// (`mapName`), the entry and the reason.
void SpawnMapObjects(GameObjectTable& objects, const PluginRegistry& plugins, const Map& map,
                     const std::string& mapName, uint32_t handle);

}  // namespace velquin
