// PowerBlow: one strike of three times the player's STR at everything in
// front of her, drawn with one sequence per facing; a strike that connects
// spends the charge, one that misses leaves the move ready.
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/moves/power_move.h"
#include "plugins/inventory/moves/strike_area.h"

namespace velquin::inventory {
namespace {

int64_t DrainByPoints(int32_t points) {
    return points;
}

void StrikeEveryone(GameObject* object) {
    const Performance in = PerformanceOf(object, kPowerBlowKind);
    if (in.move == nullptr || in.player->attackDone != 0) {
        return;
    }
    const auto struck = StruckObjects(object, *in.player);
    if (!struck || struck->empty()) {
        return;
    }
    const auto self = static_cast<int32_t>(object->handle);
    for (const uint32_t target : *struck) {
        object->services->SendObjectMessage(target, msg::kDamage, self, StrikeDamage(*in.player));
        in.player->attacker = target;
    }
    in.move->charge = kFullCharge;
    in.player->attackDone = 1;
}

// The sequence of her facing plays once; its end ends the move.
void DrawBlow(GameObject* object) {
    const Performance in = PerformanceOf(object, kPowerBlowKind);
    if (in.move == nullptr) {
        return;
    }
    const EngineServices& services = *object->services;
    const int32_t sequence = FacingOf(*in.player);
    ShowFrame(*in.player, *in.move, services.GetAnimationImage(in.move->animation, sequence));
    if (IsSequenceOver(services, in.move->animation, sequence)) {
        EndMove(object, *in.player);
    }
}

}  // namespace

const MoveKind kPowerBlowKind = {
    "Does 3x Str, barehanded",
    "quessa1-2punch.npx",
    "DestroyPowerBlow",
    "PowerBlowAttack",
    "PowerBlowDraw",
    "sounds\\power blow.wav",
    1,
    DrainByPoints,
    false,
};

}  // namespace velquin::inventory

VELQUIN_EXPORT void CreatePowerBlow(velquin::GameObject* object) {
    velquin::inventory::CreateMove(object, velquin::inventory::kPowerBlowKind);
}

VELQUIN_EXPORT int32_t DoPowerBlow(velquin::GameObject* object, const char* message, int32_t sender,
                                   velquin::MessageValue value) {
    return velquin::inventory::HandleMoveMessage(object, message, sender, value,
                                                 velquin::inventory::kPowerBlowKind);
}

VELQUIN_EXPORT void PowerBlowAttack(velquin::GameObject* object) {
    velquin::inventory::StrikeEveryone(object);
}

VELQUIN_EXPORT void PowerBlowDraw(velquin::GameObject* object) {
    velquin::inventory::DrawBlow(object);
}
