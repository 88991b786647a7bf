// The walking character: stands, wanders or walks to a script's target,
// gives way 2 pixels at a time to whoever walks into it while it wanders,
// and starts the map's conversation at its entry when talked to, turned to
// face the talker.
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/npc/npc_block.h"
#include "plugins/standard/npc/npc_movement.h"

namespace velquin::standard {
namespace {

// FeetBox works from the width and height, so these stand in until Draw has an image to measure.
// At 32 by 64 the 26-pixel feet box starts 3 pixels in, (32 - 26) / 2, and 38 down, 64 - 26.
constexpr int32_t kStartWidth = 32;
constexpr int32_t kStartHeight = 64;
constexpr float kPushPixels = 2;
constexpr int32_t kDrawTransparent = 1;
// The picture's rows above this line from its bottom go to the layer above,
// unless the ground above is walkable at the point that tests it.
constexpr int32_t kSplit = 26;
constexpr int32_t kNoSplit = -1;
// Counted from the frame's top-left corner and not scaled with the picture: the middle column of a
// 32 by 64 frame, two rows above its bottom edge.
constexpr int32_t kSplitTestX = 16;
constexpr int32_t kSplitTestY = 62;
constexpr int32_t kFacings = 4;

int32_t Self(const GameObject* object) {
    return static_cast<int32_t>(object->handle);
}

// The pusher recorded by its walking into the character moves it 2 pixels
// the way the pusher faces, and then stops pushing.
void GiveWay(const GameObject* object, NpcBlock& npc) {
    // Move takes its velocity from the block and changes what is blocked, so the push borrows vx
    // and vy and puts the character's own course back afterwards. Wander sets a course once and
    // relies on it for many steps; without the restore, one push would replace it. The push is a
    // move of its own, made before the step's usual one.
    if (npc.pusher == 0) {
        return;
    }
    const EngineServices& services = Services(object);
    const uint32_t pusher = npc.pusher;
    const float vx = npc.vx;
    const float vy = npc.vy;
    SetVelocityAlong(npc, services.SendObjectMessage(pusher, msg::kGetDir, Self(object), 0),
                     kPushPixels);
    Move(object, npc);
    npc.vx = vx;
    npc.vy = vy;
    services.SendObjectMessage(pusher, msg::kPushMe, Self(object), msg::kStopPushing);
    npc.pusher = 0;
}

// One that only stands turns to face down once a conversation is over, and
// stands again, so that a facing set afterwards stays.
void StandAfterTalk(const GameObject* object, NpcBlock& npc) {
    // Play mode being active again is the sign that the conversation has ended. Leaving the
    // talking state makes this happen once per talk. Unlike Wander and WalkToTarget, it does not
    // bring savedFacing back.
    if (npc.state == npc_state::kTalking && Services(object).IsPlayModeActive()) {
        npc.facing = msg::kDirDown;
        SetState(npc, npc_state::kStanding);
    }
}

void Draw(const GameObject* object, NpcBlock& npc) {
    const EngineServices& services = Services(object);
    const uint32_t animation =
        npc.state == npc_state::kWalking ? npc.walkAnimation : npc.standAnimation;
    const uint32_t image = services.GetAnimationImage(animation, npc.facing);
    // Without an image nothing is queued, and the block keeps the image and size of the last one
    // drawn.
    if (image == 0) {
        return;
    }
    // The size stored here also shapes the feet box of the next move and answers the width and
    // height messages.
    npc.image = image;
    npc.width = services.GetImageWidth(image);
    npc.height = services.GetImageHeight(image);
    int32_t x = WholePixel(npc.x);
    int32_t y = WholePixel(npc.y);
    // At (100, 200) on layer 0 this tests (116, 262) on layer 1. If that is walkable the picture
    // stays whole; otherwise a 64-row picture has its top 38 rows drawn above and its bottom 26 on
    // its own layer.
    const bool openAbove = services.IsPointWalkable(object->map, Offset(x, kSplitTestX),
                                                    Offset(y, kSplitTestY), Offset(npc.layer, 1));
    services.QueueSpritesSplit(1, &image, &x, &y, &kDrawTransparent, x, Offset(y, npc.height),
                               npc.layer, openAbove ? kNoSplit : kSplit, 0);
}

// One message as the character sees it.
struct Call {
    GameObject* object;
    NpcBlock& npc;
    int32_t sender;
    MessageValue value;

    const EngineServices& services() const { return Services(object); }
    int32_t Value() const { return static_cast<int32_t>(value); }
};

// Facing the talker, whose own facing is one of the four or any answer.
int32_t FacingTowards(int32_t talkerFacing) {
    // Two on from a facing is its opposite: left, 3, gives 5 % 4 = 1, right. The sum is 64-bit so
    // that no answer can overflow it, and since a remainder keeps the sign, -3 gives -1, which is
    // raised to 3.
    const int64_t turned = (int64_t{talkerFacing} + 2) % kFacings;
    return static_cast<int32_t>(turned < 0 ? turned + kFacings : turned);
}

int32_t Talk(const Call& call, bool saveFacing) {
    const EngineServices& services = call.services();
    // A talk that arrives during a conversation is ignored, so it cannot overwrite savedFacing
    // with the facing turned to the talker.
    if (!services.IsPlayModeActive()) {
        return msg::kNotHandled;
    }
    NpcBlock& npc = call.npc;
    SetState(npc, npc_state::kTalking);
    // CalcGenericNPC goes on calling Move during a talk, while Wander and WalkToTarget return
    // early, so a velocity left here would keep the character walking.
    npc.vx = 0;
    npc.vy = 0;
    // Must come before the turn below. Without saveFacing, the facing kept from an earlier talk
    // stays in place.
    if (saveFacing) {
        npc.savedFacing = npc.facing;
    }
    const auto talker = static_cast<uint32_t>(call.sender);
    npc.facing =
        FacingTowards(services.SendObjectMessage(talker, msg::kGetDir, Self(call.object), 0));
    services.SetSpeaker(talker);
    const char* conversation = services.GetMapConversation(call.object->map);
    services.StartConversation(conversation != nullptr ? conversation : "", npc.convNode, 0, 0);
    return msg::kNotHandled;
}

int32_t RegisterFeet(const Call& call) {
    const Rect feet = FeetBox(call.npc);
    call.services().AddCollisionRect(call.object->handle, &feet, call.npc.layer, call.object->map);
    return msg::kNotHandled;
}

// A wanderer gives way to whoever walks into it, on its next step.
int32_t TouchedBy(const Call& call) {
    // Only notes the pusher; GiveWay makes the move on the next step and sends the stop. Sender 0
    // is left out because 0 in the block means no pusher.
    if (call.npc.type == npc_type::kWanders && call.sender != 0) {
        call.npc.pusher = static_cast<uint32_t>(call.sender);
        call.services().SendObjectMessage(call.npc.pusher, msg::kPushMe, Self(call.object),
                                          msg::kStartPushing);
    }
    return msg::kNotHandled;
}

int32_t Script(const Call& call, int32_t targetX, int32_t targetY) {
    // mapType is left alone so that a release can restore it. A message that sets one axis passes
    // the other's present target, and a freeze passes the character's own place.
    call.npc.type = npc_type::kWalksToTarget;
    call.npc.targetX = targetX;
    call.npc.targetY = targetY;
    return msg::kNotHandled;
}

bool IsOnTarget(const NpcBlock& npc) {
    // Exact comparison of floats works here because WalkToTarget finally assigns the target's own
    // value to the coordinate.
    return npc.type == npc_type::kWalksToTarget && npc.x == static_cast<float>(npc.targetX) &&
           npc.y == static_cast<float>(npc.targetY);
}

using Handler = int32_t (*)(const Call& call);

struct Entry {
    const char* name;
    Handler handler;
};

const Entry kHandlers[] = {
    {msg::kGetDir, [](const Call& c) { return c.npc.facing; }},
    {msg::kGetPosX, [](const Call& c) { return WholePixel(c.npc.x); }},
    {msg::kGetPosY, [](const Call& c) { return WholePixel(c.npc.y); }},
    {msg::kGetWidth, [](const Call& c) { return c.npc.width; }},
    {msg::kGetHeight, [](const Call& c) { return c.npc.height; }},
    {msg::kGetFrame, [](const Call& c) { return static_cast<int32_t>(c.npc.image); }},
    {msg::kGetGameHeight, [](const Call&) { return msg::kBodyHeight; }},
    {msg::kCollisionRect, RegisterFeet},
    {msg::kTalk, [](const Call& c) { return Talk(c, true); }},
    {msg::kBirdTalk, [](const Call& c) { return Talk(c, false); }},
    {msg::kScriptSetDir,
     [](const Call& c) {
         c.npc.facing = c.Value();
         return msg::kNotHandled;
     }},
    {msg::kScriptFreeze,
     [](const Call& c) { return Script(c, WholePixel(c.npc.x), WholePixel(c.npc.y)); }},
    {msg::kScriptTargetX, [](const Call& c) { return Script(c, c.Value(), c.npc.targetY); }},
    {msg::kScriptTargetY, [](const Call& c) { return Script(c, c.npc.targetX, c.Value()); }},
    {msg::kScriptQuery,
     [](const Call& c) { return IsOnTarget(c.npc) ? msg::kOnTarget : msg::kOffTarget; }},
    {msg::kScriptRelease,
     [](const Call& c) {
         c.npc.type = c.npc.mapType;
         return msg::kNotHandled;
     }},
    {msg::kCollision, TouchedBy},
};

}  // namespace

// NPCType, StandAnim, WalkAnim, ConvNode, XPos, YPos, Layer, WalkingSpeed,
// InstanceName.
VELQUIN_EXPORT void CreateGenericNPC(GameObject* object, const CreateParam* params) {
    const char* instance = ParamText(params, 8);
    SetUpRecord(object, "GenericNPC", "GenericNPC",
                instance != nullptr && *instance != '\0' ? instance : nullptr);
    // Made before the block, as DestroyGenericNPC releases the queue whether or not there is a
    // block.
    object->messageQueue = Services(object).CreateMessageQueue();
    NpcBlock* npc = AllocateBlock<NpcBlock>(object);
    if (npc == nullptr) {
        return;
    }
    npc->type = ParamInt(params, 0);
    npc->mapType = npc->type;
    npc->standAnimation = AnimationParam(object, params, 1);
    npc->walkAnimation = AnimationParam(object, params, 2);
    npc->convNode = ParamInt(params, 3);
    npc->x = static_cast<float>(ParamInt(params, 4));
    npc->y = static_cast<float>(ParamInt(params, 5));
    npc->layer = ParamInt(params, 6);
    npc->speed = static_cast<float>(ParamInt(params, 7));
    npc->width = kStartWidth;
    npc->height = kStartHeight;
}

VELQUIN_EXPORT void CalcGenericNPC(GameObject* object) {
    NpcBlock* npc = BlockOf<NpcBlock>(object);
    if (npc == nullptr || !IsOnShownMap(object)) {
        return;
    }
    // A pusher noted while wandering is still served if a script has since set a target.
    if (npc->type != npc_type::kStands) {
        GiveWay(object, *npc);
    }
    switch (npc->type) {
        case npc_type::kStands:
            StandAfterTalk(object, *npc);
            break;
        case npc_type::kWanders:
            Wander(object, *npc);
            break;
        case npc_type::kWalksToTarget:
            WalkToTarget(object, *npc);
            break;
        default:
            break;
    }
    // Facing follows the move that was really made. Walking right with only the top end blocked,
    // Move turns the step into 3 pixels down and the character faces down; blocked altogether, it
    // keeps its facing.
    if (Move(object, *npc)) {
        FaceMovement(*npc);
    }
    Draw(object, *npc);
}

VELQUIN_EXPORT void DestroyGenericNPC(GameObject* object) {
    const EngineServices& services = Services(object);
    // The animations and the queue are reached through the record, so it is torn down last.
    if (const NpcBlock* npc = BlockOf<NpcBlock>(object)) {
        services.ReleaseAnimation(npc->standAnimation);
        services.ReleaseAnimation(npc->walkAnimation);
    }
    services.ReleaseMessageQueue(object->messageQueue);
    object->messageQueue = 0;
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageGenericNPC(GameObject* object, const char* message, int32_t sender,
                                         MessageValue value) {
    NpcBlock* npc = BlockOf<NpcBlock>(object);
    if (npc == nullptr) {
        return msg::kNotHandled;
    }
    for (const Entry& entry : kHandlers) {
        if (IsMessage(message, entry.name)) {
            return entry.handler({object, *npc, sender, value});
        }
    }
    return msg::kNotHandled;
}

}  // namespace velquin::standard
