/*
 * Turns the object entries stored in a map's layers into live objects. SpawnMapObjects looks up an
 * entry's kind by its create name, lets DeclarationMismatch compare stored with declared property
 * types, and passes an entry that fits through BuildCreateParams to the object table. Text
 * parameters point into the map's own strings, so the map must stay in place while a kind reads
 * them.
 */
#include "program/world/maps/map_spawner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "os/system/debug_log.h"
#include "plugins/include/plugin_info.h"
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

// What a stored property holds, as a kind would read it: a number, a text, or
// nothing at all (a type that carries no value).
const char* StoredAs(int32_t mapType) {
    switch (mapType) {
        case kMapPropertyInteger:
        case kMapPropertyRaw:
            return "a number";
        case kMapPropertyString:
            return "a text";
        default:
            return nullptr;
    }
}

// The wording must match StoredAs word for word, because DeclarationMismatch compares the two
// texts. Null means there is nothing to compare.
const char* DeclaredAs(uint32_t kindType) {
    switch (kindType) {
        case kPropertyInteger:
            return "a number";
        case kPropertyText:
            return "a text";
        default:
            return nullptr;
    }
}

std::string DeclaredName(const KindInfo& kind, size_t index) {
    // Both the list of names and a single name in it may be null; a std::string must not be built
    // from a null pointer.
    const char* name = kind.propertyNames != nullptr ? kind.propertyNames[index] : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

std::vector<CreateParam> BuildCreateParams(const MapObjectEntry& entry, uint32_t declaredCount) {
    // Two stored properties and five declared give five slots, the last three 0. With none of
    // either there is still one slot, so data() points at a readable zero.
    const size_t slots = std::max<size_t>({entry.properties.size(), declaredCount, 1});
    std::vector<CreateParam> params(slots, 0);
    std::ranges::transform(entry.properties, params.begin(), PropertyParam);
    return params;
}

std::string DeclarationMismatch(const MapObjectEntry& entry, const KindInfo* kind) {
    if (kind == nullptr || kind->propertyTypes == nullptr) {
        return {};
    }
    // Stops at the shorter list, as propertyTypes has no entry for a property past the declared
    // count.
    const size_t checked = std::min<size_t>(entry.properties.size(), kind->propertyCount);
    for (size_t i = 0; i < checked; ++i) {
        const char* stored = StoredAs(entry.properties[i].type);
        const char* declared = DeclaredAs(kind->propertyTypes[i]);
        // Compares the characters, not the pointers. A stored string against a declared integer is
        // "a text" against "a number" and is reported, counting properties from 1.
        if (stored != nullptr && declared != nullptr && std::string_view(stored) != declared) {
            return "property " + std::to_string(i + 1) + " \"" + DeclaredName(*kind, i) + "\" is " +
                   stored + " where the kind declares " + declared;
        }
    }
    return {};
}

void SpawnMapObjects(GameObjectTable& objects, const PluginRegistry& plugins, const Map& map,
                     const std::string& mapName, uint32_t handle) {
    for (int layer = 0; layer < map.LayerCount(); ++layer) {
        const std::vector<MapObjectEntry>& entries = map.Layer(layer).objects;
        for (size_t index = 0; index < entries.size(); ++index) {
            const MapObjectEntry& entry = entries[index];
            const char* createName = entry.createName.c_str();
            const KindInfo* kind = plugins.FindKind(createName);
            const std::string mismatch = DeclarationMismatch(entry, kind);
            if (!mismatch.empty()) {
                os::DebugLog("%s: layer %d object %zu (%s \"%s\") is not made: %s", mapName.c_str(),
                             layer, index + 1, createName, entry.instanceName.c_str(),
                             mismatch.c_str());
                continue;
            }
            // An unknown kind still goes on to Create, which looks for the export itself and makes
            // nothing without it.
            const std::vector<CreateParam> params =
                BuildCreateParams(entry, kind != nullptr ? kind->propertyCount : 0);
            // The array lives only until the end of this turn of the loop, so a kind that needs
            // the values later must copy them during Create.
            objects.Create(createName, params.data(), handle);
        }
    }
}

}  // namespace velquin
