// A monster's picture: the frame of the animation its state plays, the
// states that end with their animation, and the sprite queued on its layer,
// split where the ground above hides its upper part, with a red flash over
// it while a hit shows.
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;
namespace state = velquin::monster_state;

namespace velquin::monster {
namespace {

constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kDrawTinted = 8;
// The picture's rows above this line from its bottom go to the layer above,
// unless the ground above is walkable at the point that tests it.
constexpr int32_t kSplit = 26;
constexpr int32_t kNoSplit = -1;
constexpr int32_t kSplitTestX = 16;
constexpr int32_t kSplitTestY = 16;
constexpr int32_t kFlashFade = 8;
constexpr int32_t kFullRed = 255;

bool IsMoving(const MonsterData& monster) {
    return monster.vx != 0 || monster.vy != 0;
}

// A hurt is over: back to the state it broke off, a blow's end as a wander.
void EndHurt(GameObject* object, MonsterData& monster, bool wanderOn) {
    monster.state = monster.savedState;
    if (monster.state == state::kAttack) {
        monster.state = state::kWander;
        if (wanderOn) {
            WanderMonster(object);
        }
    }
}

void Hurt(GameObject* object, MonsterData& monster) {
    const EngineServices& services = Services(object);
    if (monster.hitAnim != 0) {
        monster.frame = services.GetAnimationImage(monster.hitAnim, monster.facing);
        if (services.IsAnimationDone(monster.hitAnim, monster.facing)) {
            EndHurt(object, monster, true);
        }
    } else if (Elapsed(Now(), monster.hurtEndTick) > 0) {
        EndHurt(object, monster, false);
    }
}

void Attacking(GameObject* object, MonsterData& monster) {
    const EngineServices& services = Services(object);
    monster.frame = services.GetAnimationImage(monster.attackAnim, monster.facing);
    if (services.IsAnimationDone(monster.attackAnim, monster.facing)) {
        monster.state = state::kWander;
        monster.lastAttackTick = Now();
        monster.wasInRange = 0;
        WanderMonster(object);
    }
}

// The frame of the state; false once the death has played out and the
// object is gone.
bool PickFrame(GameObject* object, MonsterData& monster) {
    const EngineServices& services = Services(object);
    switch (monster.state) {
        case state::kAttack:
            Attacking(object, monster);
            return true;
        case state::kHurt:
            Hurt(object, monster);
            return true;
        case state::kDying:
            monster.frame = services.GetAnimationImage(monster.deathAnim, 0);
            if (services.IsAnimationDone(monster.deathAnim, 0)) {
                services.DestroyObject(object->handle);
                return false;
            }
            return true;
        case state::kWander:
        case state::kReady:
            if (!IsMoving(monster)) {
                monster.frame =
                    services.GetAnimationFrameImage(monster.standAnim, monster.facing, 0);
                return true;
            }
            [[fallthrough]];
        case state::kChase:
        case state::kFlee:
            monster.frame = services.GetAnimationImage(monster.walkAnim, monster.facing);
            return true;
        case state::kStand:
            monster.frame = services.GetAnimationFrameImage(monster.standAnim, monster.facing, 0);
            return true;
        default:
            return true;
    }
}

void Queue(const GameObject* object, MonsterData& monster) {
    const EngineServices& services = Services(object);
    // Without a picture (a missing animation) it keeps the size it had.
    uint32_t image = monster.frame;
    if (image == 0) {
        return;
    }
    monster.width = services.GetImageWidth(image);
    monster.height = services.GetImageHeight(image);
    int32_t x = standard::WholePixel(monster.x);
    int32_t y = standard::WholePixel(monster.y);
    const int32_t sortX = standard::WholePixel(monster.x + monster.width / 2);
    const bool hiddenAbove = !services.IsPointWalkable(
        object->map, standard::Offset(x, kSplitTestX), standard::Offset(y, kSplitTestY),
        standard::Offset(monster.layer, 1));
    if (hiddenAbove) {
        services.QueueSpritesSplit(1, &image, &x, &y, &kDrawTransparent, sortX, y, monster.layer,
                                   kSplit, 0);
    } else {
        services.QueueSprites(1, &image, &x, &y, sortX, y, monster.layer, kDrawTransparent, 0);
    }
    if (monster.hitFlash != 0) {
        // Redder as the flash nears its end.
        const auto left = static_cast<int32_t>(Elapsed(monster.flashEndTick, Now()));
        const int32_t colour = services.MakeColor(kFullRed - left / kFlashFade, 0, 0);
        services.QueueSpritesSplit(1, &image, &x, &y, &kDrawTinted, sortX, y, monster.layer,
                                   hiddenAbove ? kSplit : kNoSplit, colour);
    }
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void MonsterDraw(GameObject* object) {
    MonsterData* data = monster::MonsterOf(object);
    if (data == nullptr || !monster::PickFrame(object, *data)) {
        return;
    }
    monster::Queue(object, *data);
}
