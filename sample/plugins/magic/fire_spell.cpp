// The "Fire Spell" item: a player who casts it throws a fireball from her
// hands in her facing, at the cost of some MP.
#include <algorithm>
#include <cstring>
#include <limits>

#include "fireball.h"
#include "magic_kind.h"
#include "plugin_export.h"

namespace velquin::magic {
namespace {

constexpr const char* kDescription = "Fire Spell: hurls a fireball (3 MP)";
constexpr int32_t kCost = 3;
// Its damage: this much, and as much again as her magic strength.
constexpr int32_t kBasePower = 6;
constexpr int32_t kMaxMagicStrength = 99;
// The item's block as the inventory kind keeps it: six 32-bit words, the
// description's name handle first.
constexpr uint32_t kItemDataSize = 24;

// The class a cast seeks: its value is a text's address. The inventory's own
// "USE" carries the user's handle or 0 (a preview), which are no cast: they
// fit in 32 bits, where no text of this 64-bit program lies.
const char* CastClass(MessageValue value) {
    const auto bits = static_cast<uintptr_t>(value);
    return bits > std::numeric_limits<uint32_t>::max() ? reinterpret_cast<const char*>(bits)
                                                       : nullptr;
}

int32_t Ask(const EngineServices& services, uint32_t caster, const char* query) {
    return services.SendObjectMessage(caster, query, 0, 0);
}

// The fireball from her centre in her facing, on her map; its id or 0.
uint32_t ThrowFireball(const EngineServices& services, uint32_t caster, const char* targetClass) {
    namespace p = fireball_param;
    const Point centre = CentreOf(services, caster);
    const int32_t magicStrength =
        std::clamp(Ask(services, caster, msg::kIncMagicStr), 0, kMaxMagicStrength);
    CreateParam params[p::kCount] = {};
    params[p::kCentreX] = IntParam(centre.x);
    params[p::kCentreY] = IntParam(centre.y);
    params[p::kLayer] = IntParam(Ask(services, caster, msg::kGetLayer));
    params[p::kFacing] = IntParam(Ask(services, caster, msg::kGetDir));
    params[p::kCaster] = IntParam(static_cast<int32_t>(caster));
    params[p::kTargetClass] = TextParam(targetClass);
    params[p::kPower] = IntParam(kBasePower + magicStrength);
    return services.CreateObject("CreateFireball", params, MapOf(services, caster));
}

}  // namespace
}  // namespace velquin::magic

using velquin::GameObject;

VELQUIN_EXPORT void CreateFireSpell(GameObject* item) {
    namespace m = velquin::magic;
    if (item->privateData == nullptr || item->privateSize < m::kItemDataSize) {
        return;
    }
    auto* description = static_cast<uint32_t*>(item->privateData);
    if (*description == 0) {
        *description = m::Services(item).AddName(m::kDescription);
    }
}

// Answers the id of the fireball made, or 0 when none was.
VELQUIN_EXPORT int32_t UseFireSpell(GameObject* item, const char* message, int32_t sender,
                                    velquin::MessageValue value) {
    namespace m = velquin::magic;
    namespace msg = velquin::msg;
    if (message == nullptr || std::strcmp(message, msg::kUse) != 0) {
        return msg::kNotHandled;
    }
    const velquin::EngineServices& services = m::Services(item);
    const char* targetClass = m::CastClass(value);
    const auto caster = static_cast<uint32_t>(sender);
    if (targetClass == nullptr || !m::IsLiveOfClass(services, caster, msg::kPlayerClass)) {
        return 0;
    }
    const auto itemId = static_cast<int32_t>(item->handle);
    if (services.SendObjectMessage(caster, msg::kIncMp, itemId, 0) < m::kCost) {
        return 0;
    }
    const uint32_t fireball = m::ThrowFireball(services, caster, targetClass);
    if (fireball == 0) {
        return 0;
    }
    services.SendObjectMessage(caster, msg::kIncMp, itemId, -m::kCost);
    m::HoldCasterUntilCast(services, fireball);
    return static_cast<int32_t>(fireball);
}
