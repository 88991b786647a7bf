/*
 * Gives the item use functions null-tolerant access to an item's record and to the engine services
 * its object carries. A missing record or name comes back as empty text, so callers can compare it
 * directly.
 */
#include "plugins/inventory/items/item_object.h"

#include <cstring>
#include <limits>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/inventory/item_kind.h"

namespace velquin::inventory::items {

bool IsMessage(const char* message, const char* name) {
    return message != nullptr && std::strcmp(message, name) == 0;
}

const char* UseFunctionName(const GameObject* item) {
    const ItemData* data = ItemDataOf(item);
    const char* name = data != nullptr ? item->services->GetWorldName(data->useFunction) : nullptr;
    return name != nullptr ? name : "";
}

void SetDescription(GameObject* item, const char* text) {
    ItemData* data = ItemDataOf(item);
    if (data == nullptr) {
        return;
    }
    const EngineServices& services = *item->services;
    // The old handle is released before the field is overwritten and it is lost; `text` is read
    // after that, so it must not point into the old description.
    services.ReleaseName(data->description);
    data->description = services.AddName(text);
}

void PlaySound(const GameObject* item, const char* path) {
    item->services->PlaySoundEffect(path, 0);
}

uint32_t HandleIn(MessageValue value) {
    // 4294967295 still passes, while -1 gives 0 instead of wrapping round to that same handle.
    return value > 0 && value <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(value)
                                                                      : 0;
}

int32_t SendFromItem(const GameObject* item, uint32_t receiver, const char* message,
                     int32_t value) {
    return item->services->SendObjectMessage(receiver, message, static_cast<int32_t>(item->handle),
                                             value);
}

}  // namespace velquin::inventory::items
