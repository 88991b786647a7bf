// Ululating: the player seizes the first object in front of her, holds it
// through four stages of her song while she closes in and it is pushed on,
// and lets it go with a blow of three times her STR, paid for with her MP.
// It spends its charge as it starts.
#include <algorithm>

#include "os/system/clock.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/moves/power_move.h"
#include "plugins/inventory/moves/strike_area.h"

namespace velquin::inventory {
namespace {

constexpr int32_t kStages = 4;
constexpr int32_t kFacings = 4;
constexpr int32_t kHold = 1;
constexpr int32_t kMpCost = -20;
constexpr float kPullSpeed = 3.0f;
constexpr const char* kSongRises = "sounds\\special attack 2.wav";

// Unsigned, as the charge has always been drained: two thirds, rounded down.
int64_t DrainTwoThirds(int32_t points) {
    return (2u * static_cast<uint32_t>(points)) / 3u;
}

int32_t Send(const GameObject* object, uint32_t target, const char* message, int32_t value) {
    return object->services->SendObjectMessage(target, message,
                                               static_cast<int32_t>(object->handle), value);
}

// The first object struck is held. A test that could be made ends the
// seizing, whether it found anyone or not.
void Seize(const GameObject* object, PlayerData& player) {
    const auto struck = StruckObjects(object, player);
    if (!struck) {
        return;
    }
    if (!struck->empty()) {
        player.attacker = struck->front();
        Send(object, player.attacker, msg::kParalyze, kHold);
    }
    player.attackDone = 1;
}

// The player closes in on the held target at her pull speed while it is
// pushed on by 0 to 3 pixels, as far as it stands ahead of her.
void Pull(const GameObject* object, PlayerData& player, uint32_t target) {
    const int64_t tx = int64_t{Send(object, target, msg::kGetPosX, 0)} + 16;
    const int64_t ty = int64_t{Send(object, target, msg::kGetPosY, 0)} + 64;
    player.dx = 0;
    player.dy = 0;
    Send(object, target, msg::kParalyze, kHold);
    const auto push = static_cast<int32_t>(os::GetTickCount() % 4);
    const auto x = static_cast<double>(player.x);
    const auto y = static_cast<double>(player.y);
    switch (FacingOf(player)) {
        case msg::kDirDown:
            if (static_cast<double>(ty) > y + 64) {
                player.dy = kPullSpeed;
                Send(object, target, msg::kPushY, push);
            }
            break;
        case msg::kDirRight:
            if (static_cast<double>(tx) > x + 32) {
                player.dx = kPullSpeed;
                Send(object, target, msg::kPushX, push);
            }
            break;
        case msg::kDirUp:
            if (static_cast<double>(ty) < y + 32) {
                player.dy = -kPullSpeed;
                Send(object, target, msg::kPushY, -push);
            }
            break;
        default:
            if (static_cast<double>(tx) < x) {
                player.dx = -kPullSpeed;
                Send(object, target, msg::kPushX, -push);
            }
            break;
    }
}

void SeizeAndPull(GameObject* object) {
    const Performance in = PerformanceOf(object, kUlulatingKind);
    if (in.move == nullptr || in.player->attackDone != 0) {
        return;
    }
    if (HeldTarget(object, *in.player) == 0) {
        Seize(object, *in.player);
    }
    if (const uint32_t target = HeldTarget(object, *in.player)) {
        Pull(object, *in.player, target);
    }
}

// The held target takes the blow and is let go; the singer pays her MP.
void Release(const GameObject* object, PlayerData& player) {
    const uint32_t target = HeldTarget(object, player);
    if (target == 0) {
        return;
    }
    Send(object, target, msg::kDamage, StrikeDamage(player));
    Send(object, object->handle, msg::kIncMp, kMpCost);
    Send(object, target, msg::kParalyze, msg::kReleaseParalysis);
}

int32_t SequenceOf(int32_t facing, int32_t stage) {
    return facing + kFacings * stage;
}

// Each stage's sequence of her facing plays once; the end of the last ends
// the move.
void DrawStages(GameObject* object) {
    const Performance in = PerformanceOf(object, kUlulatingKind);
    if (in.move == nullptr) {
        return;
    }
    const EngineServices& services = *object->services;
    PowerMoveData& move = *in.move;
    const int32_t facing = FacingOf(*in.player);
    // A saved game may hold any stage: the set has four.
    const int32_t last = std::clamp(move.lastStage, 0, kStages - 1);
    if (move.stage < 0 || move.stage > last) {
        move.stage = 0;
        services.ResetAnimation(move.animation, SequenceOf(facing, 0));
    }
    const int32_t sequence = SequenceOf(facing, move.stage);
    ShowFrame(*in.player, move, services.GetAnimationImage(move.animation, sequence));
    if (!IsSequenceOver(services, move.animation, sequence)) {
        return;
    }
    if (move.stage < last) {
        ++move.stage;
        if (move.stage == last - 1) {
            services.PlaySoundEffect(kSongRises, 0);
        }
        const int32_t next = SequenceOf(facing, move.stage);
        services.ResetAnimation(move.animation, next);
        ShowFrame(*in.player, move, services.GetAnimationFrameImage(move.animation, next, 0));
        return;
    }
    Release(object, *in.player);
    EndMove(object, *in.player);
}

}  // namespace

const MoveKind kUlulatingKind = {
    "Does 5x Str, barehanded",
    "quessa-specialmove01.npx",
    "DestroyUlulating",
    "UlulatingAttack",
    "UlulatingDraw",
    "sounds\\special attack.wav",
    kStages - 1,
    DrainTwoThirds,
    true,
};

}  // namespace velquin::inventory

VELQUIN_EXPORT void CreateUlulating(velquin::GameObject* object) {
    velquin::inventory::CreateMove(object, velquin::inventory::kUlulatingKind);
}

VELQUIN_EXPORT int32_t DoUlulating(velquin::GameObject* object, const char* message, int32_t sender,
                                   velquin::MessageValue value) {
    return velquin::inventory::HandleMoveMessage(object, message, sender, value,
                                                 velquin::inventory::kUlulatingKind);
}

VELQUIN_EXPORT void UlulatingAttack(velquin::GameObject* object) {
    velquin::inventory::SeizeAndPull(object);
}

VELQUIN_EXPORT void UlulatingDraw(velquin::GameObject* object) {
    velquin::inventory::DrawStages(object);
}
