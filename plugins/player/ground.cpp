/*
 * Applies the effect of the ground under a player's feet. ApplyGround looks up the material at the
 * feet, runs the matching effect and then stores the material, which the next call compares
 * against to notice stepping onto a ledge. RememberSafeSpot records the place to which a pit later
 * returns the player, so it has to run before a pit is met.
 */
#include "plugins/player/ground.h"

#include <cstdlib>

#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 60;
constexpr uint32_t kWadingSoundGap = 500;
constexpr int32_t kHurtingDamage = 3;
constexpr int32_t kFootprintGap = 6;
constexpr const char* kWadingSound = "sounds\\walkwater.wav";
constexpr const char* kSplashSound = "sounds\\splash.wav";
constexpr const char* kFootprintKind = "CreateAnimObject";
constexpr const char* kFootprintSprites = "Footprints.npx";
constexpr int32_t kFootprintDrawKind = 6;

// Relies on the falling states being numbered without a gap from kFallStart to kLanding.
bool IsFalling(const PlayerData& data) {
    return data.state >= player_state::kFallStart && data.state <= player_state::kLanding;
}

void Wade(const GameObject* object, PlayerData& data) {
    const uint32_t now = Now();
    // The unsigned subtraction stays right when the tick counter wraps: from 4294967196 to 100 it
    // gives 200, still inside the gap.
    if (data.state == player_state::kStand || IsBird(data) ||
        now - data.wadingSoundTick < kWadingSoundGap) {
        return;
    }
    data.wadingSoundTick = now;
    Services(object).PlaySoundEffect(kWadingSound, 0);
}

void PutBackFromPit(const GameObject* object, PlayerData& data) {
    if (IsFalling(data) || IsBird(data)) {
        return;
    }
    data.x = static_cast<float>(data.safeX);
    data.y = static_cast<float>(data.safeY);
    data.layer = data.safeLayer;
    Services(object).PlaySoundEffect(kSplashSound, 0);
}

void Hurt(GameObject* object, PlayerData& data) {
    // Turns the player round, as from 1 to 3, before the damage message goes out, so its handler
    // already sees the new facing.
    data.facing = (data.facing + 2) % 4;
    Services(object).SendObjectMessage(object->handle, "DAMAGE",
                                       static_cast<int32_t>(object->handle), kHurtingDamage);
}

// A footprint every few pixels on soft ground, alternating between the two
// feet's places.
void LeaveFootprint(const GameObject* object, PlayerData& data) {
    const int32_t x = Whole(data.x);
    const int32_t y = Whole(data.y);
    // Moving 6 pixels along either axis is enough for the next print.
    if (IsBird(data) || (std::abs(x - data.footprintX) < kFootprintGap &&
                         std::abs(y - data.footprintY) < kFootprintGap)) {
        return;
    }
    const bool alternate = data.footprintAlternation != 0;
    const bool odd = data.facing % 2 != 0;
    // The first print of a pair is at (8, 56) from the player. The second is at (18, 56) for an
    // even facing and at (8, 50) for an odd one, so the feet lie apart across the direction of
    // walking.
    const CreateParam params[] = {
        IntParam(x + (!alternate || odd ? 8 : 18)),
        IntParam(y + (!alternate || !odd ? 56 : 50)),
        IntParam(data.layer),
        TextParam(kFootprintSprites),
        IntParam(data.facing),
        IntParam(kFootprintDrawKind),
        IntParam(1),
        IntParam(0),
    };
    Services(object).CreateObject(kFootprintKind, params, data.map);
    data.footprintAlternation = alternate ? 0 : 1;
    data.footprintX = x;
    data.footprintY = y;
}

}  // namespace

bool IsBird(const PlayerData& data) {
    return HasSpecialState(data, special_state::kSongbird);
}

void RememberSafeSpot(PlayerData& data) {
    data.safeX = Whole(data.x);
    data.safeY = Whole(data.y);
    data.safeLayer = data.layer;
}

void ApplyGround(GameObject* object, PlayerData& data) {
    const int32_t ground = Services(object).GetMaterialAt(data.map, Whole(data.x) + kFeetX,
                                                          Whole(data.y) + kFeetY, data.layer);
    switch (ground) {
        case material::kWater:
        case material::kShallowWater:
            Wade(object, data);
            break;
        case material::kClimbable:
            // Without this test the climbing state would be entered afresh on each call.
            if (data.state != player_state::kClimbing) {
                EnterState(object, data, player_state::kClimbing);
            }
            break;
        case material::kLedge:
            // A fall in progress keeps its start: its drop grows from it.
            if (data.groundMaterial != material::kLedge && !IsFalling(data)) {
                data.ledgeTick = 0;
            }
            break;
        case material::kPit:
            PutBackFromPit(object, data);
            break;
        case material::kHurting:
            Hurt(object, data);
            break;
        case material::kSoft:
            LeaveFootprint(object, data);
            break;
        default:
            break;
    }
    // A negative material does not end a climb; only a known material other than kClimbable does.
    if (data.state == player_state::kClimbing && ground >= 0 && ground != material::kClimbable) {
        EnterState(object, data, player_state::kStand);
    }
    // Stored last, because the ledge case above needs the material of the previous call.
    data.groundMaterial = ground;
}

}  // namespace velquin::player
