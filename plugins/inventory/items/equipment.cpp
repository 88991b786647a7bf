// The use functions of what a character wears: armour, hand weapons, rings
// and the worn specials. One function serves every item of the table below;
// each export name is an alias of it, and the function finds the item's row
// by the use-function name of the item's record.
//
// Every item applies exactly the value it answers, so that the inventory
// screen's preview shows what the player gets: the iron cap 18, the iron helm
// 20, the iron claws 9, the ring of dexterity 8 and the ring of evasion 15.
#include <cstdint>
#include <cstring>
#include <span>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/items/item_object.h"

namespace velquin::inventory::items {
namespace {

// How a row's changes follow from it.
enum class Wear : uint8_t {
    kArmour,  // "INC_DEFENSE" by the value
    kWeapon,  // the hand's STR bonus by the value: "INC_STR", or "INC_ALT_STR" for hand flag 0
    kSpear,   // as a weapon, and "GETSTATE" answers kSpearState
    kListed,  // the row's own list of changes
};

// The weapon sprites' sequence of a spear.
constexpr int32_t kSpearState = 2;
// The hand flag of the second-button slot.
constexpr MessageValue kSecondHand = 0;

struct Change {
    const char* message;
    int32_t amount;
};

struct Row {
    const char* names[3];  // export names that share the row; unused places are null
    Wear wear;
    int32_t value;  // answered to every message
    std::span<const Change> changes = {};
};

constexpr Change kRingStrength[] = {{msg::kIncStr, 4}, {msg::kIncAltStr, 4}};
constexpr Change kRingMagicStr[] = {{msg::kIncMagicStr, 4}};
constexpr Change kRingMagicDef[] = {{msg::kIncMagicDef, 4}};
constexpr Change kRingHealth[] = {{msg::kIncMaxHp, 10}, {msg::kIncHp, 10}};
constexpr Change kRingMagic[] = {{msg::kIncMaxMp, 5}, {msg::kIncMp, 5}};
constexpr Change kRingPower[] = {
    {msg::kIncMaxMp, 2},   {msg::kIncMp, 2},       {msg::kIncDex, 10},     {msg::kIncEvade, 2},
    {msg::kIncDefense, 2}, {msg::kIncMagicStr, 2}, {msg::kIncMagicDef, 2}, {msg::kIncMaxHp, 5},
    {msg::kIncHp, 5},      {msg::kIncStr, 2},      {msg::kIncAltStr, 2}};
constexpr Change kRingDex[] = {{msg::kIncDex, 8}};
constexpr Change kRingEvade[] = {{msg::kIncEvade, 15}};
constexpr Change kPowerGlove[] = {{msg::kIncStr, 10}, {msg::kIncAltStr, 10}};
constexpr Change kMagicShield[] = {{msg::kIncDefense, 10}, {msg::kIncMagicDef, 30}};

constexpr Row kRows[] = {
    {{"UseClothShirt"}, Wear::kArmour, 2},
    {{"UseRingDefense", "UseWoodenShield"}, Wear::kArmour, 4},
    {{"UseHood", "UseRobe"}, Wear::kArmour, 5},
    {{"UseBronzeShield", "UseWoodenCap"}, Wear::kArmour, 8},
    {{"UseLeatherArmor"}, Wear::kArmour, 9},
    {{"UseBronzeBreastPlate", "UseBronzeCap"}, Wear::kArmour, 12},
    {{"UseIronShield"}, Wear::kArmour, 13},
    {{"UseLeatherHelm"}, Wear::kArmour, 15},
    {{"UseChainMail"}, Wear::kArmour, 16},
    {{"UseIronCap"}, Wear::kArmour, 18},
    {{"UseIronHelm", "UseKiteShield", "UseRingMail"}, Wear::kArmour, 20},
    {{"UsePlateMail"}, Wear::kArmour, 27},
    {{"UseLeatherGlove"}, Wear::kWeapon, 1},
    {{"UseWoodenDagger"}, Wear::kWeapon, 2},
    {{"UseWoodenSpear"}, Wear::kSpear, 2},
    {{"UseCopperDagger"}, Wear::kWeapon, 3},
    {{"UseBrassKnuckles"}, Wear::kWeapon, 4},
    {{"UseIronDagger"}, Wear::kWeapon, 5},
    {{"UseBronzeSpear"}, Wear::kSpear, 5},
    {{"UseSteelDagger"}, Wear::kWeapon, 7},
    {{"UseIronClaws"}, Wear::kWeapon, 9},
    {{"UseIronSpear"}, Wear::kSpear, 10},
    {{"UseSteelClaws"}, Wear::kWeapon, 11},
    {{"UseSteelSpear"}, Wear::kSpear, 15},
    {{"UseRingStrength"}, Wear::kListed, 4, kRingStrength},
    {{"UseRingMagicStr"}, Wear::kListed, 4, kRingMagicStr},
    {{"UseRingMagicDef"}, Wear::kListed, 4, kRingMagicDef},
    {{"UseRingHealth"}, Wear::kListed, 10, kRingHealth},
    {{"UseRingMagic"}, Wear::kListed, 5, kRingMagic},
    {{"UseRingPower"}, Wear::kListed, 2, kRingPower},
    {{"UseRingDex"}, Wear::kListed, 8, kRingDex},
    {{"UseRingEvade"}, Wear::kListed, 15, kRingEvade},
    {{"UsePowerGlove"}, Wear::kListed, 10, kPowerGlove},
    {{"UseMagicShield"}, Wear::kListed, 10, kMagicShield},
};

// The row's changes, each times `sign`, to the owner.
void SendChanges(const GameObject* item, const Row& row, int32_t owner, int32_t sign,
                 MessageValue hand) {
    const auto receiver = static_cast<uint32_t>(owner);
    switch (row.wear) {
        case Wear::kArmour:
            SendFromItem(item, receiver, msg::kIncDefense, sign * row.value);
            break;
        case Wear::kWeapon:
        case Wear::kSpear:
            SendFromItem(item, receiver, hand == kSecondHand ? msg::kIncAltStr : msg::kIncStr,
                         sign * row.value);
            break;
        case Wear::kListed:
            for (const Change& change : row.changes) {
                SendFromItem(item, receiver, change.message, sign * change.amount);
            }
            break;
    }
}

// The magic shield's answer to "USE" with an object: stronger against
// anything of magic, by its class or instance name.
constexpr int32_t kShieldAgainstMagic = 30;
constexpr const char* kMagicMark = "Magic";

bool IsOfMagic(const EngineServices& services, uint32_t object) {
    for (const char* name :
         {services.GetObjectClassName(object), services.GetObjectInstanceName(object)}) {
        if (name != nullptr && std::strstr(name, kMagicMark) != nullptr) {
            return true;
        }
    }
    return false;
}

int32_t UseWorn(GameObject* item, const char* message, int32_t sender, MessageValue value) {
    const Row* row = RowListing(kRows, item);
    if (row == nullptr) {
        return msg::kNotHandled;
    }
    if (IsMessage(message, msg::kEquip)) {
        SendChanges(item, *row, sender, 1, value);
    } else if (IsMessage(message, msg::kUnequip)) {
        SendChanges(item, *row, sender, -1, value);
    } else if (row->wear == Wear::kSpear && IsMessage(message, msg::kGetState)) {
        return kSpearState;
    }
    return row->value;
}

int32_t UseMagicShieldOn(GameObject* item, const char* message, int32_t sender,
                         MessageValue value) {
    const uint32_t object = HandleIn(value);
    if (IsMessage(message, msg::kUse) && object != 0 && IsOfMagic(*item->services, object)) {
        return kShieldAgainstMagic;
    }
    return UseWorn(item, message, sender, value);
}

}  // namespace
}  // namespace velquin::inventory::items

using velquin::GameObject;
using velquin::MessageValue;

VELQUIN_EXPORT int32_t UseClothShirt(GameObject* item, const char* message, int32_t sender,
                                     MessageValue value) {
    return velquin::inventory::items::UseWorn(item, message, sender, value);
}

VELQUIN_EXPORT int32_t UseMagicShield(GameObject* item, const char* message, int32_t sender,
                                      MessageValue value) {
    return velquin::inventory::items::UseMagicShieldOn(item, message, sender, value);
}

// "VineEquipped" tells the game whether the vine is worn.
VELQUIN_EXPORT int32_t UseInvVine(GameObject* item, const char* message, int32_t /*sender*/,
                                  MessageValue /*value*/) {
    namespace items = velquin::inventory::items;
    namespace msg = velquin::msg;
    if (items::IsMessage(message, msg::kEquip) || items::IsMessage(message, msg::kUnequip)) {
        item->services->SetBoolVariable(0, "VineEquipped",
                                        items::IsMessage(message, msg::kEquip) ? 1 : 0);
    }
    return 0;
}

#define VELQUIN_WORN_ITEM(exportName)                                                        \
    VELQUIN_EXPORT int32_t exportName(GameObject* item, const char* message, int32_t sender, \
                                      MessageValue value) __attribute__((alias("UseClothShirt")));

VELQUIN_WORN_ITEM(UseBrassKnuckles)
VELQUIN_WORN_ITEM(UseBronzeBreastPlate)
VELQUIN_WORN_ITEM(UseBronzeCap)
VELQUIN_WORN_ITEM(UseBronzeShield)
VELQUIN_WORN_ITEM(UseBronzeSpear)
VELQUIN_WORN_ITEM(UseChainMail)
VELQUIN_WORN_ITEM(UseCopperDagger)
VELQUIN_WORN_ITEM(UseHood)
VELQUIN_WORN_ITEM(UseIronCap)
VELQUIN_WORN_ITEM(UseIronClaws)
VELQUIN_WORN_ITEM(UseIronDagger)
VELQUIN_WORN_ITEM(UseIronHelm)
VELQUIN_WORN_ITEM(UseIronShield)
VELQUIN_WORN_ITEM(UseIronSpear)
VELQUIN_WORN_ITEM(UseKiteShield)
VELQUIN_WORN_ITEM(UseLeatherArmor)
VELQUIN_WORN_ITEM(UseLeatherGlove)
VELQUIN_WORN_ITEM(UseLeatherHelm)
VELQUIN_WORN_ITEM(UsePlateMail)
VELQUIN_WORN_ITEM(UseRingDefense)
VELQUIN_WORN_ITEM(UseRingDex)
VELQUIN_WORN_ITEM(UseRingEvade)
VELQUIN_WORN_ITEM(UseRingHealth)
VELQUIN_WORN_ITEM(UseRingMagic)
VELQUIN_WORN_ITEM(UseRingMagicDef)
VELQUIN_WORN_ITEM(UseRingMagicStr)
VELQUIN_WORN_ITEM(UseRingMail)
VELQUIN_WORN_ITEM(UseRingPower)
VELQUIN_WORN_ITEM(UseRingStrength)
VELQUIN_WORN_ITEM(UseRobe)
VELQUIN_WORN_ITEM(UseSteelClaws)
VELQUIN_WORN_ITEM(UseSteelDagger)
VELQUIN_WORN_ITEM(UseSteelSpear)
VELQUIN_WORN_ITEM(UseWoodenCap)
VELQUIN_WORN_ITEM(UseWoodenDagger)
VELQUIN_WORN_ITEM(UseWoodenShield)
VELQUIN_WORN_ITEM(UseWoodenSpear)
VELQUIN_WORN_ITEM(UsePowerGlove)
#undef VELQUIN_WORN_ITEM
