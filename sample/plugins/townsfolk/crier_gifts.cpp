// The townsfolk's gifts to the heroine, conversation functions called as a
// conversation's lines are shown. The crier's: she turns into a songbird for a
// while, a light ball joins her, or she learns the fire spell, which goes on
// her second button so that Ctrl casts it. The gardener's: throwing stars on
// her first button, which she throws as she strikes, and herbs on her second.
#include <cstdint>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "messages.h"
#include "player_data.h"
#include "plugin_export.h"

namespace {

using velquin::CreateParam;
using velquin::EngineServices;
using velquin::GameObject;
using velquin::PlayerData;
namespace msg = velquin::msg;

constexpr const char* kHeroine = "QUESSA_INSTANCE";
constexpr const char* kCompanion = "Bramble";
constexpr const char* kCompanionWords = "lightball.cnv";
constexpr int32_t kCompanionFirstWords = 1;
// The companion appears this far to the right of her frame's corner.
constexpr int32_t kCompanionOffset = 48;
constexpr const char* kSpell = "Fire Spell";
constexpr const char* kStars = "Bronze Shuriken";
constexpr int32_t kStarCount = 10;
constexpr const char* kHerbs = "Herb";
constexpr int32_t kHerbCount = 3;

// The heroine. A conversation's functions run with the conversation's own
// names current, so she is found by the services that reach into the world
// (finding objects, sending messages), not by her class name's handle.
GameObject* Heroine(const EngineServices* services) {
    uint32_t* found = services->FindObjects(msg::kPlayerClass, kHeroine);
    const uint32_t handle = found != nullptr ? found[0] : 0;
    services->FreeEngineMemory(found);
    return handle != 0 ? services->GetGameObject(handle) : nullptr;
}

// Her block, only when it is a whole player's.
PlayerData* HeroineData(const EngineServices* services) {
    GameObject* heroine = Heroine(services);
    if (heroine == nullptr || heroine->privateData == nullptr ||
        heroine->privateSize != sizeof(PlayerData)) {
        return nullptr;
    }
    return static_cast<PlayerData*>(heroine->privateData);
}

bool HasCompanion(const EngineServices* services) {
    uint32_t* found = services->FindObjects(msg::kPlayerClass, kCompanion);
    const bool any = found != nullptr && found[0] != 0;
    services->FreeEngineMemory(found);
    return any;
}

int32_t Ask(const EngineServices* services, uint32_t object, const char* message) {
    return services->SendObjectMessage(object, message, 0, 0);
}

// Gives her items up to `count`, so that a gift asked for again tops them up.
void TopUp(const EngineServices* services, uint32_t inventory, const char* item, int32_t count) {
    const int32_t missing = count - services->GetInventoryItemCount(inventory, item);
    if (missing > 0) {
        services->AddInventoryItem(inventory, item, missing);
    }
}

}  // namespace

VELQUIN_EXPORT int32_t TurnIntoSongbird(const EngineServices* services, int32_t /*unused*/) {
    if (const GameObject* heroine = Heroine(services)) {
        services->SendObjectMessage(heroine->handle, msg::kQuessaBird, 0, 0);
    }
    return 0;
}

// One companion at most: asking again while it lives brings no second.
VELQUIN_EXPORT int32_t SendACompanion(const EngineServices* services, int32_t /*unused*/) {
    const GameObject* heroine = Heroine(services);
    if (heroine == nullptr || HasCompanion(services)) {
        return 0;
    }
    const uint32_t id = heroine->handle;
    const CreateParam params[] = {
        velquin::IntParam(static_cast<int32_t>(id)),
        velquin::TextParam(kCompanion),
        velquin::IntParam(Ask(services, id, msg::kGetPosX) + kCompanionOffset),
        velquin::IntParam(Ask(services, id, msg::kGetPosY)),
        velquin::IntParam(Ask(services, id, msg::kGetLayer)),
        velquin::TextParam(kCompanionWords),
        velquin::IntParam(kCompanionFirstWords),
    };
    services->CreateObject("CreateFollower", params, services->GetCurrentMap());
    return 0;
}

VELQUIN_EXPORT int32_t TeachFireSpell(const EngineServices* services, int32_t /*unused*/) {
    PlayerData* data = HeroineData(services);
    if (data == nullptr) {
        return 0;
    }
    TopUp(services, data->inventory, kSpell, 1);
    data->secondButtonItem = services->EquipInventoryItem(data->inventory, kSpell, 0);
    return 0;
}

VELQUIN_EXPORT int32_t GiveGardenersGifts(const EngineServices* services, int32_t /*unused*/) {
    PlayerData* data = HeroineData(services);
    if (data == nullptr) {
        return 0;
    }
    TopUp(services, data->inventory, kStars, kStarCount);
    TopUp(services, data->inventory, kHerbs, kHerbCount);
    data->firstButtonItem = services->EquipInventoryItem(data->inventory, kStars, 1);
    data->secondButtonItem = services->EquipInventoryItem(data->inventory, kHerbs, 0);
    return 0;
}
