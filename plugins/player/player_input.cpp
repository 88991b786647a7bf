#include "plugins/player/player_input.h"

#include <cstdio>
#include <iterator>

#include "plugins/include/messages.h"
#include "plugins/player/ground.h"
#include "plugins/player/player_actions.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

namespace s = player_state;

// The bound actions the player reads, numbered as the input manager numbers
// them.
namespace action {
constexpr int32_t kMoveUp = 0;
constexpr int32_t kMoveDown = 1;
constexpr int32_t kMoveRight = 2;
constexpr int32_t kMoveLeft = 3;
constexpr int32_t kInventory = 4;
constexpr int32_t kRun = 5;
constexpr int32_t kAttack1 = 6;
constexpr int32_t kAttack2 = 7;
constexpr int32_t kSave = 9;
constexpr int32_t kLoad = 10;
constexpr int32_t kSound = 11;
constexpr int32_t kMusic = 12;
constexpr int32_t kEscape = 14;
constexpr int32_t kAutoSave = 15;
constexpr int32_t kHelp = 17;
constexpr int32_t kSpecialAttack = 18;
}  // namespace action

// The actions that are not read on the player's own device come from the
// first one.
constexpr int32_t kFirstDevice = 0;
// Down held on a ledge for longer than this drops the player off it.
constexpr uint32_t kLedgeDelay = 500;
// The struggle against a spell that holds the player frozen.
constexpr int32_t kStruggleDamage = 2;
constexpr const char* kSpellClass = "Magic";
constexpr const char* kClickSound = "sounds\\click.wav";
constexpr const char* kAutoSaveName = "AutoSave";
constexpr const char* kPartyNames[] = {"THAEL", "KOPLIO", "QUESSA", "CASSIA"};

// A direction key: the axis it moves along, the way and the facing it gives.
struct Direction {
    int32_t action;
    float PlayerData::*axis;
    float sign;
    int32_t facing;
};

// In the order they are read: a later key overrides the facing of an earlier one.
constexpr Direction kDirections[] = {
    {action::kMoveLeft, &PlayerData::dx, -1.0f, 3},
    {action::kMoveRight, &PlayerData::dx, 1.0f, 1},
    {action::kMoveUp, &PlayerData::dy, -1.0f, 2},
    {action::kMoveDown, &PlayerData::dy, 1.0f, 0},
};

struct MenuKey {
    int32_t action;
    const char* menu;
};

constexpr MenuKey kMenuKeys[] = {
    {action::kSave, "save"},
    {action::kLoad, "load"},
    {action::kEscape, "replay_menu"},
    {action::kHelp, "help"},
};
constexpr const char* kInventoryMenu = "invmenu";

bool Triggered(const GameObject* object, int32_t action, int32_t device) {
    return Services(object).IsActionTriggered(action, device);
}

bool Held(const GameObject* object, int32_t action, int32_t device) {
    return Services(object).IsActionDown(action, device);
}

int32_t PlayerId(const GameObject* object) {
    return static_cast<int32_t>(object->handle);
}

bool IsDazed(const PlayerData& data) {
    return HasSpecialState(data, special_state::kDazed);
}

bool IsDroppingOff(const PlayerData& data) {
    return data.state >= s::kFallStart && data.state <= s::kLanding;
}

// Walking and running last only while their keys are held: each step starts
// from standing (or holding) and the keys set them again.
void SettleState(PlayerData& data) {
    data.previousState = data.state;
    if (data.state == s::kWalk || data.state == s::kRun) {
        data.state = s::kStand;
    } else if (data.state == s::kHoldingWalk || data.state == s::kHoldingRun) {
        data.state = s::kHolding;
    }
}

// RUN slows the player to a walk: the directions take the speed it sets
// before they enter RUN themselves.
void ReadWalkKey(GameObject* object, PlayerData& data) {
    if (data.state != s::kClimbing && Triggered(object, action::kRun, data.inputDevice)) {
        EnterState(object, data, data.carrying != 0 ? s::kHoldingWalk : s::kWalk);
    }
}

void ReadDirections(GameObject* object, PlayerData& data) {
    const bool dazed = IsDazed(data);
    for (const Direction& direction : kDirections) {
        if (!Held(object, direction.action, data.inputDevice)) {
            continue;
        }
        data.facing = dazed ? (direction.facing + 2) % 4 : direction.facing;
        data.*direction.axis = (dazed ? -direction.sign : direction.sign) * data.speed;
        if (data.state != s::kClimbing && data.state != s::kPushing) {
            EnterState(object, data, s::kRun);
        }
    }
}

// Down held on a ledge for long enough drops the player off it; letting go
// starts the wait over.
void ReadLedgeDrop(GameObject* object, PlayerData& data) {
    const bool down = Held(object, action::kMoveDown, kFirstDevice);
    if (down && !IsDazed(data) && !IsBird(data) && data.groundMaterial == material::kLedge) {
        const uint32_t now = Now();
        if (data.ledgeTick == 0) {
            data.ledgeTick = now;
        }
        if (now - data.ledgeTick > kLedgeDelay) {
            EnterState(object, data, s::kFallStart);
        }
    } else if (!down && !IsDroppingOff(data)) {
        data.ledgeTick = 0;
    }
}

void KeepHolding(PlayerData& data) {
    if (data.carrying == 0) {
        return;
    }
    if (data.state == s::kRun) {
        data.state = s::kHoldingRun;
    } else if (data.state == s::kStand) {
        data.state = s::kHolding;
    }
}

// The carried object flies off the way the player faces.
void Throw(GameObject* object, PlayerData& data) {
    const uint32_t carried = data.carriedObject;
    EnterState(object, data, s::kThrowing);
    Services(object).SendObjectMessage(carried, msg::kLaunch, PlayerId(object), data.facing);
}

void ReadFirstButton(GameObject* object, PlayerData& data) {
    if (!Triggered(object, action::kAttack1, data.inputDevice)) {
        return;
    }
    data.firstButtonInUse = 1;
    if (data.carrying != 0) {
        Throw(object, data);
    } else if (data.mayTalk != 0) {
        data.state = s::kUse;
    }
}

void ReadSecondButton(GameObject* object, PlayerData& data) {
    if (!Triggered(object, action::kAttack2, data.inputDevice)) {
        return;
    }
    if (data.carrying != 0) {
        Throw(object, data);
        return;
    }
    data.firstButtonInUse = 0;
    ActWithButtonItem(object, data, data.secondButtonItem, !IsBird(data));
}

void ReadSpecialAttack(const GameObject* object, PlayerData& data) {
    if (!Triggered(object, action::kSpecialAttack, kFirstDevice)) {
        return;
    }
    if (const uint32_t item = ButtonItem(object, data, data.powerMoveItem)) {
        Services(object).UseInventoryObject(data.inventory, item, PlayerId(object));
    }
}

// The digit of the party member's number, pressed last, shows where it stands.
void ShowPosition(const GameObject* object, const PlayerData& data) {
    if (data.character < 0 || data.character >= static_cast<int32_t>(std::size(kPartyNames))) {
        return;
    }
    int32_t row = 0;
    const char* key = Services(object).GetLastKey(&row, data.inputDevice);
    if (key == nullptr || key[0] != '0' + data.character) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s: %d, %d, Layer: %d", kPartyNames[data.character],
                  Whole(data.x), Whole(data.y), data.layer);
    Services(object).ShowNotice(text, 1);
}

void ReadMenus(const GameObject* object) {
    const EngineServices& services = Services(object);
    for (const MenuKey& key : kMenuKeys) {
        if (Triggered(object, key.action, kFirstDevice)) {
            services.PushMenu(key.menu, nullptr);
        }
    }
    if (Triggered(object, action::kAutoSave, kFirstDevice)) {
        services.ShowNotice("Saving game: AutoSave", 0);
        services.SaveGame(kAutoSaveName);
    }
    if (Triggered(object, action::kInventory, kFirstDevice)) {
        services.SetSpeaker(object->handle);
        services.PushMenu(kInventoryMenu, nullptr);
    }
}

void SwitchSound(const GameObject* object) {
    const EngineServices& services = Services(object);
    const bool on = services.IsSoundEnabled();
    services.SetSoundEnabled(on ? 0 : 1);
    services.ShowNotice(on ? "Sound Off" : "Sound On", 0);
}

// Both kinds of music go on together, and off together.
void SwitchMusic(const GameObject* object, const PlayerData& data) {
    const EngineServices& services = Services(object);
    if (!services.IsCDMusicEnabled() && !services.IsMusicEnabled()) {
        services.SetCDMusicEnabled(1);
        services.SetMusicEnabled(1);
        if (const char* song = services.GetMapMusic(data.map)) {
            services.PlayMusic(song, 0);
        }
        services.PlayCDTrack(services.GetMapCDTrack(data.map), 0);
        services.ShowNotice("Music On", 0);
    } else {
        services.SetCDMusicEnabled(0);
        services.SetMusicEnabled(0);
        services.StopCDAudio(0);
        services.StopMusic(0);
        services.ShowNotice("Music Off", 0);
    }
}

// A frozen player struggles: each press hurts the nearest spell that holds it.
void Struggle(const GameObject* object, const PlayerData& data) {
    const EngineServices& services = Services(object);
    const uint32_t spell =
        services.FindNearestObject(kSpellClass, Whole(data.x), Whole(data.y), data.layer);
    services.SendObjectMessage(spell, msg::kDamage, PlayerId(object), kStruggleDamage);
    services.PlaySoundEffect(kClickSound, 0);
}

}  // namespace

void ReadMovementInput(GameObject* object, PlayerData& data) {
    SettleState(data);
    if (data.controlMode != kDrivenByDevice) {
        return;
    }
    ReadWalkKey(object, data);
    ReadDirections(object, data);
    ReadLedgeDrop(object, data);
    KeepHolding(data);
    ReadFirstButton(object, data);
    ReadSecondButton(object, data);
    ReadSpecialAttack(object, data);
}

void ReadMenuKeys(GameObject* object, PlayerData& data) {
    ShowPosition(object, data);
    if (data.controlMode != kDrivenByDevice) {
        return;
    }
    ReadMenus(object);
    if (Triggered(object, action::kSound, data.inputDevice)) {
        SwitchSound(object);
    }
    if (Triggered(object, action::kMusic, kFirstDevice)) {
        SwitchMusic(object, data);
    }
    if (IsFrozen(data) && (Triggered(object, action::kAttack1, data.inputDevice) ||
                           Triggered(object, action::kAttack2, data.inputDevice))) {
        Struggle(object, data);
    }
}

}  // namespace velquin::player
