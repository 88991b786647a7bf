/*
 * Turns an item object into a move that charges, and runs that move on a player. CreateMove swaps
 * the item's block for a larger one; HandleMoveMessage then drains the charge on "DAMAGE" and,
 * once it is down to 0, lets "USE" start the move on the sender. The start puts two export names
 * in the player's hook fields, and those hooks come back through PerformanceOf, which finds the
 * move by her power-move slot. EndMove clears the hooks again.
 */
#include "plugins/inventory/moves/power_move.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/item_kind.h"

namespace velquin::inventory {
namespace {

constexpr int32_t kDrawOffsetX = -15;
constexpr int32_t kDrawOffsetY = -11;
constexpr int32_t kStrikeFactor = 3;

// Saturates instead of wrapping: three times a STR of 1000000000 gives 2147483647, not a negative
// damage.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The exact size is what marks a block as a move's, so a plain item's block gives null and is
// never read past its end.
PowerMoveData* MoveBlock(GameObject* object) {
    return object->privateData != nullptr && object->privateSize == sizeof(PowerMoveData)
               ? static_cast<PowerMoveData*>(object->privateData)
               : nullptr;
}

// The move of the kind that the handle's object is; null for anything else.
PowerMoveData* MoveOf(const EngineServices& services, uint32_t handle, const MoveKind& kind) {
    GameObject* item = handle != 0 ? services.GetGameObject(handle) : nullptr;
    if (item == nullptr) {
        return nullptr;
    }
    // Both kinds have blocks of the same size, so the size alone cannot tell them apart; the
    // Destroy name does.
    const char* destroy = services.GetWorldName(item->destroyName);
    return destroy != nullptr && std::strcmp(destroy, kind.destroyExport) == 0 ? MoveBlock(item)
                                                                               : nullptr;
}

// Only the names the moves made are released: a saved game may put any
// handle in the hook fields.
bool IsHookName(const char* text) {
    for (const MoveKind* kind : {&kPowerBlowKind, &kUlulatingKind}) {
        if (std::strcmp(text, kind->attackHook) == 0 || std::strcmp(text, kind->drawHook) == 0) {
            return true;
        }
    }
    return false;
}

void ClearHook(const EngineServices& services, uint32_t& hook) {
    const char* text = hook != 0 ? services.GetName(hook) : nullptr;
    if (text != nullptr && IsHookName(text)) {
        services.ReleaseName(hook);
    }
    // Zeroed even when the name was not released, so a handle the moves did not make is dropped
    // and left alone.
    hook = 0;
}

void SetHook(const EngineServices& services, uint32_t& hook, const char* exportName) {
    ClearHook(services, hook);
    hook = services.AddName(exportName);
}

void SetCharge(PowerMoveData& move, int64_t charge) {
    // Drain beyond 0 is not saved up: a charge of 5 drained by 20 becomes 0, not -15.
    move.charge = Clamped(std::max<int64_t>(charge, 0));
}

// The player stops, and her step and draw go through the move's hooks. The
// attack target of an earlier fight is no one the move holds.
int32_t StartMove(const EngineServices& services, PowerMoveData& move, PlayerData& player,
                  int32_t user, const MoveKind& kind) {
    player.dx = 0;
    player.dy = 0;
    player.attackDone = 0;
    player.attacker = 0;
    player.state = player_state::kPowerMove;
    SetHook(services, player.powerMoveStepHook, kind.attackHook);
    SetHook(services, player.powerMoveDrawHook, kind.drawHook);
    services.ResetAnimation(move.animation, FacingOf(player));
    move.user = static_cast<uint32_t>(user);
    // A move that is not staged keeps its charge of 0 here; its attack hook has to set it back to
    // full. `move` must already be in the player's power-move slot, or the first hook to call
    // PerformanceOf ends it.
    if (kind.staged) {
        move.stage = -1;
        move.charge = kFullCharge;
    }
    services.PlaySoundEffect(kind.startSound, 0);
    return 0;
}

}  // namespace

void CreateMove(GameObject* object, const MoveKind& kind) {
    const EngineServices& services = *object->services;
    if (object->privateData == nullptr || object->privateSize < sizeof(ItemData)) {
        return;
    }
    // Allocated before anything is changed, so that a failure leaves a working plain item.
    auto* move = static_cast<PowerMoveData*>(std::calloc(1, sizeof(PowerMoveData)));
    if (move == nullptr) {
        return;
    }
    // The name handles in the record pass to the new block with this copy, which must come before
    // the old block is freed.
    std::memcpy(&move->item, object->privateData, sizeof(ItemData));
    std::free(object->privateData);
    object->privateData = move;
    object->privateSize = sizeof(PowerMoveData);
    services.ReleaseName(move->item.description);
    move->item.description = services.AddName(kind.description);
    move->animation = services.CreateAnimation(kind.animationFile);
    move->drawOffsetX = kDrawOffsetX;
    move->drawOffsetY = kDrawOffsetY;
    move->stage = -1;
    move->lastStage = kind.lastStage;
    // A new move starts spent and needs 100 points of drain before its first use.
    move->charge = kFullCharge;
    services.ReleaseName(object->destroyName);
    object->destroy = DestroyMove;
    object->destroyName = services.AddName(kind.destroyExport);
}

void DestroyMove(GameObject* object) {
    if (const PowerMoveData* move = MoveBlock(object)) {
        // The animation handle is kept in the block, so it is released before the item's own
        // tear-down.
        object->services->ReleaseAnimation(move->animation);
    }
    DestroyItem(object);
}

int32_t HandleMoveMessage(GameObject* object, const char* message, int32_t sender,
                          MessageValue value, const MoveKind& kind) {
    PowerMoveData* move = MoveBlock(object);
    if (move == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kGetStr) == 0) {
        // Answers how far the move has charged: 0 at a charge of 100, 65 at 35, and 100 when
        // ready.
        return Clamped(int64_t{kFullCharge} - move->charge);
    }
    if (std::strcmp(message, msg::kDamage) == 0) {
        SetCharge(*move, move->charge - kind.drain(static_cast<int32_t>(value)));
        // The drain is a side effect, and the sender is still told that the message was not
        // handled.
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kUse) == 0 && move->charge <= 0) {
        const EngineServices& services = *object->services;
        if (PlayerData* user = LivePlayerData(services, static_cast<uint32_t>(sender))) {
            return StartMove(services, *move, *user, sender, kind);
        }
    }
    return msg::kNotHandled;
}

Performance PerformanceOf(GameObject* object, const MoveKind& kind) {
    const EngineServices& services = *object->services;
    // The hooks run on the player's object, not on the item, so `object` is looked up as a player
    // here.
    PlayerData* player = LivePlayerData(services, object->handle);
    if (player == nullptr) {
        return {};
    }
    PowerMoveData* move = MoveOf(services, player->powerMoveItem, kind);
    if (move == nullptr) {
        // Without this she would stay in the power-move state, with no move left to end it.
        EndMove(object, *player);
        return {};
    }
    return {player, move};
}

void EndMove(const GameObject* object, PlayerData& player) {
    player.state = player_state::kStand;
    ClearHook(*object->services, player.powerMoveStepHook);
    ClearHook(*object->services, player.powerMoveDrawHook);
}

uint32_t HeldTarget(const GameObject* object, PlayerData& player) {
    if (player.attacker != 0 && object->services->GetGameObject(player.attacker) == nullptr) {
        player.attacker = 0;
    }
    return player.attacker;
}

int32_t FacingOf(const PlayerData& player) {
    // The result serves as an animation sequence number, so a stray facing of 7 is drawn as 3 and
    // -1 as 0.
    return std::clamp(player.facing, msg::kDirDown, msg::kDirLeft);
}

int32_t StrikeDamage(const PlayerData& player) {
    // Only `str` is read, so a boost held in `strBonus` adds nothing: a STR of 12 strikes for 36.
    return Clamped(int64_t{kStrikeFactor} * player.str);
}

void ShowFrame(PlayerData& player, const PowerMoveData& move, uint32_t image) {
    player.lastImage = image;
    player.pictureOffsetX = move.drawOffsetX;
    player.pictureOffsetY = move.drawOffsetY;
}

bool IsSequenceOver(const EngineServices& services, uint32_t animation, int32_t sequence) {
    // The frame count is tested first, so an empty sequence ends the move without relying on the
    // engine to report it done.
    return services.GetAnimationFrameCount(animation, sequence) < 1 ||
           services.IsAnimationDone(animation, sequence);
}

}  // namespace velquin::inventory

// One tear-down for both moves, under the name each binds.
VELQUIN_EXPORT void DestroyPowerBlow(velquin::GameObject* object) {
    velquin::inventory::DestroyMove(object);
}
// The second name is needed although the code is the same, because MoveOf tells the kinds apart by
// it.
VELQUIN_EXPORT void DestroyUlulating(velquin::GameObject* object)
    __attribute__((alias("DestroyPowerBlow")));
