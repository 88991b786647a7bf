// The throwing star's kind: it flies straight on in its thrower's facing,
// strikes the standing objects it meets (never its thrower), stops at the map
// edge or a solid tile, and removes itself in the step it stops.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/kind_binding.h"
#include "plugins/inventory/star/throwing_star_data.h"

namespace velquin::inventory {
namespace {

constexpr int32_t kSpeed = 8;  // pixels per world step
constexpr int32_t kPictureSequence = 0;
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kSolidTile = 1;  // tile attributes from this on stop it

constexpr const char* kCalcExport = "CalcThrowingStar";
constexpr const char* kDestroyExport = "DestroyThrowingStar";
constexpr const char* kMessageExport = "MessageThrowingStar";

const EngineServices& Services(const GameObject* object) {
    return *object->services;
}

// A sum that a loaded block's values cannot carry past 32 bits.
int32_t Sum(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t CentreX(const ThrowingStarData& star) {
    return Sum(star.x, star.width / 2);
}
int32_t CentreY(const ThrowingStarData& star) {
    return Sum(star.y, star.height / 2);
}

// The block only at the kind's size: a saved game can bring any.
ThrowingStarData* StarOf(GameObject* object) {
    return object->privateData != nullptr && object->privateSize == sizeof(ThrowingStarData)
               ? static_cast<ThrowingStarData*>(object->privateData)
               : nullptr;
}

int32_t NumberAt(const CreateParam* params, size_t index) {
    return params != nullptr ? ParamInt(params, index) : 0;
}

void SetStep(ThrowingStarData& star) {
    const int32_t dx[] = {0, kSpeed, 0, -kSpeed};
    const int32_t dy[] = {kSpeed, 0, -kSpeed, 0};
    const bool known = star.direction >= msg::kDirDown && star.direction <= msg::kDirLeft;
    star.stepX = known ? dx[star.direction] : 0;
    star.stepY = known ? dy[star.direction] : 0;
}

void Stop(ThrowingStarData& star) {
    star.stepX = 0;
    star.stepY = 0;
}

bool IsStopped(const ThrowingStarData& star) {
    return star.stepX == 0 && star.stepY == 0;
}

bool IsOffMap(const GameObject* object, const ThrowingStarData& star) {
    const EngineServices& services = Services(object);
    return star.x < 0 || star.y < 0 || star.x > services.GetMapWidth(object->map) ||
           star.y > services.GetMapHeight(object->map);
}

// Strikes every object in the box that stands up from the ground, but the
// thrower; answers whether it struck any.
bool StrikeAll(const GameObject* object, const ThrowingStarData& star, const Rect& box) {
    const EngineServices& services = Services(object);
    uint32_t* found = services.CheckCollisions(object->handle, &box, star.layer, object->map);
    const auto self = static_cast<int32_t>(object->handle);
    bool struck = false;
    // The list ends with the tester's own handle; a 0 would end it too.
    for (const uint32_t* at = found; at != nullptr && *at != 0 && *at != object->handle; ++at) {
        if (*at == star.thrower ||
            services.SendObjectMessage(*at, msg::kGetGameHeight, self, 0) <= msg::kOnGround) {
            continue;
        }
        services.SendObjectMessage(*at, msg::kDamage, self, star.damage);
        struck = true;
    }
    services.FreeEngineMemory(found);
    return struck;
}

void Draw(const GameObject* object, const ThrowingStarData& star) {
    const EngineServices& services = Services(object);
    const uint32_t image = services.GetAnimationImage(star.animation, kPictureSequence);
    services.QueueSprites(1, &image, &star.x, &star.y, CentreX(star), CentreY(star),
                          services.GetLayerCount(object->map), kDrawTransparent, 0);
}

void Release(const EngineServices& services, uint32_t& name) {
    services.ReleaseName(name);
    name = 0;
}

// Whether the handle names a live object of the player class.
bool IsLivePlayer(const EngineServices& services, uint32_t handle) {
    const char* className =
        services.GetGameObject(handle) != nullptr ? services.GetObjectClassName(handle) : nullptr;
    return className != nullptr && std::strcmp(className, msg::kPlayerClass) == 0;
}

}  // namespace

VELQUIN_EXPORT void GetThrowingStarHitBox(const ThrowingStarData* star, Rect* box, int32_t size) {
    const int32_t left = Sum(CentreX(*star), -int64_t{size} / 2);
    const int32_t top = Sum(CentreY(*star), -int64_t{size} / 2);
    *box = {left, top, Sum(left, size), Sum(top, size)};
}

VELQUIN_EXPORT void MoveThrowingStar(GameObject* object) {
    if (ThrowingStarData* star = StarOf(object)) {
        star->x = Sum(star->x, star->stepX);
        star->y = Sum(star->y, star->stepY);
    }
}

// Stops the star at the map's edge, after a strike, or on a solid tile.
VELQUIN_EXPORT void ThrowingStarCheck(GameObject* object) {
    ThrowingStarData* star = StarOf(object);
    if (star == nullptr) {
        return;
    }
    if (IsOffMap(object, *star)) {
        Stop(*star);
        return;
    }
    Rect box{};
    GetThrowingStarHitBox(star, &box, star->width);
    if (StrikeAll(object, *star, box) ||
        Services(object).GetTileAttribute(object->map, CentreX(*star), CentreY(*star),
                                          star->layer) >= kSolidTile) {
        Stop(*star);
    }
}

VELQUIN_EXPORT void CreateThrowingStar(GameObject* object, const CreateParam* params) {
    namespace p = star_param;
    const EngineServices& services = Services(object);
    auto* star = static_cast<ThrowingStarData*>(std::calloc(1, sizeof(ThrowingStarData)));
    if (star == nullptr) {
        return;
    }
    BindHandler(object, object->calc, object->calcName, kCalcExport);
    BindHandler(object, object->destroy, object->destroyName, kDestroyExport);
    BindHandler(object, object->message, object->messageName, kMessageExport);
    object->className = services.AddName(kThrowingStarClass);
    object->instanceName = services.AddName(kThrowingStarInstance);
    object->privateData = star;
    object->privateSize = sizeof(ThrowingStarData);
    object->map = services.GetCurrentMap();

    star->layer = NumberAt(params, p::kLayer);
    star->direction = NumberAt(params, p::kDirection);
    star->thrower = static_cast<uint32_t>(NumberAt(params, p::kThrower));
    star->damage = NumberAt(params, p::kDamage);
    // The launch value may be a number as well as a text's address: it is
    // never read, and the star keeps no text of it.
    star->valueText = 0;
    star->animation = services.CreateAnimation(kThrowingStarAnimation);
    const uint32_t frame = services.GetAnimationFrameImage(star->animation, kPictureSequence, 0);
    star->width = services.GetImageWidth(frame);
    star->height = services.GetImageHeight(frame);
    // The given point becomes the centre of its frame.
    star->x = Sum(NumberAt(params, p::kCentreX), -int64_t{star->width / 2});
    star->y = Sum(NumberAt(params, p::kCentreY), -int64_t{star->height / 2});
    // Drawn on the map's top layer, it moves with the layer it flies on.
    services.CopyLayerParallax(object->map, services.GetLayerCount(object->map), star->layer);
    SetStep(*star);
}

// Only while its map is shown: it moves, tests what it meets, and then goes or
// shows its next frame.
VELQUIN_EXPORT void CalcThrowingStar(GameObject* object) {
    ThrowingStarData* star = StarOf(object);
    if (star == nullptr || object->map != Services(object).GetCurrentMap()) {
        return;
    }
    MoveThrowingStar(object);
    ThrowingStarCheck(object);
    if (IsStopped(*star)) {
        // The destroy frees the block and the record: nothing of either may
        // be touched after it.
        Services(object).DestroyObject(object->handle);
        return;
    }
    Draw(object, *star);
}

VELQUIN_EXPORT void DestroyThrowingStar(GameObject* object) {
    const EngineServices& services = Services(object);
    if (ThrowingStarData* star = StarOf(object)) {
        services.ReleaseAnimation(star->animation);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
    Release(services, object->calcName);
    Release(services, object->destroyName);
    Release(services, object->messageName);
    Release(services, object->className);
    Release(services, object->instanceName);
}

// Experience earned with the star goes on to its thrower, but only while the
// thrower is a live player: its handle may name nothing by now, or another
// object.
VELQUIN_EXPORT int32_t MessageThrowingStar(GameObject* object, const char* message, int32_t sender,
                                           MessageValue value) {
    const ThrowingStarData* star = StarOf(object);
    if (star != nullptr && message != nullptr && std::strcmp(message, msg::kIncXp) == 0 &&
        IsLivePlayer(Services(object), star->thrower)) {
        Services(object).SendObjectMessage(star->thrower, message, sender, value);
    }
    return msg::kNotHandled;
}

}  // namespace velquin::inventory
