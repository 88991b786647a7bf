// The throwable: a rock lying on the map. A player who talks to it within
// reach picks it up, and it makes the carried object that rises over her
// head; the spot it leaves behind is all that shows of it from then on. A
// player out of reach is made to strike at it instead.
#include <cstdint>
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/throwables/carry_params.h"

namespace velquin::standard {
namespace {

constexpr int32_t kLying = 0;
constexpr int32_t kSpot = 1;  // the sequence shown once it is picked up
// Squared pixels: a talker's reach point must lie nearer than 32 pixels.
constexpr int64_t kSquaredReach = 32 * 32;

struct ThrowBlock {
    uint32_t animation;
    uint32_t animationFile;  // name handle: the file the carried object draws too
    uint32_t image;          // drawn last
    uint32_t pickUpSound;    // name handles
    uint32_t throwSound;
    uint32_t shatterSound;
    int32_t damage;
    int32_t distance;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t layer;
    int32_t pickedUp;
    int32_t sequence;
    uint32_t carrier;
};

struct Point {
    int64_t x;
    int64_t y;
};

int32_t AskOther(const GameObject* object, uint32_t other, const char* message) {
    return Services(object).SendObjectMessage(other, message, static_cast<int32_t>(object->handle),
                                              0);
}

// Where the talker reaches from: the middle of the edge it faces, or its
// centre when it faces left.
Point ReachPoint(const GameObject* object, uint32_t talker, int32_t facing) {
    const int64_t x = AskOther(object, talker, msg::kGetPosX);
    const int64_t y = AskOther(object, talker, msg::kGetPosY);
    const int64_t width = AskOther(object, talker, msg::kGetWidth);
    const int64_t height = AskOther(object, talker, msg::kGetHeight);
    switch (facing) {
        case msg::kDirDown:
            return {x + width / 2, y + height};
        case msg::kDirRight:
            return {x + width, y + height / 2};
        case msg::kDirUp:
            return {x + width / 2, y};
        default:
            return {x + width / 2, y + height / 2};
    }
}

// The rock's point that the reach is measured to: its centre, or the middle
// of its right edge for a talker facing left.
Point TargetPoint(const ThrowBlock& rock, int32_t facing) {
    const int64_t x = facing == msg::kDirLeft ? rock.x + rock.width : rock.x + rock.width / 2;
    return {x, rock.y + rock.height / 2};
}

bool IsWithinReach(const GameObject* object, const ThrowBlock& rock, uint32_t talker) {
    const int32_t facing = AskOther(object, talker, msg::kGetDir);
    const Point from = ReachPoint(object, talker, facing);
    const Point to = TargetPoint(rock, facing);
    const int64_t dx = to.x - from.x;
    const int64_t dy = to.y - from.y;
    return dx * dx + dy * dy < kSquaredReach;
}

// A copy of the name's text: names added while the carried object is made
// may move the texts the table holds.
std::string NameText(const GameObject* object, uint32_t name) {
    const char* text = Services(object).GetName(name);
    return text != nullptr ? text : "";
}

void MakeCarriedObject(const GameObject* object, const ThrowBlock& rock) {
    const std::string file = NameText(object, rock.animationFile);
    const std::string throwSound = NameText(object, rock.throwSound);
    const std::string shatterSound = NameText(object, rock.shatterSound);
    namespace p = carry_param;
    CreateParam params[p::kCount] = {};
    params[p::kAnimationFile] = TextParam(file.c_str());
    params[p::kThrowSound] = TextParam(throwSound.c_str());
    params[p::kDistance] = IntParam(rock.distance);
    params[p::kDamage] = IntParam(rock.damage);
    params[p::kX] = IntParam(rock.x);
    params[p::kY] = IntParam(rock.y);
    params[p::kWidth] = IntParam(rock.width);
    params[p::kHeight] = IntParam(rock.height);
    params[p::kLayer] = IntParam(rock.layer);
    params[p::kCarrier] = IntParam(static_cast<int32_t>(rock.carrier));
    params[p::kShatterSound] = TextParam(shatterSound.c_str());
    Services(object).CreateObject("CreateCarry", params, object->map);
}

void PickUp(const GameObject* object, ThrowBlock& rock, uint32_t talker) {
    rock.sequence = kSpot;
    Services(object).ResetAnimation(rock.animation, kSpot);
    PlayNamedSound(object, rock.pickUpSound);
    rock.carrier = talker;
    rock.pickedUp = 1;
    MakeCarriedObject(object, rock);
}

// Only a player carries: a follower shares the class but not the block.
void Talk(GameObject* object, ThrowBlock& rock, int32_t sender) {
    const auto talker = static_cast<uint32_t>(sender);
    const PlayerData* player = PlayerBlockOf(object, talker);
    if (player == nullptr || player->carrying != 0 || rock.pickedUp != 0) {
        return;
    }
    if (!IsWithinReach(object, rock, talker)) {
        Services(object).SendObjectMessage(talker, msg::kAttackMe,
                                           static_cast<int32_t>(object->handle), 0);
        return;
    }
    PickUp(object, rock, talker);
}

void RegisterBody(GameObject* object, const ThrowBlock& rock) {
    if (rock.pickedUp != 0) {
        return;
    }
    const EngineServices& services = Services(object);
    const Rect body{rock.x, rock.y, rock.x + rock.width, rock.y + rock.height};
    services.AddCollisionRect(object->handle, &body, rock.layer, object->map);
    services.ResetAnimation(rock.animation, kLying);
}

// The query's answer, or kNotHandled for a name that is none.
int32_t Query(const ThrowBlock& rock, const char* message) {
    return AnswerQuery(message, {
                                    {msg::kGetPosX, rock.x},
                                    {msg::kGetPosY, rock.y},
                                    {msg::kGetWidth, rock.width},
                                    {msg::kGetHeight, rock.height},
                                    {msg::kGetFrame, static_cast<int32_t>(rock.image)},
                                    {msg::kGetGameHeight, msg::kOnGround},
                                });
}

}  // namespace

// ThrowAnimation, PickUpSound, ThrowSound, Distance, Damage, XPos, YPos,
// Width, Height, Layer, ShatterSound, Instance. Every rock has the one
// instance name.
VELQUIN_EXPORT void CreateThrow(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "Throw", "Throwable Object", "Rock");
    ThrowBlock* rock = AllocateBlock<ThrowBlock>(object);
    if (rock == nullptr) {
        return;
    }
    rock->animation = AnimationParam(object, params, 0);
    rock->animationFile = NameParam(object, params, 0);
    rock->pickUpSound = NameParam(object, params, 1);
    rock->throwSound = NameParam(object, params, 2);
    rock->distance = ParamInt(params, 3);
    rock->damage = ParamInt(params, 4);
    rock->x = ParamInt(params, 5);
    rock->y = ParamInt(params, 6);
    rock->width = ParamInt(params, 7);
    rock->height = ParamInt(params, 8);
    rock->layer = ParamInt(params, 9);
    rock->shatterSound = NameParam(object, params, 10);
}

VELQUIN_EXPORT void CalcThrow(GameObject* object) {
    ThrowBlock* rock = BlockOf<ThrowBlock>(object);
    if (rock == nullptr || !IsOnShownMap(object)) {
        return;
    }
    const EngineServices& services = Services(object);
    rock->image = services.GetAnimationImage(rock->animation, rock->sequence);
    if (rock->image != 0) {
        services.QueueSprites(1, &rock->image, &rock->x, &rock->y, rock->x, rock->y, rock->layer, 1,
                              0);
    }
}

VELQUIN_EXPORT void DestroyThrow(GameObject* object) {
    if (const ThrowBlock* rock = BlockOf<ThrowBlock>(object)) {
        const EngineServices& services = Services(object);
        services.ReleaseAnimation(rock->animation);
        for (const uint32_t name :
             {rock->animationFile, rock->pickUpSound, rock->throwSound, rock->shatterSound}) {
            services.ReleaseName(name);
        }
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageThrow(GameObject* object, const char* message, int32_t sender,
                                    MessageValue /*value*/) {
    ThrowBlock* rock = BlockOf<ThrowBlock>(object);
    if (rock == nullptr) {
        return msg::kNotHandled;
    }
    if (IsMessage(message, msg::kCollisionRect)) {
        RegisterBody(object, *rock);
    } else if (IsMessage(message, msg::kTalk)) {
        Talk(object, *rock, sender);
    }
    return Query(*rock, message);
}

}  // namespace velquin::standard
