// The plain brain's blow: an approach that starts when the player comes
// within reach, the first blow no sooner than twice the attack delay after
// it and none within the attack period of the last, a hit by a roll against
// the target's evade, and damage by the monster's attack less the target's
// defence.
#include <algorithm>
#include <limits>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace msg = velquin::msg;

namespace velquin::monster {
namespace {

constexpr const char* kHeroineInstance = "QUESSA_INSTANCE";
// The blow reaches this much less far than the monster's reach.
constexpr int32_t kReachShort = 6;
constexpr int64_t kLeastChance = 25;
constexpr int32_t kRollSides = 100;
// Below this much attack over defence a blow does 0 to 2 points.
constexpr int64_t kWeakBlow = 3;

// Whether the heroine is about and hides: the monster gives her up.
bool HeroineHides(const GameObject* object) {
    const EngineServices& services = Services(object);
    uint32_t* found = services.FindObjects(msg::kPlayerClass, kHeroineInstance);
    const bool hides = found != nullptr && IsInvisiblePlayer(object, found[0]);
    services.FreeEngineMemory(found);
    return hides;
}

// The roll against the target's evade: the chance is never below 25 in 100.
bool Hits(const MonsterData& monster, int32_t evade) {
    const int64_t chance = std::max(int64_t{monster.accuracy} - evade + 100, kLeastChance);
    return os::Random() % kRollSides <= chance;
}

// Attack less defence, a third of it more or less at random; a weak blow
// does 0, 1 or 2 points.
int32_t Damage(const MonsterData& monster, int32_t defence) {
    const int64_t over = int64_t{monster.attack} - defence;
    if (over < kWeakBlow) {
        return os::Random() % 3;
    }
    const int64_t spread = os::Random() % (over / 3 + 1);
    const int64_t damage = os::Random() % 2 != 0 ? over + spread : over - spread;
    return static_cast<int32_t>(
        std::clamp<int64_t>(damage, 0, std::numeric_limits<int32_t>::max()));
}

void Strike(GameObject* object, MonsterData& monster, uint32_t target, uint32_t now) {
    monster.lastAttackTick = now;
    if (monster.state != monster_state::kAttack) {
        standard::PlayNamedSound(object, monster.attackSound);
    }
    monster.state = monster_state::kAttack;
    monster.attackStarted = 0;
    StrikeTarget(object, monster, target);
    monster.vx = 0;
    monster.vy = 0;
    Services(object).ResetAnimation(monster.attackAnim, monster.facing);
}

}  // namespace

Rect BlowArea(const MonsterData& monster) {
    Rect area = SmallBox(monster);
    const int64_t length = int64_t{monster.reach} - kReachShort;
    const int64_t ahead =
        monster.facing == msg::kDirDown || monster.facing == msg::kDirRight ? length : -length;
    if (monster.facing == msg::kDirDown || monster.facing == msg::kDirUp) {
        area.top = standard::Offset(area.top, ahead);
        area.bottom = standard::Offset(area.bottom, ahead);
    } else if (monster.facing == msg::kDirRight || monster.facing == msg::kDirLeft) {
        area.left = standard::Offset(area.left, ahead);
        area.right = standard::Offset(area.right, ahead);
    }
    return area;
}

bool MayStrike(const MonsterData& monster, uint32_t now) {
    return Elapsed(now, monster.attackStartTick) >= 2 * int64_t{monster.attackDelay} &&
           AttackPeriodOver(monster, now);
}

bool StrikeTarget(GameObject* object, const MonsterData& monster, uint32_t target) {
    const EngineServices& services = Services(object);
    if (!Hits(monster, services.SendObjectMessage(target, msg::kGetEvade, Self(object), 0))) {
        return false;
    }
    const int32_t damage =
        Damage(monster, services.SendObjectMessage(target, msg::kIncDefense, Self(object), 0));
    if (damage > 0) {
        services.SendObjectMessage(target, msg::kDamage, Self(object), damage);
    }
    return true;
}

}  // namespace velquin::monster

VELQUIN_EXPORT void MonsterAttackPlayer(GameObject* object, const int32_t* area) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr) {
        return;
    }
    // A hurt or dying monster has no choice to give her up.
    if (data->state != velquin::monster_state::kHurt &&
        data->state != velquin::monster_state::kDying && monster::HeroineHides(object)) {
        data->state = velquin::monster_state::kWander;
        return;
    }
    if (!monster::PlayerInRange(object, *data, true)) {
        return;
    }
    const uint32_t now = monster::Now();
    if (data->attackStarted == 0) {
        data->attackStarted = 1;
        data->attackStartTick = now;
    }
    const velquin::Rect blow = area != nullptr ? velquin::Rect{area[0], area[1], area[2], area[3]}
                                               : monster::BlowArea(*data);
    for (const uint32_t target : velquin::standard::ObjectsIn(object, blow, data->layer)) {
        if (monster::MayStrike(*data, now)) {
            monster::Strike(object, *data, target, now);
        }
    }
}
