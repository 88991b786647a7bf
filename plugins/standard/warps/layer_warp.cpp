// The layer warp: an invisible rectangle that moves whatever stands in it to
// another layer of the same map, every step, after telling it the message the
// warp names, when it names one.
#include <cstdint>
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

struct LayerWarpBlock {
    int32_t layer;
    int32_t destLayer;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t message;  // name handle of the message sent first; 0 = none
};

}  // namespace

// XPos, YPos, Width, Height, Layer, DestLayer, Message.
VELQUIN_EXPORT void CreateLayerWarp(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "LayerWarp", "Warp", "LayerWarp");
    LayerWarpBlock* warp = AllocateBlock<LayerWarpBlock>(object);
    if (warp == nullptr) {
        return;
    }
    warp->x = ParamInt(params, 0);
    warp->y = ParamInt(params, 1);
    warp->width = ParamInt(params, 2);
    warp->height = ParamInt(params, 3);
    warp->layer = ParamInt(params, 4);
    warp->destLayer = ParamInt(params, 5);
    warp->message = NameParam(object, params, 6);
}

VELQUIN_EXPORT void CalcLayerWarp(GameObject* object) {
    const LayerWarpBlock* warp = BlockOf<LayerWarpBlock>(object);
    if (warp == nullptr) {
        return;
    }
    // Copied before telling anyone: the warp may be gone after the first.
    const EngineServices& services = Services(object);
    const auto self = static_cast<int32_t>(object->handle);
    const char* named = services.GetName(warp->message);
    const std::string message = named != nullptr ? named : "";
    const int32_t destLayer = warp->destLayer;
    const Rect area = RectOfSize(warp->x, warp->y, warp->width, warp->height);
    for (const uint32_t hit : ObjectsIn(object, area, warp->layer)) {
        if (!message.empty()) {
            services.SendObjectMessage(hit, message.c_str(), self, 0);
        }
        services.SendObjectMessage(hit, msg::kSetLayer, self, destLayer);
    }
}

VELQUIN_EXPORT void DestroyLayerWarp(GameObject* object) {
    if (const LayerWarpBlock* warp = BlockOf<LayerWarpBlock>(object)) {
        Services(object).ReleaseName(warp->message);
    }
    TearDownRecord(object);
}

// Both warps answer no message: the map warp's handler is this one too.
VELQUIN_EXPORT int32_t MessageLayerWarp(GameObject* /*object*/, const char* /*message*/,
                                        int32_t /*sender*/, MessageValue /*value*/) {
    return msg::kNotHandled;
}
VELQUIN_EXPORT int32_t MessageGenericWarp(GameObject* object, const char* message, int32_t sender,
                                          MessageValue value)
    __attribute__((alias("MessageLayerWarp")));

}  // namespace velquin::standard
