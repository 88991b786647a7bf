#include "plugins/player/movement.h"
// PLACEHOLDER: replaced by the movement work.
namespace velquin::player {
Rect FootBox(float, float, int32_t) {
    return {};
}
Rect CollisionBox(const PlayerData&) {
    return {};
}
bool IsBlocked(const GameObject*, const PlayerData&, int32_t, int32_t) {
    return false;
}
void MovePlayer(GameObject*, PlayerData& data) {
    data.x += data.dx;
    data.y += data.dy;
}
void StepFall(GameObject*, PlayerData&) {}
void KnockBack(GameObject*, PlayerData&) {}
void WalkToScriptTarget(GameObject*, PlayerData&) {}
}  // namespace velquin::player
