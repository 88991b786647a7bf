// The item kind: a generic object that hands an item's messages to the use
// function its record names, looked up by name at every message.
#pragma once

#include "plugins/include/game_object.h"
#include "plugins/include/item_data.h"

namespace velquin::inventory {

// The export names the kind's objects are bound to.
inline constexpr const char* kDestroyExport = "DestroyInvItem";
inline constexpr const char* kMessageExport = "MessageInvItem";

// The object's block when it is an item's (at least an ItemData), else null.
ItemData* ItemDataOf(const GameObject* object);

void CreateItem(GameObject* object, const CreateParam* params);
void DestroyItem(GameObject* object);
int32_t HandleItemMessage(GameObject* object, const char* message, int32_t sender,
                          MessageValue value);

}  // namespace velquin::inventory
