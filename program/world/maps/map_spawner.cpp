#include "program/world/maps/map_spawner.h"

#include <algorithm>

#include "program/world/maps/map.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/plugin_registry.h"

namespace velquin {
namespace {

CreateParam PropertyParam(const MapProperty& property) {
    switch (property.type) {
        case kMapPropertyInteger:
        case kMapPropertyRaw:
            return IntParam(property.value);
        case kMapPropertyString:
            return TextParam(property.text.c_str());
        default:
            // Other types carry no value in the file.
            return 0;
    }
}

uint32_t DeclaredCount(const PluginRegistry& plugins, const char* createName) {
    const KindInfo* kind = plugins.FindKind(createName);
    return kind != nullptr ? kind->propertyCount : 0;
}

}  // namespace

std::vector<CreateParam> BuildCreateParams(const MapObjectEntry& entry, uint32_t declaredCount) {
    const size_t slots = std::max<size_t>({entry.properties.size(), declaredCount, 1});
    std::vector<CreateParam> params(slots, 0);
    std::ranges::transform(entry.properties, params.begin(), PropertyParam);
    return params;
}

void SpawnMapObjects(GameObjectTable& objects, const PluginRegistry& plugins, const Map& map,
                     uint32_t handle) {
    for (int layer = 0; layer < map.LayerCount(); ++layer) {
        for (const MapObjectEntry& entry : map.Layer(layer).objects) {
            const char* createName = entry.createName.c_str();
            const std::vector<CreateParam> params =
                BuildCreateParams(entry, DeclaredCount(plugins, createName));
            objects.Create(createName, params.data(), handle);
        }
    }
}

}  // namespace velquin
