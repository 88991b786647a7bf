// The player as a monster sees it: the nearest object of the player class,
// where it stands, and whether it hides.
#include <cmath>

#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

namespace velquin::monster {
namespace {

// The point of the player that the range is measured to.
constexpr int32_t kPlayerPointX = 16;
constexpr int32_t kPlayerPointY = 32;
// A blow reaches this much beyond the monster's reach.
constexpr int64_t kReachAllowance = 32;

}  // namespace

uint32_t NearestPlayer(const GameObject* object, const MonsterData& monster) {
    return Services(object).FindNearestObject(msg::kPlayerClass, standard::WholePixel(monster.x),
                                              standard::WholePixel(monster.y), monster.layer);
}

Point PositionOf(const GameObject* object, uint32_t other, int32_t dx, int32_t dy, int32_t sender) {
    const EngineServices& services = Services(object);
    return {int64_t{services.SendObjectMessage(other, msg::kGetPosX, sender, 0)} + dx,
            int64_t{services.SendObjectMessage(other, msg::kGetPosY, sender, 0)} + dy};
}

bool CentreWithin(const MonsterData& monster, Point point, int64_t radius) {
    const double dx =
        static_cast<double>(point.x) - (static_cast<double>(monster.x) + monster.width / 2);
    const double dy =
        static_cast<double>(point.y) - (static_cast<double>(monster.y) + monster.height / 2);
    const double distance = standard::WholePixel(dx * dx) + dy * dy;
    return std::floor(distance) <= static_cast<double>(radius * radius);
}

bool IsInvisiblePlayer(const GameObject* object, uint32_t player) {
    const PlayerData* data = player != 0 ? standard::PlayerBlockOf(object, player) : nullptr;
    return data != nullptr && data->specialStates[special_state::kInvisible].active != 0;
}

bool PlayerInRange(const GameObject* object, const MonsterData& monster, bool reach) {
    const uint32_t player = NearestPlayer(object, monster);
    if (player == 0) {
        return false;
    }
    const int64_t radius = reach ? monster.reach + kReachAllowance : monster.range;
    return CentreWithin(monster, PositionOf(object, player, kPlayerPointX, kPlayerPointY), radius);
}

}  // namespace velquin::monster
