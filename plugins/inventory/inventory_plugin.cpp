// The Inventory plug-in: the item kind that the program's inventories make
// their item objects of, the exports those objects are bound to by name, and
// the throwing star that shuriken launch.
#include <iterator>

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"
#include "plugins/include/item_data.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "plugins/inventory/item_kind.h"
#include "plugins/inventory/star/throwing_star_data.h"

namespace {

// GetDLLInfo gives the length of this list as a literal 1, so another word here needs that number
// raised too.
const char* const kWords[] = {"unused"};
// A name's position is its kind's index: entry 0 here goes with entry 0 of kKinds.
const char* const kCreateNames[] = {velquin::kInventoryItemKind,
                                    velquin::inventory::kThrowingStarKind};
// A name's position is the index at which CreateItem finds the value in its params, so the order
// must agree with the item_param constants.
const char* const kItemProperties[] = {"Name", "DLLName", "CreateFnctn", "UseFnct",
                                       "Type", "Subtype", "price"};
// Parallel to kItemProperties: four texts, then three integers, matching what CreateItem reads as
// text and as number.
const uint32_t kItemTypes[] = {velquin::kPropertyText,    velquin::kPropertyText,
                               velquin::kPropertyText,    velquin::kPropertyText,
                               velquin::kPropertyInteger, velquin::kPropertyInteger,
                               velquin::kPropertyInteger};
// Catches a property added to one list only. Two swapped entries still compile, since just the
// counts are compared.
static_assert(std::size(kItemProperties) == velquin::item_param::kCount &&
              std::size(kItemTypes) == velquin::item_param::kCount);
const char* const kStarProperties[] = {"X",       "Y",         "Layer", "Direction",
                                       "Thrower", "ValueText", "Damage"};
// ValueText, at index 5, is the one text among integers.
const uint32_t kStarTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                               velquin::kPropertyInteger, velquin::kPropertyInteger,
                               velquin::kPropertyInteger, velquin::kPropertyText,
                               velquin::kPropertyInteger};
static_assert(std::size(kStarProperties) == velquin::inventory::star_param::kCount &&
              std::size(kStarTypes) == velquin::inventory::star_param::kCount);
// Each entry holds pointers into the arrays above, so these must stay static.
const velquin::KindInfo kKinds[] = {
    {static_cast<uint32_t>(velquin::item_param::kCount), kItemProperties, kItemTypes},
    {static_cast<uint32_t>(velquin::inventory::star_param::kCount), kStarProperties, kStarTypes}};
static_assert(std::size(kKinds) == std::size(kCreateNames));

}  // namespace

// The record receives pointers, not copies, so what it points to lasts only as long as this
// library stays loaded.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kWords, static_cast<uint32_t>(std::size(kCreateNames)), kCreateNames, kKinds};
}

// Null params are accepted: texts then read as empty and numbers as 0.
VELQUIN_EXPORT void CreateInventoryItem(velquin::GameObject* object,
                                        const velquin::CreateParam* params) {
    velquin::inventory::CreateItem(object, params);
}

// CreateItem binds this function through the string kDestroyExport, so the two names must change
// together.
VELQUIN_EXPORT void DestroyInvItem(velquin::GameObject* object) {
    velquin::inventory::DestroyItem(object);
}

// Bound through kMessageExport in the same way. The result is the item's answer, or
// msg::kNotHandled when no use function is found.
VELQUIN_EXPORT int32_t MessageInvItem(velquin::GameObject* object, const char* message,
                                      int32_t sender, velquin::MessageValue value) {
    return velquin::inventory::HandleItemMessage(object, message, sender, value);
}
