/*
 * Carries out the player's use and attack on whatever a box beside the foot box meets. Talking and
 * striking share one collision search and differ in the box and in what is sent to each object
 * found. Use tries talk first and falls back to the first button's item, which may switch the
 * state to an attack or a spell. The strike then rolls hit and damage for each target separately.
 */
#include "plugins/player/player_actions.h"

#include <algorithm>

#include "os/system/random.h"
#include "plugins/player/movement.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr int32_t kReach = 32;
constexpr int32_t kLeastHitChance = 25;

// The box in front of the feet, a step's reach away.
Rect BoxInFront(const PlayerData& data) {
    // The 24 pixel foot box moves by 32, which leaves a gap of 8 pixels between the two. The
    // facing is clamped because it indexes the offset tables.
    Rect box = CollisionBox(data);
    const int32_t dx[] = {0, kReach, 0, -kReach};
    const int32_t dy[] = {kReach, 0, -kReach, 0};
    const int32_t facing = std::clamp(data.facing, 0, 3);
    box.left += dx[facing];
    box.right += dx[facing];
    box.top += dy[facing];
    box.bottom += dy[facing];
    return box;
}

// Where the strike reaches, from the foot box, by facing.
Rect AttackBox(const PlayerData& data) {
    // Each box overlaps the foot box by 6 pixels, so a target pressed against the player is still
    // met. With the frame at (0, 0) the foot box is (4, 40, 28, 64), and facing right gives (22,
    // 24, 54, 66).
    const Rect f = CollisionBox(data);
    switch (data.facing) {
        case 1:
            return {f.right - 6, f.bottom - 40, f.right + 26, f.bottom + 2};
        case 2:
            return {f.left - 8, f.top - 26, f.left + 34, f.top + 6};
        case 3:
            return {f.left - 26, f.bottom - 40, f.left + 6, f.bottom + 2};
        default:
            return {f.left - 8, f.bottom - 6, f.left + 34, f.bottom + 26};
    }
}

// Calls `each` for every object the rectangle meets but the player; answers
// whether there was any.
template <typename Each>
bool ForEachObjectIn(const GameObject* object, const PlayerData& data, const Rect& box, Each each) {
    const EngineServices& services = Services(object);
    uint32_t* found = services.CheckCollisions(object->handle, &box, data.layer, data.map);
    if (found == nullptr) {
        return false;
    }
    bool any = false;
    // The player's own handle marks the end of the list, so the loop relies on it being there.
    for (const uint32_t* at = found; *at != object->handle; ++at) {
        any = true;
        each(*at);
    }
    services.FreeEngineMemory(found);
    return any;
}

// Strength 10 allows a spread of at most 3, so the damage lies between 7 and 13; a result below 1
// is raised to 1.
int32_t Damage(const PlayerData& data) {
    const int32_t bonus = data.firstButtonInUse != 0 ? data.strBonus : data.altStrBonus;
    const int32_t strength = bonus + data.str;
    // Bonuses can make the strength negative: the spread's range stays at
    // least one.
    const int32_t spread = os::Random() % std::max(strength / 3 + 1, 1);
    const int32_t damage = os::Random() % 2 == 0 ? strength - spread : strength + spread;
    return std::max(damage, 1);
}

void StrikeAt(const GameObject* object, const PlayerData& data, uint32_t target) {
    const EngineServices& services = Services(object);
    const int32_t evade = services.SendObjectMessage(target, "GETEVADE", 0, 0);
    // DEX 20 against evasion 60 gives 60, which rolls of 0 to 60 meet. The floor leaves even a
    // hopeless strike a chance.
    const int32_t chance = std::max(data.dex - evade + 100, kLeastHitChance);
    if (chance >= os::Random() % 100) {
        services.SendObjectMessage(target, "DAMAGE", static_cast<int32_t>(object->handle),
                                   Damage(data));
    }
}

}  // namespace

void ActWithButtonItem(GameObject* object, PlayerData& data, uint32_t& slot, bool magicAllowed) {
    const uint32_t item = ButtonItem(object, data, slot);
    if (item == 0) {
        EnterState(object, data, player_state::kAttack);
        return;
    }
    const ItemType type = TypeOfItem(object, data, item);
    switch (type.type) {
        case kItemUsedAtOnce:
        case kItemUsedAtOnceToo:
            if (Services(object).UseInventoryObject(data.inventory, item,
                                                    static_cast<int32_t>(object->handle)) < 1) {
                slot = 0;
            }
            break;
        case kItemInert:
            break;
        case kItemSpell:
            if (magicAllowed) {
                EnterState(object, data, player_state::kMagic);
            }
            break;
        default:
            EnterState(object, data, player_state::kAttack);
            break;
    }
}

void TalkOrUse(GameObject* object, PlayerData& data) {
    const int32_t player = static_cast<int32_t>(object->handle);
    const bool talked = ForEachObjectIn(object, data, BoxInFront(data), [&](uint32_t other) {
        Services(object).SendObjectMessage(other, "TALK", player, 0);
    });
    if (!talked) {
        // Set before the item acts, since the damage roll picks its strength bonus by this flag.
        data.firstButtonInUse = 1;
        ActWithButtonItem(object, data, data.firstButtonItem, true);
    }
    data.dx = 0;
    data.dy = 0;
    // An item that started an attack or a spell has already left USE, and that new state must
    // survive.
    if (data.state == player_state::kUse) {
        EnterState(object, data, player_state::kStand);
    }
}

void TestAttack(GameObject* object, PlayerData& data) {
    if (data.attackDone != 0) {
        return;
    }
    const bool struck = ForEachObjectIn(object, data, AttackBox(data),
                                        [&](uint32_t target) { StrikeAt(object, data, target); });
    // Meeting an object ends the testing even if the roll missed; an empty box leaves the next
    // step free to try again.
    if (struck) {
        data.attackDone = 1;
    }
    data.dx = 0;
    data.dy = 0;
}

}  // namespace velquin::player
