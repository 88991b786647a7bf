/*
 * Builds, steps and tears down a player object, whose state lives in one PlayerData block that
 * input, ground, movement and drawing code read and change in turn. Creation binds the handlers,
 * gets the block from one of two set-ups and fills in the start values. Each active step then runs
 * in a fixed order: death check, ground, special states, script or keys, the work of the resulting
 * state, movement and drawing. The step's movement gathers in dx and dy, which are cleared once
 * the picture has been chosen.
 */
#include "plugins/player/player_kind.h"

#include <cstdlib>

#include "os/system/clock.h"
#include "plugins/include/object_record.h"
#include "plugins/player/character/character_file.h"
#include "plugins/player/ground.h"
#include "plugins/player/heroine/heroine.h"
#include "plugins/player/movement.h"
#include "plugins/player/player_actions.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_drawing.h"
#include "plugins/player/player_input.h"
#include "plugins/player/player_states.h"
#include "plugins/player/special_states.h"

namespace velquin::player {
namespace {

constexpr const char* kPlayerClass = "PLAYERCLASS";
constexpr const char* kStartMap = "quessa's room.map";
constexpr float kStartX = 250;
constexpr float kStartY = 200;
constexpr int32_t kStartLayer = 1;
constexpr float kStartSpeed = 3.0f;
constexpr uint32_t kInvulnerableAfterRecovery = 1000;

// A party member without the heroine's set-up still gets a block and the
// common handlers, so that everything the kind writes has a place.
void SetUpPlainMember(GameObject* object) {
    Bind(object, kCalcPlayer, object->calc, object->calcName);
    Bind(object, kMessagePlayer, object->message, object->messageName);
    // Zeroed memory, so a field that FillStartValues leaves alone starts at 0. If the allocation
    // fails, the size stays 0 as well, to agree with the null pointer.
    object->privateData = std::calloc(1, sizeof(PlayerData));
    object->privateSize = object->privateData != nullptr ? sizeof(PlayerData) : 0;
}

// Runs after the set-up, because hp and mp are copied from the maxima already in the block. The
// map and the inventory obtained here are held until DestroyPlayerObject releases them.
void FillStartValues(GameObject* object, PlayerData& data, int32_t character) {
    const EngineServices& services = Services(object);
    data.character = character;
    data.map = services.LoadMap(kStartMap);
    data.x = kStartX;
    data.y = kStartY;
    data.layer = kStartLayer;
    data.width = kFrameWidth;
    data.height = kFrameHeight;
    data.hp = data.maxHp;
    data.mp = data.maxMp;
    data.gold = 0;
    data.level = 1;
    for (SpecialStateSlot& slot : data.specialStates) {
        slot = {};
    }
    data.attacker = 0;
    data.controllable = 1;
    data.scripted = 0;
    data.invulnerable = 0;
    data.attackDone = 0;
    data.mayTalk = 1;
    data.strBonus = data.altStrBonus = data.dexBonus = data.evadeBonus = 0;
    data.defenseBonus = data.magicStrBonus = data.magicDefBonus = 0;
    data.carriedObject = 0;
    data.pictureOffsetX = data.pictureOffsetY = 0;
    data.groundMaterial = 0;
    data.firstButtonItem = data.secondButtonItem = data.equippedItem = 0;
    data.armourItems[0] = data.armourItems[1] = data.armourItems[2] = 0;
    data.powerMoveItem = data.powerMoveStepHook = data.powerMoveDrawHook = 0;
    data.inventory = services.CreateInventory(object->handle);
    data.footprintAlternation = 1;
    data.footprintX = Whole(data.x);
    data.footprintY = Whole(data.y);
    data.speed = kStartSpeed;
    RememberSafeSpot(data);
    services.SetCamera(1, 1, data.map);
}

bool IsRecovered(const PlayerData& data) {
    // Unsigned subtraction survives the clock's wrap: a tick of 4294967000 read against a clock of
    // 800 gives 1096 ms, which is past the 1000. The end of a pick-up or a throw also renews
    // recoveryTick, and so starts this wait over.
    return data.invulnerable != 0 && Now() - data.recoveryTick > kInvulnerableAfterRecovery;
}

// In the states left out here SettleState does not run either, so a hit, a fall or an attack is
// not turned back to standing by the keys.
bool TakesMovementInput(const PlayerData& data) {
    namespace s = player_state;
    switch (data.state) {
        case s::kStand:
        case s::kWalk:
        case s::kRun:
        case s::kPushing:
        case s::kHolding:
        case s::kHoldingWalk:
        case s::kHoldingRun:
        case s::kClimbing:
            return data.controllable != 0;
        default:
            return false;
    }
}

// The work that follows the input: pushed back, falling, striking, talking.
void RunStateWork(GameObject* object, PlayerData& data) {
    namespace s = player_state;
    // Input comes earlier in the same step, so a USE set by the first button is handled here at
    // once. A frozen player who is hit or dying matches no branch and stays where she is.
    if ((data.state == s::kBeingHit || data.state == s::kDying) && !IsFrozen(data)) {
        KnockBack(object, data);
    } else if (data.state == s::kFalling) {
        StepFall(object, data);
    } else if (data.state == s::kPowerMove) {
        RunHook(object, data.powerMoveStepHook);
    } else if (data.state == s::kAttack) {
        TestAttack(object, data);
    } else if (data.state == s::kUse) {
        TalkOrUse(object, data);
    }
}

}  // namespace

uint32_t Now() {
    return os::GetTickCount();
}

void CreatePlayerObject(GameObject* object, int32_t character) {
    const EngineServices& services = Services(object);
    object->calc = nullptr;
    object->message = nullptr;
    Bind(object, kDestroyPlayer, object->destroy, object->destroyName);
    object->className = services.AddName(kPlayerClass);
    object->messageQueue = services.CreateMessageQueue();
    if (character == kKoplio) {
        SetUpPlainMember(object);
    } else {
        SetUpHeroine(object, character);
    }
    // Without a block there is nothing to fill, and the object keeps only its handlers, class name
    // and queue.
    if (PlayerData* data = PlayerDataOf(object)) {
        FillStartValues(object, *data, character);
    }
}

void DestroyPlayerObject(GameObject* object) {
    const EngineServices& services = Services(object);
    // The block may be missing if its allocation failed; the message queue and the names belong to
    // the object itself and are released either way.
    if (PlayerData* data = PlayerDataOf(object)) {
        for (uint32_t animation : data->animations) {
            services.ReleaseAnimation(animation);
        }
        for (uint32_t image : {data->reservedImage, data->reservedImage2}) {
            services.DeleteImage(image);
        }
        services.ReleaseInventory(data->inventory);
        services.ReleaseMap(data->map);
    }
    services.ReleaseMessageQueue(object->messageQueue);
    object->messageQueue = 0;
    ReleaseRecordNames(object);
}

void StepPlayer(GameObject* object, PlayerData& data) {
    namespace s = player_state;
    // While play is halted only the drawing runs, yet it may still advance animations and make the
    // state changes their ends bring.
    if (!Services(object).IsPlayModeActive()) {
        DrawPlayer(object, data);
        return;
    }
    // DYING and DEAD are the last two states, so the comparison starts the death once and keeps
    // later steps from restarting its animation.
    if (data.hp < 1 && data.state < s::kDying) {
        data.state = s::kDying;
        RestartAnimation(object, data, player_animation::kDying, AttackerFacing(data));
    }
    ApplyGround(object, data);
    HandlePlayerSpecialStates(object, data);
    if (IsRecovered(data)) {
        data.invulnerable = 0;
    }
    if (data.scripted != 0) {
        WalkToScriptTarget(object, data);
    }
    if (TakesMovementInput(data)) {
        ReadMovementInput(object, data);
    }
    // Read whatever the state, since a frozen player's struggle against a spell is handled there
    // too.
    ReadMenuKeys(object, data);
    RunStateWork(object, data);
    if (data.state != s::kSleep) {
        MovePlayer(object, data);
    }
    DrawPlayer(object, data);
    // Cleared only after drawing, which reads dy to tell a moving climber from a still one. Held
    // keys set both again next step; without the reset the player would keep moving after their
    // release.
    data.dx = 0;
    data.dy = 0;
}

}  // namespace velquin::player
