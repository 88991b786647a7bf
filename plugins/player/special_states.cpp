/*
 * Keeps one timer per slot in the player's block and turns the running ones into effects: a tint,
 * poison damage, a halt, or a bonus that comes off at the end. StartSpecialState arms a slot,
 * HandlePlayerSpecialStates ends the timed ones that are due through EndSpecialState and then
 * steps the poison, and PlayerSpecialStateFrameColor blends the colour. They share the tinted
 * flag, which the poison step toggles and the colour step reads and writes back.
 */
#include "plugins/player/special_states.h"

#include <algorithm>
#include <limits>

#include "plugins/player/player_block.h"
#include "plugins/player/player_messages.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

namespace k = special_state;
namespace s = player_state;

constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kPoisonMs = 1250;
constexpr int32_t kPoisonDamage = 1;

bool IsValidSlot(int32_t slot) {
    return slot >= 0 && slot < k::kCount;
}

// Ticks compared across the clock's wrap: whether `tick` has come.
bool HasCome(uint32_t tick, uint32_t now) {
    // The unsigned difference survives the wrap: tick 0xFFFFFF00 and now 0x00000100 give 512, so
    // the tick has come. This holds while the two lie less than 2^31 ms apart.
    return static_cast<int32_t>(now - tick) >= 0;
}

void TakeOff(int32_t& field, int32_t amount) {
    field = Subtract(field, amount);
}

void Freeze(GameObject* object, PlayerData& data) {
    data.dx = 0;
    data.dy = 0;
    Services(object).SetScreenShake(0);
    data.invulnerable = 0;
    EnterState(object, data, s::kStand);
}

// Relies on the numeric order of the states: kBeingHit and those above it take no poison damage.
// StepPoison moves poisonTick on even then, so a skipped hit is not made up later.
void HurtByPoison(GameObject* object, PlayerData& data) {
    if (data.invulnerable != 0 || data.state >= s::kBeingHit) {
        return;
    }
    data.hp = std::max(Subtract(data.hp, kPoisonDamage), 0);
    ShowDamageNumber(object, data, kPoisonDamage, false);
    if (data.hp == 0) {
        data.state = s::kDying;
        // StepPoison stops blinking from kDying on, so the tint set here stays lit while the
        // poison lasts.
        data.tinted = 1;
        RestartAnimation(object, data, player_animation::kDying, AttackerFacing(data));
    }
}

// The slot's amount holds the tick of the next blink.
void StepPoison(GameObject* object, PlayerData& data) {
    SpecialStateSlot& poison = data.specialStates[k::kPoison];
    const uint32_t now = Now();
    if (data.state < s::kDying && HasCome(static_cast<uint32_t>(poison.amount), now)) {
        data.tinted = data.tinted != 0 ? 0 : 1;
        poison.amount = static_cast<int32_t>(now + kBlinkMs);
    }
    if (HasCome(poison.poisonTick, now)) {
        HurtByPoison(object, data);
        poison.poisonTick = now + kPoisonMs;
    }
}

// A channel moved towards n takes n when it is still 0, else the mean.
int32_t Towards(int32_t channel, int32_t n) {
    return channel == 0 ? n : (channel + n) / 2;
}

}  // namespace

void StartSpecialState(GameObject* object, PlayerData& data, int32_t slot, int32_t ms) {
    if (!IsValidSlot(slot)) {
        return;
    }
    SpecialStateSlot& state = data.specialStates[slot];
    const uint32_t now = Now();
    const auto length = static_cast<uint32_t>(std::max(ms, 0));
    state.active = 1;
    state.timed = 1;
    data.tinted = 1;
    // A running state is extended, a finished one starts afresh. With now 10000 and 5000 ms, an
    // end at 12000 becomes 17000, while an end at 9000 gives 15000.
    state.endTick = HasCome(state.endTick, now) ? now + length : state.endTick + length;
    switch (slot) {
        case k::kPoison:
            state.amount = static_cast<int32_t>(now + kBlinkMs);
            state.poisonTick = now + kPoisonMs;
            break;
        case k::kInvisible:
            data.tinted = 0;
            break;
        case k::kFrozen:
            // Untimed, so the expiry loop passes it by and only a call of EndSpecialState frees
            // the player.
            state.timed = 0;
            Freeze(object, data);
            break;
        default:
            break;
    }
}

void EndSpecialState(PlayerData& data, int32_t slot) {
    if (!IsValidSlot(slot)) {
        return;
    }
    SpecialStateSlot& state = data.specialStates[slot];
    state.active = 0;
    // Drops the time still left; otherwise the next start would add its length to the old end.
    state.endTick = Now();
    data.tinted = 0;
    const int32_t amount = state.amount;
    switch (slot) {
        case k::kStrBoost:
            TakeOff(data.strBonus, amount);
            TakeOff(data.altStrBonus, amount);
            break;
        case k::kDexBoost:
            TakeOff(data.dexBonus, amount);
            break;
        case k::kEvadeBoost:
            TakeOff(data.evadeBonus, amount);
            break;
        case k::kDefenseBoost:
            TakeOff(data.defenseBonus, amount);
            break;
        case k::kMagicStrBoost:
            TakeOff(data.magicStrBonus, amount);
            break;
        case k::kMagicDefBoost:
            TakeOff(data.magicDefBonus, amount);
            break;
        case k::kMaxHpBoost:
            TakeOff(data.maxHp, amount);
            // The current points fall by the whole boost too: 30 of 120 with a boost of 20 becomes
            // 10 of 100.
            data.hp = std::max(Subtract(data.hp, amount), 0);
            break;
        case k::kMaxMpBoost:
            TakeOff(data.maxMp, amount);
            data.mp = std::max(Subtract(data.mp, amount), 0);
            break;
        default:
            break;
    }
}

void HandlePlayerSpecialStates(GameObject* object, PlayerData& data) {
    const uint32_t now = Now();
    // Expiry comes before the poison step, so poison that has just run out neither blinks nor
    // hurts again.
    for (int32_t slot = 0; slot < k::kCount; ++slot) {
        const SpecialStateSlot& state = data.specialStates[slot];
        if (state.active != 0 && state.timed != 0 && HasCome(state.endTick, now)) {
            EndSpecialState(data, slot);
        }
    }
    if (HasSpecialState(data, k::kFrozen)) {
        Services(object).SetScreenShake(0);
    }
    if (HasSpecialState(data, k::kPoison)) {
        StepPoison(object, data);
    }
}

int32_t PlayerSpecialStateFrameColor(const GameObject* object, PlayerData& data) {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool tinted = false;
    if (HasSpecialState(data, k::kPoison)) {
        red = Towards(red, 255);
        green /= 2;
        blue = Towards(blue, 255);
    }
    // The order of the blends matters. Poison alone gives (255, 0, 255); dazed on top makes it
    // (255, 255, 202), and frozen after that (127, 255, 228).
    if (HasSpecialState(data, k::kDazed)) {
        red = Towards(red, 255);
        green = Towards(green, 255);
        blue = Towards(blue, 150);
        tinted = true;
    }
    if (HasSpecialState(data, k::kFrozen)) {
        red /= 2;
        green = Towards(green, 255);
        blue = Towards(blue, 255);
        tinted = true;
    }
    // The poison blinks its tint on and off, over whatever else tints her.
    if (HasSpecialState(data, k::kPoison)) {
        tinted = data.tinted != 0;
    }
    // Without poison the flag is rebuilt from dazed and frozen alone, so the 1 that
    // StartSpecialState sets for a boost does not outlast this call.
    data.tinted = tinted ? 1 : 0;
    return Services(object).MakeColor(red, green, blue);
}

}  // namespace velquin::player
