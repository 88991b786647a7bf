// The stand-in item kind: see item_kind_exports.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine_services.h"
#include "plugin_export.h"

namespace {

using velquin::GameObject;

// Each object owns one such block as its private data, allocated in Create and freed in Destroy.
// The name is cut to 31 characters and a closing zero.
struct ItemData {
    char name[32];
};
static_assert(sizeof(ItemData) == 32);

// Built on first use, so it is ready whichever export is called first. All objects of this kind
// write into the same string.
std::string& Log() {
    static std::string log;
    return log;
}

void Note(const std::string& line) {
    Log() += line + "\n";
}

const char* NameOf(GameObject* object) {
    return static_cast<ItemData*>(object->privateData)->name;
}

std::string ParamsLine(const velquin::CreateParam* params) {
    std::string line;
    for (size_t text = 0; text < 4; ++text) {
        line += std::string(velquin::ParamText(params, text)) + "|";
    }
    return line + std::to_string(velquin::ParamInt(params, 4)) + "|" +
           std::to_string(velquin::ParamInt(params, 5)) + "|" +
           std::to_string(velquin::ParamInt(params, 6));
}

}  // namespace

// The line is logged before the item acts, so whatever the removal triggers is logged after the
// "USE" that caused it. The removal is the last use of the object here, because the object may be
// gone once that call returns.
VELQUIN_EXPORT int32_t MessageInventoryItem(GameObject* object, const char* message, int32_t sender,
                                            velquin::MessageValue value) {
    Note(std::string(message) + " " + std::to_string(object->handle) + " " +
         std::to_string(sender) + " " + std::to_string(value));
    if (std::strcmp(message, "USE") == 0 && std::strcmp(NameOf(object), "Echo") == 0) {
        object->services->RemoveInventoryItem(static_cast<uint32_t>(value), "Echo", 100);
    }
    return 0;
}

// Gives back the four names Create added and the block it allocated. The services pointer is
// fetched once, and the data pointer is cleared so that nothing reads the freed block through the
// object.
VELQUIN_EXPORT void DestroyInventoryItem(GameObject* object) {
    Note("destroy " + std::to_string(object->handle));
    const velquin::EngineServices* services = object->services;
    services->ReleaseName(object->className);
    services->ReleaseName(object->instanceName);
    services->ReleaseName(object->destroyName);
    services->ReleaseName(object->messageName);
    std::free(object->privateData);
    object->privateData = nullptr;
}

VELQUIN_EXPORT void CreateInventoryItem(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices* services = object->services;
    Note("create " + std::to_string(object->handle) + " " + ParamsLine(params));
    object->className = services->AddName("Inventory Item");
    object->instanceName = services->AddName(velquin::ParamText(params, 0));
    object->destroy = reinterpret_cast<velquin::DestroyKindFunction>(
        services->FindPluginFunction("DestroyInventoryItem"));
    object->message = reinterpret_cast<velquin::MessageKindFunction>(
        services->FindPluginFunction("MessageInventoryItem"));
    object->destroyName = services->AddName("DestroyInventoryItem");
    object->messageName = services->AddName("MessageInventoryItem");
    auto* data = static_cast<ItemData*>(std::calloc(1, sizeof(ItemData)));
    std::snprintf(data->name, sizeof data->name, "%s", velquin::ParamText(params, 0));
    object->privateSize = sizeof(ItemData);
    object->privateData = data;
    // This has to stay the last step. By now the destroy function, the four names and the private
    // data are all set, so destruction finds everything it releases; neither the object nor its
    // data is used afterwards.
    if (std::strcmp(data->name, "Dud") == 0) {
        services->DestroyObject(object->handle);
    }
}

// The pointer leads into the live string, so a caller has to copy the text before another line is
// logged or the log is cleared.
VELQUIN_EXPORT const char* ItemProbeLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void ItemProbeClearLog() {
    Log().clear();
}
