// The shuriken items: each "USE" by a user launches a throwing star from the
// user's centre the way the user faces; each item answers its strength to
// everything else, the inventory screen's preview included.
#include <cstdint>
#include <cstring>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/star/throwing_star_data.h"

namespace velquin::inventory {
namespace {

// What the player's weapon drawing shows for every throwing weapon.
constexpr int32_t kThrowingWeaponState = 5;

// A shuriken's damage per hit, which is also its answer.
namespace shuriken {
constexpr int32_t kBronze = 3;
constexpr int32_t kIron = 6;
constexpr int32_t kSteel = 10;
}  // namespace shuriken

bool IsMessage(const char* message, const char* name) {
    return message != nullptr && std::strcmp(message, name) == 0;
}

// The star leaves from the middle of the user's frame, on the user's layer
// and in the user's facing; the item asks the user for all of it.
void LaunchStar(const GameObject* item, uint32_t user, MessageValue value, int32_t damage) {
    const EngineServices& services = *item->services;
    const auto self = static_cast<int32_t>(item->handle);
    const auto ask = [&](const char* query) {
        return services.SendObjectMessage(user, query, self, 0);
    };
    const int64_t x = ask(msg::kGetPosX);
    const int64_t y = ask(msg::kGetPosY);
    const int32_t layer = ask(msg::kGetLayer);
    const int32_t direction = ask(msg::kGetDir);
    const int64_t width = ask(msg::kGetWidth);
    const int64_t height = ask(msg::kGetHeight);
    const CreateParam params[star_param::kCount] = {
        IntParam(static_cast<int32_t>(x + width / 2)),
        IntParam(static_cast<int32_t>(y + height / 2)),
        IntParam(layer),
        IntParam(direction),
        IntParam(static_cast<int32_t>(user)),
        static_cast<CreateParam>(value),
        IntParam(damage),
    };
    services.CreateObject(kThrowingStarKind, params, item->map);
}

// The one use function of every shuriken. The preview ("USE" without a user
// or without a value) makes no star; neither does a user that names no object.
int32_t UseShuriken(GameObject* item, const char* message, int32_t sender, MessageValue value,
                    int32_t damage) {
    if (IsMessage(message, msg::kGetState)) {
        return kThrowingWeaponState;
    }
    const auto user = static_cast<uint32_t>(sender);
    if (IsMessage(message, msg::kUse) && user != 0 && value != 0 &&
        item->services->GetGameObject(user) != nullptr) {
        LaunchStar(item, user, value, damage);
    }
    return damage;
}

}  // namespace

VELQUIN_EXPORT int32_t UseBronzeShuriken(GameObject* item, const char* message, int32_t sender,
                                         MessageValue value) {
    return UseShuriken(item, message, sender, value, shuriken::kBronze);
}

VELQUIN_EXPORT int32_t UseIronShuriken(GameObject* item, const char* message, int32_t sender,
                                       MessageValue value) {
    return UseShuriken(item, message, sender, value, shuriken::kIron);
}

VELQUIN_EXPORT int32_t UseSteelShuriken(GameObject* item, const char* message, int32_t sender,
                                        MessageValue value) {
    return UseShuriken(item, message, sender, value, shuriken::kSteel);
}

}  // namespace velquin::inventory
