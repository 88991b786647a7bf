#include "plugins/player/player_messages.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/include/warp_data.h"
#include "plugins/player/character/character_file.h"
#include "plugins/player/ground.h"
#include "plugins/player/movement.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"
#include "plugins/player/special_states.h"

namespace velquin::player {
namespace {

namespace s = player_state;

constexpr const char* kDamageNumberKind = "CreateDamageNum";
constexpr const char* kDamageDigits = "rednumbers.npx";
constexpr int32_t kDamageNumberX = 11;
constexpr int32_t kDamageNumberY = 22;
constexpr int32_t kHitShake = 2;
constexpr const char* kHitSound = "sounds\\quessahit.wav";
constexpr const char* kMoneySound = "sounds\\money.wav";
// Each gain of experience charges the power move by one of these, times 1 to 3.
constexpr int32_t kPowerMoveCharge = 5;

// One message as a handler sees it. Every value the player reads is an
// integer or a handle: the low 32 bits of the value sent.
struct Call {
    GameObject* object;
    PlayerData& data;
    int32_t sender;
    int32_t value;

    const EngineServices& services() const { return Services(object); }
    int32_t self() const { return static_cast<int32_t>(object->handle); }
};

using Handler = int32_t (*)(const Call& call);

int32_t LowBits(MessageValue value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(value)));
}

int32_t AddBonus(int32_t& bonus, int32_t base, int32_t value) {
    bonus = Add(bonus, value);
    return Add(base, bonus);
}

int32_t Unhandled() {
    return msg::kNotHandled;
}

int32_t GainExperience(const Call& call) {
    PlayerData& data = call.data;
    data.xp = Add(data.xp, call.value);
    if (data.powerMoveItem != 0) {
        call.services().SendObjectMessage(data.powerMoveItem, msg::kDamage, call.self(),
                                          (os::Random() % 3 + 1) * kPowerMoveCharge);
    }
    const char* file = LevelUpFile(data.character);
    if (data.xp >= data.nextLevelXp && file != nullptr) {
        LoadExpGain(call.object, file);
    }
    return Unhandled();
}

int32_t Sleep(const Call& call) {
    PlayerData& data = call.data;
    data.hp = data.maxHp;
    data.mp = data.maxMp;
    for (int32_t slot = 0; slot < special_state::kCount; ++slot) {
        if (data.specialStates[slot].active != 0) {
            EndSpecialState(data, slot);
        }
    }
    return 0;
}

// A value above 0 starts the state for that many milliseconds or adds them to
// its time; 0 or less ends it.
template <int32_t kSlot>
int32_t StartOrEndState(const Call& call) {
    if (call.value > 0) {
        StartSpecialState(call.object, call.data, kSlot, call.value);
    } else if (call.data.specialStates[kSlot].active != 0) {
        EndSpecialState(call.data, kSlot);
    }
    return Unhandled();
}

bool TakesDamage(const PlayerData& data) {
    return data.invulnerable == 0 && data.state < s::kBeingHit && data.state != s::kPowerMove;
}

int32_t TakeDamage(const Call& call) {
    PlayerData& data = call.data;
    if (!TakesDamage(data)) {
        return Unhandled();
    }
    const EngineServices& services = call.services();
    data.attacker = static_cast<uint32_t>(call.sender);
    data.attackerFacing = services.SendObjectMessage(data.attacker, msg::kGetDir, call.self(), 0);
    data.hp = std::max(Subtract(data.hp, call.value), 0);
    ShowDamageNumber(call.object, data, call.value, true);
    services.SetScreenShake(kHitShake);
    data.invulnerable = 1;
    const bool dead = data.hp == 0;
    data.state = dead ? s::kDying : s::kBeingHit;
    RestartAnimation(call.object, data,
                     dead ? player_animation::kDying : player_animation::kBeingHit,
                     AttackerFacing(data));
    services.PlaySoundEffect(kHitSound, 0);
    return Unhandled();
}

// Where a change of map puts the player.
struct Arrival {
    std::string file;
    float x;
    float y;
    int32_t layer;
};

// The first half of a change of map: the foot box leaves the old map's grid
// and the player takes her new place on the loaded map. Answers the old map,
// which the caller lets go once the others are told.
uint32_t LeaveForMap(const Call& call, const Arrival& arrival) {
    PlayerData& data = call.data;
    const EngineServices& services = call.services();
    const Rect oldBox = CollisionBox(data);
    services.RemoveCollisionRects(call.object->handle, &oldBox, data.layer, data.map);
    const uint32_t oldMap = data.map;
    data.x = arrival.x;
    data.y = arrival.y;
    data.layer = arrival.layer;
    data.map = services.LoadMap(arrival.file.c_str());
    return oldMap;
}

// The second half: the camera looks at her on the new map, and only then does
// the old map go; the foot box joins the new map's grid. The camera is aimed
// after the others are told, as another player's change of map aims it too.
int32_t SettleOnMap(const Call& call, uint32_t oldMap) {
    PlayerData& data = call.data;
    const EngineServices& services = call.services();
    services.SetCamera(Whole(data.x) + services.GetScreenWidth() / 2,
                       Whole(data.y) + services.GetScreenHeight() / 2, data.map);
    services.ReleaseMap(oldMap);
    const Rect box = CollisionBox(data);
    services.AddCollisionRect(call.object->handle, &box, data.layer, data.map);
    // The pit's put-back spot of the old map means nothing on the new one.
    RememberSafeSpot(data);
    return static_cast<int32_t>(data.map);
}

// The text of a name handle, copied: loading a map adds names of its own,
// which may move the table's texts.
std::optional<std::string> NameText(const EngineServices& services, uint32_t name) {
    const char* text = services.GetName(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

// The value names the map file.
int32_t ChangeMap(const Call& call) {
    const std::optional<std::string> file =
        NameText(call.services(), static_cast<uint32_t>(call.value));
    if (!file) {
        return Unhandled();
    }
    const PlayerData& data = call.data;
    return SettleOnMap(call, LeaveForMap(call, {*file, data.x, data.y, data.layer}));
}

bool HasName(const char* name, const char* wanted) {
    return name != nullptr && std::strcmp(name, wanted) == 0;
}

// A copy of the sender's block when the sender is a map warp with the whole
// block; nothing for any other sender.
std::optional<MapWarpData> WarpBlockOf(const EngineServices& services, int32_t sender) {
    const auto handle = static_cast<uint32_t>(sender);
    const GameObject* warp = services.GetGameObject(handle);
    if (warp == nullptr || warp->privateData == nullptr ||
        warp->privateSize < sizeof(MapWarpData) ||
        !HasName(services.GetObjectClassName(handle), kWarpClass) ||
        !HasName(services.GetObjectInstanceName(handle), kMapWarpInstance)) {
        return std::nullopt;
    }
    MapWarpData block;
    std::memcpy(&block, warp->privateData, sizeof(block));
    return block;
}

bool RefusesWarps(const PlayerData& data) {
    return data.state == s::kBeingHit || data.state == s::kRecovering || data.state == s::kDying ||
           data.state == s::kDead;
}

// The other objects of the players' class follow to the new map. Followers
// read the value as the handle of the loaded map; another player reads it as
// the name of the map file, so it is given the destination's name and loads
// the same map itself.
void BringOthersAlong(const Call& call, uint32_t destName) {
    const EngineServices& services = call.services();
    uint32_t* found = services.FindObjects(msg::kPlayerClass, nullptr);
    for (const uint32_t* other = found; other != nullptr && *other != 0; ++other) {
        if (*other == call.object->handle) {
            continue;
        }
        const bool player = PlayerDataOf(services.GetGameObject(*other)) != nullptr;
        const uint32_t value = player ? destName : call.data.map;
        services.SendObjectMessage(*other, msg::kChangeMap, call.sender, value);
    }
    services.FreeEngineMemory(found);
}

// The sender is a map warp: its block names where it leads. While hurt or
// dying the player is pushed back out of it instead.
int32_t HitWarp(const Call& call) {
    PlayerData& data = call.data;
    const EngineServices& services = call.services();
    const std::optional<MapWarpData> warp = WarpBlockOf(services, call.sender);
    if (!warp) {
        return Unhandled();
    }
    if (RefusesWarps(data)) {
        data.x -= data.dx;
        data.y -= data.dy;
        return Unhandled();
    }
    std::optional<std::string> file = NameText(services, warp->destMap);
    if (!file) {
        return Unhandled();
    }
    const uint32_t oldMap = LeaveForMap(call, {std::move(*file), static_cast<float>(warp->destX),
                                               static_cast<float>(warp->destY), warp->destLayer});
    if (data.carrying != 0 && data.carriedObject != 0) {
        services.SendObjectMessage(data.carriedObject, msg::kChangeMap, call.self(), data.map);
        services.SendObjectMessage(data.carriedObject, msg::kSetLayer, call.self(), data.layer);
    }
    BringOthersAlong(call, warp->destMap);
    SettleOnMap(call, oldMap);
    return Unhandled();
}

int32_t RegisterFootBox(const Call& call) {
    const Rect box = CollisionBox(call.data);
    call.services().AddCollisionRect(call.object->handle, &box, call.data.layer, call.data.map);
    return Unhandled();
}

// The sender hands its device and control mode over and takes this player's;
// only another player's whole block is read, never this player's own.
int32_t SwitchPlayers(const Call& call) {
    const EngineServices& services = call.services();
    const auto sender = static_cast<uint32_t>(call.sender);
    PlayerData* other = PlayerDataOf(services.GetGameObject(sender));
    if (other == nullptr || other == &call.data ||
        !HasName(services.GetObjectClassName(sender), msg::kPlayerClass)) {
        return Unhandled();
    }
    std::swap(call.data.controlMode, other->controlMode);
    std::swap(call.data.inputDevice, other->inputDevice);
    call.data.switchMark = 1;
    other->switchMark = 1;
    return Unhandled();
}

int32_t AttackMe(const Call& call) {
    if (call.data.state != s::kAttack) {
        EnterState(call.object, call.data, s::kAttack);
        call.data.attacker = static_cast<uint32_t>(call.sender);
    }
    return Unhandled();
}

int32_t PushMe(const Call& call) {
    if (call.value == msg::kStartPushing && call.data.state != s::kPushing) {
        EnterState(call.object, call.data, s::kPushing);
    } else if (call.value == msg::kStopPushing) {
        call.data.state = s::kStand;
    }
    return Unhandled();
}

int32_t PickMeUp(const Call& call) {
    PlayerData& data = call.data;
    if (data.carrying == 0) {
        data.carrying = call.sender != 0 ? 1 : 0;
        data.carriedObject = static_cast<uint32_t>(call.sender);
        EnterState(call.object, data, s::kPickUp);
    }
    return Unhandled();
}

bool TakesPush(const PlayerData& data) {
    return data.controllable != 0 && data.state != s::kPowerMove;
}

void Script(PlayerData& data) {
    data.controllable = 0;
    data.scripted = 1;
}

bool OnScriptTarget(const PlayerData& data) {
    return data.scripted != 0 && data.x == static_cast<float>(data.scriptTargetX) &&
           data.y == static_cast<float>(data.scriptTargetY);
}

struct Entry {
    const char* name;
    Handler handler;
};

// Names not listed answer -1: among them the saved game's "SAVE" and "LOAD",
// which leave a player nothing to do.
constexpr Entry kHandlers[] = {
    // Queries.
    {msg::kGetPosX, [](const Call& c) { return Whole(c.data.x + c.data.pictureOffsetX); }},
    {msg::kGetPosY, [](const Call& c) { return Whole(c.data.y + c.data.pictureOffsetY); }},
    {msg::kGetWidth, [](const Call& c) { return c.data.width; }},
    {msg::kGetHeight, [](const Call& c) { return c.data.height; }},
    {msg::kGetLayer, [](const Call& c) { return c.data.layer; }},
    {msg::kGetDir, [](const Call& c) { return c.data.facing; }},
    {msg::kGetFrame, [](const Call& c) { return static_cast<int32_t>(c.data.lastImage); }},
    {msg::kGetEvade, [](const Call& c) { return c.data.evade; }},
    {msg::kGetStr, [](const Call& c) { return c.data.str; }},
    {msg::kGetAltStr, [](const Call& c) { return Add(c.data.str, c.data.altStrBonus); }},
    {msg::kGetGameHeight, [](const Call&) { return msg::kBodyHeight; }},
    {msg::kScriptQuery,
     [](const Call& c) { return OnScriptTarget(c.data) ? msg::kOnTarget : msg::kOffTarget; }},
    // Stats; each answers the new value.
    {msg::kIncHp,
     [](const Call& c) { return c.data.hp = std::min(Add(c.data.hp, c.value), c.data.maxHp); }},
    {msg::kIncMp,
     [](const Call& c) {
         return c.data.mp = std::clamp(Add(c.data.mp, c.value), 0, std::max(c.data.maxMp, 0));
     }},
    {msg::kIncMaxHp, [](const Call& c) { return c.data.maxHp = Add(c.data.maxHp, c.value); }},
    {msg::kIncMaxMp, [](const Call& c) { return c.data.maxMp = Add(c.data.maxMp, c.value); }},
    {msg::kIncGold,
     [](const Call& c) {
         if (c.value != 0) {
             c.services().PlaySoundEffect(kMoneySound, 0);
         }
         return c.data.gold = Add(c.data.gold, c.value);
     }},
    {msg::kIncStr, [](const Call& c) { return AddBonus(c.data.strBonus, c.data.str, c.value); }},
    {msg::kIncAltStr,
     [](const Call& c) { return AddBonus(c.data.altStrBonus, c.data.str, c.value); }},
    {msg::kIncDefense,
     [](const Call& c) { return AddBonus(c.data.defenseBonus, c.data.defense, c.value); }},
    {msg::kIncDex, [](const Call& c) { return AddBonus(c.data.dexBonus, c.data.dex, c.value); }},
    {msg::kIncEvade,
     [](const Call& c) { return AddBonus(c.data.evadeBonus, c.data.evade, c.value); }},
    {msg::kIncMagicStr,
     [](const Call& c) { return AddBonus(c.data.magicStrBonus, c.data.magicStr, c.value); }},
    {msg::kIncMagicDef,
     [](const Call& c) { return AddBonus(c.data.magicDefBonus, c.data.magicDef, c.value); }},
    {msg::kIncXp, GainExperience},
    {msg::kSleep, Sleep},
    // Setters.
    {msg::kSetPosX,
     [](const Call& c) {
         c.data.x = static_cast<float>(c.value);
         return Unhandled();
     }},
    {msg::kSetPosY,
     [](const Call& c) {
         c.data.y = static_cast<float>(c.value);
         return Unhandled();
     }},
    {msg::kSetLayer, [](const Call& c) { return c.data.layer = c.value; }},
    {msg::kPushX,
     [](const Call& c) {
         if (TakesPush(c.data)) {
             c.data.dx += static_cast<float>(c.value);
         }
         return Unhandled();
     }},
    {msg::kPushY,
     [](const Call& c) {
         if (TakesPush(c.data)) {
             c.data.dy += static_cast<float>(c.value);
         }
         return Unhandled();
     }},
    {msg::kPlayerPoison, StartOrEndState<special_state::kPoison>},
    {msg::kPlayerDazed, StartOrEndState<special_state::kDazed>},
    {msg::kPlayerInvisible, StartOrEndState<special_state::kInvisible>},
    {msg::kPlayerFrozen, StartOrEndState<special_state::kFrozen>},
    {msg::kParalyze,
     [](const Call& c) {
         c.data.controllable = c.value == msg::kReleaseParalysis ? 1 : 0;
         return Unhandled();
     }},
    // Script control.
    {msg::kScriptSetDir,
     [](const Call& c) {
         c.data.facing = c.value;
         return Unhandled();
     }},
    {msg::kScriptFreeze,
     [](const Call& c) {
         Script(c.data);
         c.data.scriptTargetX = Whole(c.data.x);
         c.data.scriptTargetY = Whole(c.data.y);
         return Unhandled();
     }},
    {msg::kScriptTargetX,
     [](const Call& c) {
         Script(c.data);
         c.data.scriptTargetX = c.value;
         return Unhandled();
     }},
    {msg::kScriptTargetY,
     [](const Call& c) {
         Script(c.data);
         c.data.scriptTargetY = c.value;
         return Unhandled();
     }},
    {msg::kScriptRelease,
     [](const Call& c) {
         c.data.controllable = 1;
         c.data.scripted = 0;
         return Unhandled();
     }},
    // What other objects ask of the player.
    {msg::kAttackMe, AttackMe},
    {msg::kPushMe, PushMe},
    {msg::kPickMeUp, PickMeUp},
    {msg::kCollisionRect, RegisterFootBox},
    {msg::kSwitchPlayers, SwitchPlayers},
    {msg::kDamage, TakeDamage},
    {msg::kChangeMap, ChangeMap},
    {msg::kHitWarp, HitWarp},
};

}  // namespace

const char* LevelUpFile(int32_t character) {
    switch (character) {
        case kThael:
            return "config\\thael.cfg";
        case kKoplio:
            return "config\\koplio.cfg";
        case kQuessa:
        case kCassia:
            return "config\\quessa.cfg";
        default:
            return nullptr;
    }
}

int32_t HandlePlayerMessage(GameObject* object, PlayerData& data, const char* message,
                            int32_t sender, MessageValue value) {
    const Entry* found = std::find_if(
        std::begin(kHandlers), std::end(kHandlers),
        [message](const Entry& entry) { return std::strcmp(entry.name, message) == 0; });
    if (found == std::end(kHandlers)) {
        return Unhandled();
    }
    return found->handler(Call{object, data, sender, LowBits(value)});
}

void ShowDamageNumber(const GameObject* object, const PlayerData& data, int32_t value, bool spark) {
    const EngineServices& services = Services(object);
    // The number rises on the top layer, which moves with the player's own.
    services.CopyLayerParallax(data.map, services.GetLayerCount(data.map), data.layer);
    const CreateParam params[] = {IntParam(Whole(data.x + kDamageNumberX)),
                                  IntParam(Whole(data.y + kDamageNumberY)), IntParam(value),
                                  TextParam(kDamageDigits), IntParam(spark ? 1 : 0)};
    services.CreateObject(kDamageNumberKind, params, data.map);
}

}  // namespace velquin::player
