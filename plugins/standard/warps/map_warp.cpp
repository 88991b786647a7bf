// The map warp: an invisible rectangle that sends whatever enters it to
// another map. It steps whatever map is shown and only tells what it finds:
// "HITWARP", then the facing to arrive with when it gives one. The player
// reads the destination from the warp's block. Its message handler,
// MessageGenericWarp, is the layer warp's (layer_warp.cpp): it answers none.
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/warp_data.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

// Flags 0 to 3, read unsigned, are a facing; any other value gives none.
constexpr uint32_t kLastFacing = msg::kDirLeft;

}  // namespace

// x, y, width, height, layer, dest_map, dest_x, dest_y, dest_layer, flags.
VELQUIN_EXPORT void CreateGenericWarp(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "GenericWarp", kWarpClass, kMapWarpInstance);
    MapWarpData* warp = AllocateBlock<MapWarpData>(object);
    if (warp == nullptr) {
        return;
    }
    warp->x = ParamInt(params, 0);
    warp->y = ParamInt(params, 1);
    warp->width = ParamInt(params, 2);
    warp->height = ParamInt(params, 3);
    warp->layer = ParamInt(params, 4);
    warp->destMap = NameParam(object, params, 5);
    warp->destX = ParamInt(params, 6);
    warp->destY = ParamInt(params, 7);
    warp->destLayer = ParamInt(params, 8);
    warp->flags = ParamInt(params, 9);
}

VELQUIN_EXPORT void CalcGenericWarp(GameObject* object) {
    const MapWarpData* warp = BlockOf<MapWarpData>(object);
    if (warp == nullptr) {
        return;
    }
    // Read before telling anyone: what passes may take the warp's map away.
    const EngineServices& services = Services(object);
    const auto self = static_cast<int32_t>(object->handle);
    const auto facing = static_cast<uint32_t>(warp->flags);
    const Rect area = RectOfSize(warp->x, warp->y, warp->width, warp->height);
    for (const uint32_t hit : ObjectsIn(object, area, warp->layer)) {
        services.SendObjectMessage(hit, msg::kHitWarp, self, 0);
        if (facing <= kLastFacing) {
            services.SendObjectMessage(hit, msg::kScriptSetDir, self, facing);
        }
    }
}

VELQUIN_EXPORT void DestroyGenericWarp(GameObject* object) {
    if (const MapWarpData* warp = BlockOf<MapWarpData>(object)) {
        const EngineServices& services = Services(object);
        services.ReleaseName(warp->destMap);
        if (warp->reservedImage != 0) {
            services.DeleteImage(warp->reservedImage);
        }
    }
    TearDownRecord(object);
}

}  // namespace velquin::standard
