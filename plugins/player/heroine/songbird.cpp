#include "plugins/player/heroine/songbird.h"

#include <algorithm>
#include <cstring>

#include "plugins/include/messages.h"
#include "plugins/player/ground.h"
#include "plugins/player/movement.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_drawing.h"
#include "plugins/player/player_states.h"
#include "plugins/player/special_states.h"

namespace velquin::player {
namespace {

namespace s = player_state;

// Entries of the block's bird animations.
namespace bird {
constexpr int32_t kStand = 0;
constexpr int32_t kAttack = 2;
constexpr int32_t kHit = 3;
constexpr int32_t kShadow = 4;
}  // namespace bird

constexpr int64_t kExtraLevels = 9;
constexpr int64_t kMsPerLevel = 2000;
// The point under the feet of the 32 by 64 frame, and the frame's bottom,
// where the bird and its shadow sort.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 60;
constexpr int32_t kFrameBottom = 64;
constexpr int32_t kFacings = 4;
constexpr int32_t kNoSplit = -1;
// As the body is drawn: its own pixels, half of them while invisible, and
// the tint laid over its shape.
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kDrawHalf = 2;
constexpr int32_t kDrawTinted = 8;

bool HasCome(uint32_t tick) {
    return static_cast<int32_t>(Now() - tick) >= 0;
}

// Ground that puts her back, hurts her or lets her fall is no place to come
// down on when the form ends.
bool IsFirmGround(int32_t ground) {
    switch (ground) {
        case material::kWater:
        case material::kShallowWater:
        case material::kPit:
        case material::kHurting:
            return false;
        default:
            return true;
    }
}

void StartForm(GameObject* object, PlayerData& data, bool mayTalk) {
    Services(object).SetBoolVariable(kGameScope, kBirdVariable, 1);
    if (!mayTalk) {
        data.mayTalk = 0;
    }
    const int32_t duration = BirdDuration(data);
    StartSpecialState(object, data, special_state::kSongbird, duration);
    data.controllable = 1;
    data.birdEndTick = Now() + static_cast<uint32_t>(duration);
    RememberSafeSpot(data);
}

// She lands on the remembered spot, and her place in the collision grid
// moves with her.
void PutOnRememberedSpot(const GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    const Rect before = CollisionBox(data);
    const int32_t layer = data.layer;
    data.x = static_cast<float>(data.safeX);
    data.y = static_cast<float>(data.safeY);
    data.layer = data.safeLayer;
    const Rect after = CollisionBox(data);
    services.RemoveCollisionRects(object->handle, &before, layer, data.map);
    services.AddCollisionRect(object->handle, &after, data.layer, data.map);
}

void EndForm(GameObject* object, PlayerData& data) {
    Services(object).SetBoolVariable(kGameScope, kBirdVariable, 0);
    data.mayTalk = 1;
    PutOnRememberedSpot(object, data);
    EndSpecialState(data, special_state::kSongbird);
}

// The bird's image this step, and the state changes that the ends of its
// hit and its peck bring.
uint32_t ChooseBirdImage(GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    const int32_t animation = data.state == s::kBeingHit ? bird::kHit
                              : data.state == s::kAttack ? bird::kAttack
                                                         : bird::kStand;
    const uint32_t handle = data.birdAnimations[animation];
    const uint32_t image = services.GetAnimationImage(handle, data.facing);
    if (animation == bird::kStand || !IsOver(object, handle, data.facing)) {
        return image;
    }
    if (data.state == s::kBeingHit) {
        services.SetScreenShake(0);
        data.state = s::kRecovering;
        data.attacker = 0;
        data.facing = (data.facing + 2) % kFacings;
    } else {
        EnterState(object, data, s::kStand);
    }
    return image;
}

void QueueBird(const GameObject* object, PlayerData& data, uint32_t image) {
    const EngineServices& services = Services(object);
    const int32_t colour = PlayerSpecialStateFrameColor(object, data);
    const uint32_t shadow =
        services.GetAnimationImage(data.birdAnimations[bird::kShadow], data.facing);
    const int32_t kind =
        HasSpecialState(data, special_state::kInvisible) ? kDrawHalf : kDrawTransparent;
    int32_t x = Whole(data.x);
    int32_t y = Whole(data.y);
    const int32_t sortY = y + kFrameBottom;
    const int32_t top = services.GetLayerCount(data.map);
    services.QueueSpritesSplit(1, &image, &x, &y, &kind, x, sortY, top, kNoSplit, 0);
    services.QueueSpritesSplit(1, &shadow, &x, &y, &kind, x, sortY, data.layer, kNoSplit, 0);
    if (data.tinted != 0) {
        services.QueueSpritesSplit(1, &image, &x, &y, &kDrawTinted, x, sortY, top, kNoSplit,
                                   colour);
    }
}

}  // namespace

int32_t BirdDuration(const PlayerData& data) {
    return std::max(Clamped((data.level + kExtraLevels) * kMsPerLevel), 0);
}

void HandleSongbirdMessage(GameObject* object, PlayerData& data, const char* message) {
    if (std::strcmp(message, msg::kQuessaBird) == 0) {
        StartForm(object, data, false);
    } else if (std::strcmp(message, msg::kQuessaTalkingBird) == 0) {
        StartForm(object, data, true);
    }
}

void QuessaTestBird(GameObject* object, PlayerData& data) {
    const int32_t x = Whole(data.x) + kFeetX;
    const int32_t y = Whole(data.y) + kFeetY;
    if (IsLandingPlace(object, data, x, y, data.layer) &&
        IsFirmGround(Services(object).GetMaterialAt(data.map, x, y, data.layer))) {
        RememberSafeSpot(data);
    }
}

void StepSongbird(GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    // The common step may have let the form's special state run out already;
    // the game variable holds the form on until it is ended here.
    if (services.IsPlayModeActive() && services.GetBoolVariable(kGameScope, kBirdVariable) &&
        HasCome(data.birdEndTick)) {
        EndForm(object, data);
        return;
    }
    if (IsBird(data)) {
        DrawQuessaBird(object, data);
    }
}

void DrawQuessaBird(GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    const bool frozen = IsFrozen(data);
    uint32_t image = data.lastImage;
    if (!frozen) {
        image = ChooseBirdImage(object, data);
        data.lastImage = image;
    }
    FollowWithCamera(object, data);
    if (data.map == services.GetCurrentMap()) {
        QueueBird(object, data, image);
    }
    if (image != 0) {
        data.width = services.GetImageWidth(image);
        data.height = services.GetImageHeight(image);
    }
    if (HasSpecialState(data, special_state::kInvisible) && !frozen) {
        data.lastImage = 0;
    }
}

}  // namespace velquin::player
