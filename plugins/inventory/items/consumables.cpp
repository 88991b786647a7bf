// The use functions of what a character uses up or carries: healing, cures
// and other potions, the flute and the key items. They act on "USE" with the
// user's handle; "USE" with 0 is the inventory screen's preview and does
// nothing. Each answers one fixed number to every message.
//
// The items of the table share one function, exported under each of their
// names; it finds the item's row by the use-function name of its record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/items/item_object.h"

namespace velquin::inventory::items {
namespace {

constexpr const char* kFluteSound = "sounds\\flute.wav";
constexpr const char* kTweetSound = "sounds\\tweet.wav";
constexpr int32_t kInvisibleMs = 60000;

struct Effect {
    const char* message;
    int32_t value;
};

struct Row {
    const char* names[2];  // export names that share the row; unused places are null
    std::span<const Effect> effects;
    const char* sound;  // null: none
    int32_t answer;     // to every message
};

constexpr Effect kHerb[] = {{msg::kIncHp, 10}};
constexpr Effect kFigSeed[] = {{msg::kIncHp, 25}};
constexpr Effect kHealPotion[] = {{msg::kIncHp, 50}};
constexpr Effect kPeach[] = {{msg::kIncMp, 7}};
constexpr Effect kMagicPotion[] = {{msg::kIncMp, 25}};
constexpr Effect kCure[] = {{msg::kPlayerPoison, 0}};
constexpr Effect kCureAll[] = {
    {msg::kPlayerPoison, 0}, {msg::kPlayerDazed, 0}, {msg::kPlayerFrozen, 0}};
constexpr Effect kInvisible[] = {{msg::kPlayerInvisible, kInvisibleMs}};
constexpr Effect kExperience[] = {{msg::kIncXp, 15}};

constexpr Row kRows[] = {
    {{"UseHerb"}, kHerb, kUseItemSound, 0},
    {{"UseFigSeed"}, kFigSeed, kUseItemSound, msg::kNotHandled},
    {{"UseHealPotion"}, kHealPotion, kUseItemSound, msg::kNotHandled},
    {{"UsePeach"}, kPeach, kUseItemSound, msg::kNotHandled},
    {{"UseMagicPotion"}, kMagicPotion, kUseItemSound, msg::kNotHandled},
    {{"UseCurePotion"}, kCure, kUseItemSound, msg::kNotHandled},
    {{"UsePotionCureAll"}, kCureAll, kUseItemSound, msg::kNotHandled},
    {{"UsePotionInvisible"}, kInvisible, kUseItemSound, msg::kNotHandled},
    {{"UsePotionExperience"}, kExperience, kUseItemSound, msg::kNotHandled},
    {{"UseBabyBirdInv"}, {}, kTweetSound, 0},
    {{"UseGlassJar", "UseBasket"}, {}, nullptr, 0},
};

// The user that "USE" names; 0 for any other message and for the preview.
uint32_t UserOf(const char* message, MessageValue value) {
    return IsMessage(message, msg::kUse) ? HandleIn(value) : 0;
}

int32_t UseConsumable(GameObject* item, const char* message, MessageValue value) {
    const Row* row = RowListing(kRows, item);
    if (row == nullptr) {
        return msg::kNotHandled;
    }
    if (const uint32_t user = UserOf(message, value); user != 0) {
        for (const Effect& effect : row->effects) {
            SendFromItem(item, user, effect.message, effect.value);
        }
        if (row->sound != nullptr) {
            PlaySound(item, row->sound);
        }
    }
    return row->answer;
}

// Fills the user's MP up to its maximum: the user's answers to the two
// questions give what is missing.
void PlayFlute(const GameObject* item, uint32_t user) {
    PlaySound(item, kFluteSound);
    const int32_t maxMp = SendFromItem(item, user, msg::kIncMaxMp, 0);
    const int32_t mp = SendFromItem(item, user, msg::kIncMp, 0);
    const int64_t missing = std::clamp<int64_t>(int64_t{maxMp} - mp, INT32_MIN, INT32_MAX);
    SendFromItem(item, user, msg::kIncMp, static_cast<int32_t>(missing));
}

// The poetry and the golden sphere open their screens.
int32_t OpenScreen(const GameObject* item, const char* message, MessageValue value,
                   const char* menu) {
    if (UserOf(message, value) != 0) {
        item->services->PushMenu(menu, nullptr);
    }
    return 0;
}

}  // namespace
}  // namespace velquin::inventory::items

using velquin::GameObject;
using velquin::MessageValue;
namespace items = velquin::inventory::items;

VELQUIN_EXPORT int32_t UseHerb(GameObject* item, const char* message, int32_t /*sender*/,
                               MessageValue value) {
    return items::UseConsumable(item, message, value);
}

#define VELQUIN_CONSUMABLE(exportName)                                                       \
    VELQUIN_EXPORT int32_t exportName(GameObject* item, const char* message, int32_t sender, \
                                      MessageValue value) __attribute__((alias("UseHerb")));

VELQUIN_CONSUMABLE(UseFigSeed)
VELQUIN_CONSUMABLE(UseHealPotion)
VELQUIN_CONSUMABLE(UsePeach)
VELQUIN_CONSUMABLE(UseMagicPotion)
VELQUIN_CONSUMABLE(UseCurePotion)
VELQUIN_CONSUMABLE(UsePotionCureAll)
VELQUIN_CONSUMABLE(UsePotionInvisible)
VELQUIN_CONSUMABLE(UsePotionExperience)
VELQUIN_CONSUMABLE(UseBabyBirdInv)
VELQUIN_CONSUMABLE(UseGlassJar)
VELQUIN_CONSUMABLE(UseBasket)
#undef VELQUIN_CONSUMABLE

VELQUIN_EXPORT int32_t UseFlute(GameObject* item, const char* message, int32_t /*sender*/,
                                MessageValue value) {
    if (const uint32_t user = items::UserOf(message, value); user != 0) {
        items::PlayFlute(item, user);
    }
    return 0;
}

VELQUIN_EXPORT int32_t UsePoetry(GameObject* item, const char* message, int32_t /*sender*/,
                                 MessageValue value) {
    return items::OpenScreen(item, message, value, "poetry");
}

VELQUIN_EXPORT int32_t UseGoldenSphere(GameObject* item, const char* message, int32_t /*sender*/,
                                       MessageValue value) {
    return items::OpenScreen(item, message, value, "menusphere");
}
