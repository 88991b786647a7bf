#include "plugins/inventory/item_kind.h"

#include <cstdlib>
#include <cstring>

#include "plugins/include/engine_services.h"
#include "plugins/include/item_data.h"
#include "plugins/include/messages.h"
#include "plugins/inventory/kind_binding.h"

namespace velquin::inventory {
namespace {

// A missing params array or text (a spawner pads with zeros) reads as empty.
const char* TextAt(const CreateParam* params, size_t index) {
    const char* text = params != nullptr ? ParamText(params, index) : nullptr;
    return text != nullptr ? text : "";
}

int32_t NumberAt(const CreateParam* params, size_t index) {
    return params != nullptr ? ParamInt(params, index) : 0;
}

// The kind's own exports are never an item's create or use function: named
// by a damaged record, they would call the kind back into itself.
bool IsKindExport(const char* name) {
    return std::strcmp(name, kInventoryItemKind) == 0 || std::strcmp(name, kDestroyExport) == 0 ||
           std::strcmp(name, kMessageExport) == 0;
}

// The item function that some loaded plug-in exports under that name.
void* FindItemFunction(const EngineServices& services, const char* name) {
    if (name == nullptr || *name == '\0' || IsKindExport(name)) {
        return nullptr;
    }
    return services.FindPluginFunction(name);
}

void Release(const EngineServices& services, uint32_t& name) {
    services.ReleaseName(name);
    name = 0;
}

}  // namespace

// A saved game may bring a block of any size.
ItemData* ItemDataOf(const GameObject* object) {
    return object->privateData != nullptr && object->privateSize >= sizeof(ItemData)
               ? static_cast<ItemData*>(object->privateData)
               : nullptr;
}

void CreateItem(GameObject* object, const CreateParam* params) {
    const EngineServices& services = *object->services;
    auto* data = static_cast<ItemData*>(std::calloc(1, sizeof(ItemData)));
    if (data == nullptr) {
        return;
    }
    object->calc = nullptr;
    object->calcName = 0;
    BindHandler(object, object->destroy, object->destroyName, kDestroyExport);
    BindHandler(object, object->message, object->messageName, kMessageExport);
    object->className = services.AddName(kInventoryItemClass);
    object->instanceName = services.AddName(TextAt(params, item_param::kName));

    const char* library = TextAt(params, item_param::kLibrary);
    data->type = NumberAt(params, item_param::kType);
    data->subtype = NumberAt(params, item_param::kSubtype);
    data->price = NumberAt(params, item_param::kPrice);
    data->useFunction = services.AddName(TextAt(params, item_param::kUseFunction));
    data->library = services.AddName(library);
    object->privateData = data;
    object->privateSize = sizeof(ItemData);

    // One use of the item's library for the object's life, given back when it
    // goes. A library that does not load is no fault (its functions may live
    // in another one), but it holds no use: the object keeps no library, so
    // that its end gives back none of another holder's uses.
    if (!services.LoadPlugin(library)) {
        Release(services, data->library);
    }
    if (auto create = reinterpret_cast<ItemCreateFunction>(
            FindItemFunction(services, TextAt(params, item_param::kCreateFunction)))) {
        create(object);
    }
}

void DestroyItem(GameObject* object) {
    const EngineServices& services = *object->services;
    if (ItemData* data = ItemDataOf(object)) {
        if (const char* library =
                data->library != 0 ? services.GetWorldName(data->library) : nullptr) {
            services.UnloadPlugin(library);
        }
        Release(services, data->library);
        Release(services, data->description);
        Release(services, data->useFunction);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
    Release(services, object->destroyName);
    Release(services, object->messageName);
    Release(services, object->className);
    Release(services, object->instanceName);
}

int32_t HandleItemMessage(GameObject* object, const char* message, int32_t sender,
                          MessageValue value) {
    const ItemData* data = ItemDataOf(object);
    if (data == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kDescription) == 0) {
        return static_cast<int32_t>(data->description);
    }
    if (std::strcmp(message, msg::kGetType) == 0) {
        return data->type;
    }
    // Found anew each time, in the play mode's own names whatever tables are
    // current, so that a library loaded again, or shared, keeps serving.
    const EngineServices& services = *object->services;
    auto use = reinterpret_cast<ItemUseFunction>(
        FindItemFunction(services, services.GetWorldName(data->useFunction)));
    return use != nullptr ? use(object, message, sender, value) : msg::kNotHandled;
}

}  // namespace velquin::inventory
