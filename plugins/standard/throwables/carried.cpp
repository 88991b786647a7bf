// The carried object: the rock a player picked up. It rises over her head,
// follows her, flies the way she throws it, strikes what stands in its way
// and shatters, or splashes where it lands in water. It knows its carrier
// only by id and asks it everything by message: the carrier may be no player
// at all, or gone.
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/throwables/carry_params.h"

namespace velquin::standard {
namespace {

enum State : int32_t { kLifting = 1, kHeld = 2, kFlying = 3, kShattering = 4 };

constexpr int32_t kCarriedSequence = 2;
constexpr int32_t kShatterSequence = 3;
constexpr int32_t kSplashSequence = 1;
// The lift rises a pixel a step; from the 13th step on it also moves towards
// the carrier's head, and after the 16th it is held.
constexpr int32_t kLiftStillSteps = 12;
constexpr int32_t kLiftSteps = 16;
constexpr int32_t kLiftParts = 12;  // of the carrier's size moved per step
constexpr int32_t kSpeed = 12;      // pixels a step in flight
// It leaves the carrier's hands this far above the bottom of her picture.
constexpr int32_t kHandsAboveFeet = 30;
// Sorted this much lower than it stands, it shows over its carrier.
constexpr int32_t kOverCarrier = 64;
// Ground materials: a ledge, which nothing lands on, and the waters.
constexpr int32_t kLedge = 8;
constexpr int32_t kDeepWater = 2;
constexpr int32_t kShallowWater = 10;
constexpr int32_t kWaterEdge = 11;

struct CarryBlock {
    uint32_t animation;
    uint32_t shadowAnimation;
    uint32_t image;         // drawn last
    uint32_t throwSound;    // name handles
    uint32_t shatterSound;  //
    int32_t damage;
    int32_t distanceLeft;  // it flies level until this is below 1
    int32_t direction;     // -1 until launched
    int32_t x;
    int32_t y;  // on the ground; it is drawn `lift` higher
    int32_t shadowY;
    int32_t width;
    int32_t height;
    int32_t layer;
    int32_t state;
    int32_t vx;
    int32_t vy;
    int32_t lift;  // height above the ground
    int32_t fall;  // pixels it dropped in the last step
    int32_t sequence;
    int32_t liftCounter;
    uint32_t carrier;
};

enum class Flight { kGoesOn, kGone };

int32_t Self(const GameObject* object) {
    return static_cast<int32_t>(object->handle);
}

int32_t AskObject(const GameObject* object, uint32_t other, const char* message) {
    return Services(object).SendObjectMessage(other, message, Self(object), 0);
}

int32_t AskCarrier(const GameObject* object, const CarryBlock& rock, const char* message) {
    return AskObject(object, rock.carrier, message);
}

Rect Body(const CarryBlock& rock) {
    return {rock.x, rock.y, rock.x + rock.width, rock.y + rock.height};
}

int32_t CentreX(const CarryBlock& rock) {
    return rock.x + rock.width / 2;
}
int32_t CentreY(const CarryBlock& rock) {
    return rock.y + rock.height / 2;
}

bool IsOutsideMap(const GameObject* object, int32_t x, int32_t y) {
    const EngineServices& services = Services(object);
    return x < 0 || y < 0 || x > services.GetMapWidth(object->map) ||
           y > services.GetMapHeight(object->map);
}

void Shatter(const GameObject* object, CarryBlock& rock, int32_t sequence, uint32_t sound) {
    rock.state = kShattering;
    rock.sequence = sequence;
    Services(object).ResetAnimation(rock.animation, sequence);
    PlayNamedSound(object, sound);
}

// Water takes the rock with a splash of its own in place of the shatter.
void Splash(const GameObject* object, CarryBlock& rock) {
    const EngineServices& services = Services(object);
    services.ReleaseAnimation(rock.animation);
    rock.animation = services.CreateAnimation("splash.npx");
    Shatter(object, rock, kSplashSequence, 0);
    services.PlaySoundEffect("sounds\\splash.wav", 0);
}

void Fall(CarryBlock& rock) {
    ++rock.fall;
    rock.lift -= rock.fall;
}

void Lift(const GameObject* object, CarryBlock& rock) {
    if (rock.liftCounter > kLiftStillSteps) {
        switch (AskCarrier(object, rock, msg::kGetDir)) {
            case msg::kDirDown:
            case msg::kDirUp:
                rock.y -= AskCarrier(object, rock, msg::kGetHeight) / kLiftParts;
                break;
            case msg::kDirRight:
                rock.x -= AskCarrier(object, rock, msg::kGetWidth) / kLiftParts;
                break;
            case msg::kDirLeft:
                rock.x += AskCarrier(object, rock, msg::kGetWidth) / kLiftParts;
                break;
            default:
                break;
        }
    }
    ++rock.liftCounter;
    ++rock.lift;
    if (rock.liftCounter > kLiftSteps) {
        rock.state = kHeld;
    }
}

void Hold(const GameObject* object, CarryBlock& rock) {
    rock.x = AskCarrier(object, rock, msg::kGetPosX);
    rock.y = AskCarrier(object, rock, msg::kGetPosY);
    rock.layer = AskCarrier(object, rock, msg::kGetLayer);
}

// Puts the rock's middle on the middle of what it struck.
void CentreOn(const GameObject* object, CarryBlock& rock, uint32_t target) {
    rock.x = AskObject(object, target, msg::kGetPosX) +
             AskObject(object, target, msg::kGetWidth) / 2 - rock.width / 2;
    rock.y = AskObject(object, target, msg::kGetPosY) +
             AskObject(object, target, msg::kGetHeight) / 2 - rock.height / 2;
}

// Strikes everything it meets that stands up from the ground, but its
// carrier; answers whether it struck anything.
bool Strike(const GameObject* object, CarryBlock& rock, int32_t strength) {
    const EngineServices& services = Services(object);
    bool struck = false;
    for (const uint32_t hit : ObjectsIn(object, Body(rock), rock.layer)) {
        if (hit == rock.carrier || AskObject(object, hit, msg::kGetGameHeight) <= 0) {
            continue;
        }
        CentreOn(object, rock, hit);
        services.SendObjectMessage(hit, msg::kDamage, Self(object), strength + rock.damage);
        struck = true;
    }
    return struck;
}

Flight FlyInTheAir(const GameObject* object, CarryBlock& rock, int32_t strength) {
    const EngineServices& services = Services(object);
    if (IsOutsideMap(object, rock.x, rock.y)) {
        // The destroy frees the block and the record: nothing of either may
        // be touched after it.
        services.DestroyObject(object->handle);
        return Flight::kGone;
    }
    if (Strike(object, rock, strength)) {
        Shatter(object, rock, kShatterSequence, rock.shatterSound);
        return Flight::kGoesOn;
    }
    if (rock.distanceLeft < 1) {
        Fall(rock);
    }
    rock.x += rock.vx;
    rock.y += rock.vy;
    rock.distanceLeft -= kSpeed;
    if (services.GetTileAttribute(object->map, CentreX(rock), CentreY(rock), rock.layer) > 0) {
        Shatter(object, rock, kShatterSequence, rock.shatterSound);
    }
    return Flight::kGoesOn;
}

bool IsWater(int32_t material) {
    return material == kDeepWater || material == kShallowWater || material == kWaterEdge;
}

struct Ground {
    int32_t layer;  // -1 for none
    int32_t material;
};

// The highest layer, from 0 up to its own, with ground under its centre.
Ground GroundBelow(const GameObject* object, const CarryBlock& rock) {
    const EngineServices& services = Services(object);
    for (int32_t layer = rock.layer; layer >= 0; --layer) {
        const int32_t material =
            services.GetMaterialAt(object->map, CentreX(rock), CentreY(rock), layer);
        if (material >= 0 && material != kLedge) {
            return {layer, material};
        }
    }
    return {-1, -1};
}

Flight Land(const GameObject* object, CarryBlock& rock) {
    const Ground ground = GroundBelow(object, rock);
    if (ground.layer < 0) {
        // Nothing to land on: it drops on through the layers below.
        Fall(rock);
        --rock.layer;
        if (IsOutsideMap(object, rock.x, rock.y - rock.lift)) {
            Services(object).DestroyObject(object->handle);
            return Flight::kGone;
        }
        return Flight::kGoesOn;
    }
    rock.layer = ground.layer;
    if (IsWater(ground.material)) {
        Splash(object, rock);
    } else {
        Shatter(object, rock, kShatterSequence, rock.shatterSound);
    }
    return Flight::kGoesOn;
}

Flight Fly(const GameObject* object, CarryBlock& rock, int32_t strength) {
    return rock.lift > 0 ? FlyInTheAir(object, rock, strength) : Land(object, rock);
}

void Queue(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t sortY,
           const CarryBlock& rock) {
    if (image != 0) {
        Services(object).QueueSprites(1, &image, &x, &y, rock.x + rock.width / 2, sortY, rock.layer,
                                      1, 0);
    }
}

void Draw(const GameObject* object, CarryBlock& rock) {
    const EngineServices& services = Services(object);
    rock.image = services.GetAnimationImage(rock.animation, rock.sequence);
    const int32_t drawnY = rock.y - rock.lift;
    rock.shadowY = rock.y + AskCarrier(object, rock, msg::kGetHeight) / 3;
    if (rock.state == kShattering) {
        if (rock.animation == 0 || services.IsAnimationDone(rock.animation, rock.sequence)) {
            services.DestroyObject(object->handle);
            return;
        }
        Queue(object, rock.image, rock.x, drawnY, drawnY + rock.height, rock);
        return;
    }
    Queue(object, rock.image, rock.x, drawnY, drawnY + rock.height + kOverCarrier, rock);
    if (rock.state == kFlying) {
        const uint32_t shadow = services.GetAnimationImage(rock.shadowAnimation, 0);
        Queue(object, shadow, rock.x, rock.shadowY, rock.shadowY + rock.height, rock);
    }
}

void Launch(const GameObject* object, CarryBlock& rock, MessageValue direction) {
    struct Velocity {
        int32_t x;
        int32_t y;
    };
    static constexpr Velocity kVelocities[] = {
        {0, kSpeed}, {kSpeed, 0}, {0, -kSpeed}, {-kSpeed, 0}};
    PlayNamedSound(object, rock.throwSound);
    rock.state = kFlying;
    rock.direction = static_cast<int32_t>(direction);
    const int32_t carrierHeight = AskCarrier(object, rock, msg::kGetHeight);
    rock.y = AskCarrier(object, rock, msg::kGetPosY) + carrierHeight - kHandsAboveFeet;
    rock.lift += carrierHeight - kHandsAboveFeet;
    const Velocity velocity =
        direction >= 0 && direction < 4 ? kVelocities[direction] : Velocity{0, 0};
    rock.vx = velocity.x;
    rock.vy = velocity.y;
}

void RegisterBody(GameObject* object, const CarryBlock& rock) {
    if (rock.state != kHeld && rock.layer >= 0) {
        const Rect body = Body(rock);
        Services(object).AddCollisionRect(object->handle, &body, rock.layer, object->map);
    }
}

int32_t Query(const CarryBlock& rock, const char* message) {
    const int32_t height =
        rock.state == kHeld ? rock.height + kOverCarrier + rock.lift : rock.height;
    return AnswerQuery(message, {
                                    {msg::kGetPosX, rock.x},
                                    {msg::kGetPosY, rock.y},
                                    {msg::kGetWidth, rock.width},
                                    {msg::kGetHeight, height},
                                    {msg::kGetFrame, static_cast<int32_t>(rock.image)},
                                    {msg::kGetGameHeight, msg::kOnGround},
                                });
}

}  // namespace

// Made by a throwable that was picked up, with the throw animation's file,
// ThrowSound, Distance, Damage, x, y, width, height, layer, the carrier's id
// and ShatterSound; the carrier is told to carry it.
VELQUIN_EXPORT void CreateCarry(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "Carry", "Carried Object", "Rock");
    CarryBlock* rock = AllocateBlock<CarryBlock>(object);
    if (rock == nullptr) {
        return;
    }
    namespace p = carry_param;
    rock->animation = AnimationParam(object, params, p::kAnimationFile);
    rock->shadowAnimation = Services(object).CreateAnimation("shadow.npx");
    rock->throwSound = NameParam(object, params, p::kThrowSound);
    rock->shatterSound = NameParam(object, params, p::kShatterSound);
    rock->damage = ParamInt(params, p::kDamage);
    rock->distanceLeft = ParamInt(params, p::kDistance);
    rock->direction = -1;
    rock->x = ParamInt(params, p::kX);
    rock->y = ParamInt(params, p::kY);
    rock->width = ParamInt(params, p::kWidth);
    rock->height = ParamInt(params, p::kHeight);
    rock->layer = ParamInt(params, p::kLayer);
    rock->state = kLifting;
    rock->sequence = kCarriedSequence;
    rock->liftCounter = 1;
    rock->carrier = static_cast<uint32_t>(ParamInt(params, p::kCarrier));
    Services(object).SendObjectMessage(rock->carrier, msg::kPickMeUp, Self(object), 0);
}

VELQUIN_EXPORT void CalcCarry(GameObject* object) {
    CarryBlock* rock = BlockOf<CarryBlock>(object);
    if (rock == nullptr || !IsOnShownMap(object)) {
        return;
    }
    const int32_t strength = AskCarrier(object, *rock, msg::kGetStr);
    if (rock->state == kLifting) {
        Lift(object, *rock);
    } else if (rock->state == kHeld) {
        Hold(object, *rock);
    } else if (rock->state == kFlying && Fly(object, *rock, strength) == Flight::kGone) {
        return;
    }
    Draw(object, *rock);
}

VELQUIN_EXPORT void DestroyCarry(GameObject* object) {
    if (const CarryBlock* rock = BlockOf<CarryBlock>(object)) {
        const EngineServices& services = Services(object);
        services.ReleaseAnimation(rock->animation);
        services.ReleaseAnimation(rock->shadowAnimation);
        services.ReleaseName(rock->throwSound);
        services.ReleaseName(rock->shatterSound);
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageCarry(GameObject* object, const char* message, int32_t /*sender*/,
                                    MessageValue value) {
    CarryBlock* rock = BlockOf<CarryBlock>(object);
    if (rock == nullptr) {
        return msg::kNotHandled;
    }
    if (IsMessage(message, msg::kCollisionRect)) {
        RegisterBody(object, *rock);
    } else if (IsMessage(message, msg::kChangeMap)) {
        object->map = static_cast<uint32_t>(value);
    } else if (IsMessage(message, msg::kSetLayer)) {
        rock->layer = static_cast<int32_t>(value);
    } else if (IsMessage(message, msg::kLaunch)) {
        Launch(object, *rock, value);
    }
    return Query(*rock, message);
}

// Shatters the carried object where it is, with the sound whose file the
// name handle holds (none for 0).
VELQUIN_EXPORT void ShatterCarry(GameObject* object, uint32_t sound) {
    if (CarryBlock* rock = BlockOf<CarryBlock>(object)) {
        Shatter(object, *rock, kShatterSequence, sound);
    }
}

}  // namespace velquin::standard
