// The plain brain, one step of it every world step: a monster that stands
// until the player comes within its range, then chases and strikes, wanders
// between blows, gives up while the player hides, and under a script only
// walks to the script's target.
#include "plugins/standard/monster/making/own_plugin.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace state = velquin::monster_state;

namespace velquin::monster {
namespace {

bool Notices(int32_t brainState) {
    return brainState == state::kStand || brainState == state::kWander ||
           brainState == state::kReady || brainState == state::kFlee;
}

// Whether the player's coming into range starts a chase, and how a flight
// ends when the player is out of it.
void Notice(GameObject* object, MonsterData& monster, uint32_t now) {
    if (Elapsed(now, monster.lastAttackTick) < kRetreatTime && monster.ai > monster_ai::kSimple) {
        // The smart brain's retreat, when this library carries it.
        RunOwnRoutine("RunSMonster", object);
    }
    const bool inRange = PlayerInRange(object, monster, false);
    if (monster.state == state::kFlee && !inRange) {
        monster.state = state::kReady;
        monster.wasInRange = 0;
    }
    if ((monster.state == state::kStand || monster.state == state::kReady) && inRange &&
        monster.wasInRange == 0) {
        monster.state = state::kChase;
    }
    monster.wasInRange = inRange ? 1 : 0;
    if (!inRange) {
        if (monster.state != state::kFlee && monster.state != state::kAttack &&
            monster.state != state::kHurt) {
            WanderMonster(object);
        }
        if (monster.state == state::kStand) {
            monster.state = state::kReady;
        }
    } else if (monster.state == state::kWander) {
        WanderMonster(object);
    } else if (monster.state == state::kReady && AttackPeriodOver(monster, now)) {
        GoTowardsPlayer(object);
        MonsterAttackPlayer(object, nullptr);
    } else if (monster.state == state::kReady) {
        WanderMonster(object);
    }
}

void Think(GameObject* object, MonsterData& monster, uint32_t now) {
    if (monster.state == state::kWander && AttackPeriodOver(monster, now)) {
        monster.state = state::kReady;
    }
    if (Notices(monster.state)) {
        Notice(object, monster, now);
    }
}

// A chaser that got stuck wanders a while; otherwise it heads for the
// player, and strikes once the attack period is over.
void Chase(GameObject* object, MonsterData& monster, uint32_t now) {
    if (Elapsed(monster.wanderUntil, now) > 0) {
        WanderMonster(object);
    } else {
        GoTowardsPlayer(object);
    }
    if (AttackPeriodOver(monster, now)) {
        MonsterAttackPlayer(object, nullptr);
    }
}

// The brain's own choices, for a monster that is not hurt.
void Decide(GameObject* object, MonsterData& monster, uint32_t now) {
    if (IsInvisiblePlayer(object, NearestPlayer(object, monster))) {
        WanderMonster(object);
        MonsterMove(object);
    } else if (monster.active != 0 && monster.ai != monster_ai::kNone) {
        Think(object, monster, now);
    }
    if (monster.state == state::kChase) {
        Chase(object, monster, now);
    }
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void CalcMonster(GameObject* object) {
    const uint32_t now = monster::Now();
    MonsterData* data = monster::BeginBrainStep(object, MonsterMove, now);
    if (data == nullptr) {
        return;
    }
    if (data->state == state::kHurt) {
        MonsterOuch(object);
        MonsterRun(object);
    } else if (data->ai == velquin::monster_ai::kScripted) {
        // Under a script it walks to the target and does nothing else: no
        // chase, no blow, no change of pace.
        GoToPointSMonster(object);
    } else {
        monster::Decide(object, *data, now);
        MonsterRun(object);
    }
    MonsterMove(object);
    if (data->state != state::kChase) {
        monster::FaceVelocity(*data);
    }
    MonsterDraw(object);
}
