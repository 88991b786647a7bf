#include "plugins/player/player_drawing.h"

#include <cstdint>
#include <iterator>

#include "plugins/include/messages.h"
#include "plugins/player/ground.h"
#include "plugins/player/heroine/heroine_weapons.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"
#include "plugins/player/special_states.h"

namespace velquin::player {
namespace {

namespace s = player_state;
namespace a = player_animation;
namespace o = picture_offset;

// The sprite sorts at the feet of the 32 by 64 frame, and the camera looks at
// its middle.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 64;
constexpr int32_t kMiddleY = 32;
// Where the layer above is probed, and how many rows of the body stay below
// it when the player walks under something there.
constexpr int32_t kSplitProbeY = 62;
constexpr int32_t kBodyRowsBelow = 26;
constexpr int32_t kNoSplit = -1;
// Water covers the body from this row down.
constexpr int32_t kWaterLine = 26;
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kDrawTinted = 8;
constexpr int32_t kDrawHalf = 2;
constexpr const char* kGameOverMenu = "gameover";
// The entry of the glove attack among the weapon animations; each of its
// variants holds one sequence per facing.
constexpr int32_t kFacings = 4;

// The image a state shows: an entry of the block's animations, its sequence
// (the facing plus a number, or the number alone) and its picture offsets.
struct Pose {
    int32_t animation;
    bool byFacing;
    int32_t sequence;
    int32_t offset;
};

constexpr Pose kNoPose = {-1, false, 0, 0};

// By state. USE ends in the step it begins, POWER_MOVE draws through its
// hook and ATTACK is the heroine's own, so none of them has a pose here.
constexpr Pose kPoses[] = {
    {a::kStand, true, 0, o::kStand},               // STAND
    {a::kWalk, true, 0, o::kWalk},                 // WALK
    {a::kRun, true, 0, o::kRun},                   // RUN
    kNoPose,                                       // USE
    kNoPose,                                       // ATTACK
    kNoPose,                                       // POWER_MOVE
    {a::kSleep, true, 0, o::kSleep},               // SLEEP
    {a::kMagic, false, 0, o::kMagic},              // MAGIC
    {a::kPushing, true, 0, o::kPushing},           // PUSHING
    {a::kPickUp, true, 0, o::kPickUp},             // PICK_UP
    {a::kHolding, true, 0, o::kHoldingThrow},      // HOLDING
    {a::kHoldingWalk, true, 0, o::kHoldingThrow},  // HOLDING_WALK
    {a::kHoldingWalk, true, 0, o::kHoldingThrow},  // HOLDING_RUN
    {a::kThrowing, true, 0, o::kThrowing},         // THROWING
    {a::kClimbing, true, 0, o::kClimbing},         // CLIMBING
    {a::kFalling, false, 0, o::kFalling},          // FALL_START
    {a::kFalling, false, 1, o::kFalling},          // FALLING
    {a::kFalling, false, 2, o::kFalling},          // LANDING
    {a::kBeingHit, true, 0, o::kBeingHit},         // BEING_HIT
    {a::kRecovering, true, 0, o::kRecovering},     // RECOVERING
    {a::kDying, true, 0, o::kDying},               // DYING
    {a::kDying, true, kFacings, o::kDead},         // DEAD: lying still
};
static_assert(std::size(kPoses) == s::kDead + 1);

const Pose& PoseOf(int32_t state) {
    return state >= 0 && state <= s::kDead ? kPoses[state] : kNoPose;
}

bool IsInvisible(const PlayerData& data) {
    return HasSpecialState(data, special_state::kInvisible);
}

// The frame of the pose: the sleeper lies still on its first frame, and a
// climber's limbs move only while it climbs; everything else advances.
uint32_t PoseImage(const GameObject* object, const PlayerData& data, uint32_t animation,
                   int32_t sequence) {
    const EngineServices& services = Services(object);
    if (data.state == s::kSleep) {
        return services.GetAnimationFrameImage(animation, sequence, 0);
    }
    if (data.state == s::kClimbing && data.dy == 0) {
        return services.GetAnimationFrameImage(
            animation, sequence, services.GetAnimationCurrentFrame(animation, sequence));
    }
    return services.GetAnimationImage(animation, sequence);
}

// What the end of the state's animation brings.
void FinishAnimation(GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    switch (data.state) {
        case s::kMagic:
            data.state = s::kStand;
            break;
        case s::kPickUp:
            EnterState(object, data, s::kHolding);
            if (data.carrying == 0) {
                EnterState(object, data, s::kStand);
            }
            data.recoveryTick = Now();
            break;
        case s::kThrowing:
            EnterState(object, data, s::kStand);
            data.recoveryTick = Now();
            data.carriedObject = 0;
            break;
        case s::kFallStart:
            EnterState(object, data, s::kFalling);
            break;
        case s::kLanding:
            EnterState(object, data, s::kStand);
            break;
        case s::kBeingHit:
            services.SetScreenShake(0);
            data.state = s::kRecovering;
            data.facing = (data.facing + 2) % kFacings;
            RestartAnimation(object, data, a::kRecovering, data.facing);
            data.attacker = 0;
            break;
        case s::kRecovering:
            data.state = s::kStand;
            data.recoveryTick = Now();
            data.attacker = 0;
            break;
        case s::kDying:
            services.SetScreenShake(0);
            services.SetScreenTint(1, 200, 0, 0);
            services.PushMenu(kGameOverMenu, nullptr);
            data.state = s::kDead;
            break;
        default:
            break;
    }
}

// The stance flag: a monster closer than the stance radius puts the player on
// guard.
void TestStance(const GameObject* object, PlayerData& data) {
    const EngineServices& services = Services(object);
    data.stanceDrawn = 0;
    const int32_t x = Whole(data.x);
    const int32_t y = Whole(data.y);
    const uint32_t monster = services.FindNearestObject(msg::kMonsterClass, x, y, 0);
    if (monster == 0) {
        return;
    }
    const auto self = static_cast<int32_t>(object->handle);
    const int64_t dx = int64_t{services.SendObjectMessage(monster, msg::kGetPosX, self, 0)} - x;
    const int64_t dy = int64_t{services.SendObjectMessage(monster, msg::kGetPosY, self, 0)} - y;
    const int64_t radius = data.stanceRadius;
    if (dx * dx + dy * dy < radius * radius) {
        data.stanceDrawn = 1;
    }
}

// The power move draws itself through the hook its item installed, which
// leaves the image to show and its offsets in the block.
uint32_t PowerMoveImage(GameObject* object, const PlayerData& data) {
    RunHook(object, data.powerMoveDrawHook);
    return data.lastImage;
}

// The state's image, with its picture offsets made the current ones, and the
// state changes that the ends of animations bring.
uint32_t ChooseImage(GameObject* object, PlayerData& data) {
    if (data.state == s::kPowerMove) {
        return PowerMoveImage(object, data);
    }
    if (data.state == s::kAttack) {
        return DrawQuessaAttack(object, data);
    }
    const Pose& pose = PoseOf(data.state);
    if (pose.animation < 0) {
        return data.lastImage;
    }
    const uint32_t animation = data.animations[pose.animation];
    const int32_t sequence = (pose.byFacing ? data.facing : 0) + pose.sequence;
    data.pictureOffsetX = data.pictureOffsets[pose.offset].x;
    data.pictureOffsetY = data.pictureOffsets[pose.offset].y;
    const uint32_t image = PoseImage(object, data, animation, sequence);
    if (data.state == s::kStand) {
        TestStance(object, data);
        return data.stanceDrawn != 0 ? DrawQuessaStance(object, data) : image;
    }
    if (IsOver(object, animation, sequence)) {
        FinishAnimation(object, data);
    }
    return image;
}

// The colour of the water the player wades in, or 0 on dry ground.
int32_t WaterColour(const GameObject* object, const PlayerData& data) {
    switch (data.groundMaterial) {
        case material::kWater:
            return Services(object).MakeColor(0, 125, 204);
        case material::kShallowWater:
            return Services(object).MakeColor(30, 115, 105);
        default:
            return 0;
    }
}

// The body at (x, y), split under the layer above unless that layer lets one
// walk on it at the feet; while a special state tints her, once more in its
// colour; in water its lower part once more in the water's colour.
void QueueBody(const GameObject* object, PlayerData& data, uint32_t image, int32_t x, int32_t y) {
    const EngineServices& services = Services(object);
    // Her own pixels, or half of them while invisible; the tinted kind only
    // lays a colour over her shape, as the water does over her lower part.
    const int32_t kind = IsInvisible(data) ? kDrawHalf : kDrawTransparent;
    const int32_t tinted = kDrawTinted;
    const int32_t colour = PlayerSpecialStateFrameColor(object, data);
    const int32_t sortX = x + kFeetX;
    const int32_t sortY = y + kFeetY;
    const int32_t split =
        services.IsPointWalkable(data.map, x + kFeetX, y + kSplitProbeY, data.layer + 1)
            ? kNoSplit
            : kBodyRowsBelow;
    services.QueueSpritesSplit(1, &image, &x, &y, &kind, sortX, sortY, data.layer, split, 0);
    if (data.tinted != 0) {
        services.QueueSpritesSplit(1, &image, &x, &y, &tinted, sortX, sortY, data.layer, split,
                                   colour);
    }
    if (const int32_t water = WaterColour(object, data); water != 0) {
        services.QueueSpritesBottom(1, &image, &x, &y, &tinted, sortX, sortY, data.layer,
                                    kWaterLine, water);
    }
}

}  // namespace

bool IsOver(const GameObject* object, uint32_t animation, int32_t sequence) {
    return animation == 0 || Services(object).IsAnimationDone(animation, sequence);
}

void FollowWithCamera(const GameObject* object, const PlayerData& data) {
    if (data.inputDevice == 0 && data.scripted == 0) {
        Services(object).SetCamera(Whole(data.x + kFeetX), Whole(data.y + kMiddleY), data.map);
    }
}

void DrawPlayer(GameObject* object, PlayerData& data) {
    if (IsBird(data)) {
        return;
    }
    const EngineServices& services = Services(object);
    const bool frozen = IsFrozen(data);
    uint32_t image = data.lastImage;
    if (!frozen) {
        image = ChooseImage(object, data);
        data.lastImage = image;
        FollowWithCamera(object, data);
    }
    if (image != 0) {
        data.width = services.GetImageWidth(image);
        data.height = services.GetImageHeight(image);
    }
    const int32_t x = Whole(data.x) + data.pictureOffsetX;
    const int32_t y = Whole(data.y) + data.pictureOffsetY;
    if (data.map == services.GetCurrentMap()) {
        QueueBody(object, data, image, x, y);
    }
    if (IsInvisible(data) && !frozen) {
        data.lastImage = 0;
    }
}

}  // namespace velquin::player
