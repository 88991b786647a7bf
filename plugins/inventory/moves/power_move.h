// What the two power moves share: the item they turn their object into, the
// charge that the player's experience runs down, the start of a move on the
// player who uses it, and how the player's hooks find the move again.
#pragma once

#include <cstdint>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"
#include "plugins/inventory/moves/power_move_data.h"

namespace velquin::inventory {

// The charge of a move just made or spent; it is ready at 0 or below.
inline constexpr int32_t kFullCharge = 100;

// What tells one move from the other.
struct MoveKind {
    const char* description;
    const char* animationFile;
    // The export the object's Destroy is bound to; its name on the object
    // tells a move of this kind after a load too.
    const char* destroyExport;
    const char* attackHook;
    const char* drawHook;
    const char* startSound;
    int32_t lastStage;
    // The charge that "DAMAGE" of so many points drains.
    int64_t (*drain)(int32_t points);
    // Spent as it starts, and played in stages from -1 on.
    bool staged;
};

extern const MoveKind kPowerBlowKind;
extern const MoveKind kUlulatingKind;

// Makes the item object a move of the kind: its block, description,
// animation and Destroy.
void CreateMove(GameObject* object, const MoveKind& kind);
// The item's tear-down, and the move's animation with it.
void DestroyMove(GameObject* object);
int32_t HandleMoveMessage(GameObject* object, const char* message, int32_t sender,
                          MessageValue value, const MoveKind& kind);

// A player in a move, as her hooks see it.
struct Performance {
    PlayerData* player = nullptr;
    PowerMoveData* move = nullptr;
};
// The player and the move of the kind in her power-move slot. When her slot
// holds none (emptied mid-move, unequipped, another move, a saved game) the
// move is over and she stands; then, as for an object that is no player,
// the answer holds no move.
Performance PerformanceOf(GameObject* object, const MoveKind& kind);
// The move is over: she stands and the hooks go.
void EndMove(const GameObject* object, PlayerData& player);

// The attack target; one that is gone is let go, and 0 answered.
uint32_t HeldTarget(const GameObject* object, PlayerData& player);
// The facing, within 0 to 3 whatever the block holds.
int32_t FacingOf(const PlayerData& player);
// Three times the base STR.
int32_t StrikeDamage(const PlayerData& player);
// The frame the player shows this draw, at the move's offsets.
void ShowFrame(PlayerData& player, const PowerMoveData& move, uint32_t image);
// Whether the sequence has played to its end; a set that did not load holds
// none, which ends it at once.
bool IsSequenceOver(const EngineServices& services, uint32_t animation, int32_t sequence);

}  // namespace velquin::inventory
