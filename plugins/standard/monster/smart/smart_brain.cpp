// The smart brain, one step of it every world step: a monster that chases
// the player round walls and strikes her within reach, backs off right
// after each blow, wanders while she is out of range or hides, and under a
// script only walks to the script's target.
#include "plugins/standard/monster/making/own_plugin.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace state = velquin::monster_state;

namespace velquin::monster {
namespace {

bool KeepsStill(int32_t brainState) {
    return brainState == state::kAttack || brainState == state::kHurt ||
           brainState == state::kDying;
}

// The choice of a free monster: strike within reach once the attack period
// is over, wander while the player is out of range, back off right after a
// blow, else chase.
void Choose(GameObject* object, MonsterData& monster, uint32_t now) {
    if (PlayerWithinSMonster(object, monster, true, {0, 0}) && AttackPeriodOver(monster, now)) {
        InterceptSMonster(object);
        SMonsterAttackPlayer(object);
    } else if (!PlayerWithinSMonster(object, monster, false, {0, 0})) {
        WanderSMonster(object);
    } else if (Elapsed(now, monster.lastAttackTick) < kRetreatTime) {
        RunSMonster(object);
    } else {
        InterceptSMonster(object);
    }
    RunOwnRoutine("MonsterRun", object);
}

// The brain's own choices and the move they make, for a monster that is
// not hurt; one that strikes, is hurt or dies keeps still.
void Decide(GameObject* object, MonsterData& monster, uint32_t now) {
    if (monster.state != state::kDying &&
        IsInvisiblePlayer(object, NearestPlayer(object, monster))) {
        monster.state = state::kWander;
        WanderMonster(object);
    } else if (monster.ai == monster_ai::kScripted) {
        GoToPointSMonster(object);
    } else if (KeepsStill(monster.state)) {
        return;
    } else {
        Choose(object, monster, now);
    }
    SimpleMoveSMonster(object);
}

// The facing follows a move of its own, but not a chase, which faces for
// itself, nor a blow, nor a step within reach.
void Face(GameObject* object, MonsterData& monster) {
    if (monster.state == state::kChase || monster.state == state::kAttack ||
        (monster.vx == 0 && monster.vy == 0)) {
        return;
    }
    if (!PlayerWithinSMonster(object, monster, true, {0, 0})) {
        FaceCourse(monster);
    }
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void CalcSMonster(GameObject* object) {
    const uint32_t now = monster::Now();
    MonsterData* data = monster::BeginBrainStep(object, SimpleMoveSMonster, now);
    if (data == nullptr) {
        return;
    }
    if (data->state != state::kHurt) {
        monster::Decide(object, *data, now);
    }
    if (data->state == state::kHurt) {
        monster::RunOwnRoutine("MonsterOuch", object);
        SimpleMoveSMonster(object);
    } else {
        monster::Face(object, *data);
    }
    // Right after a blow the monster is drawn turned about at every step.
    if (monster::Elapsed(monster::Now(), data->lastAttackTick) < monster::kRetreatTime) {
        data->facing = monster::Reversed(data->facing);
    }
    MonsterDraw(object);
}
