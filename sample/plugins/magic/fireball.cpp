#include "fireball.h"

#include <algorithm>
#include <cstring>

#include "magic_kind.h"
#include "plugin_export.h"

VELQUIN_EXPORT void DestroyFireball(velquin::GameObject* object);

namespace velquin::magic {
namespace {

constexpr const char* kKind = "Fireball";
constexpr const char* kArt = "Fireball.npx";
// Pixels a step, and how far it flies before it dies out.
constexpr int32_t kSpeed = 6;
constexpr int32_t kRange = 320;
// The side of its flight frames and of the box it strikes with.
constexpr int32_t kSize = 16;
// A spell item's caster lowers her hands this long after the cast.
constexpr uint32_t kCastMs = 400;
// The burst ends with its animation, or after this long without one.
constexpr uint32_t kBurstMs = 600;
constexpr int32_t kMaxPower = 999;

// Saved with the game byte for byte: fixed widths, no pointers.
struct FireballData {
    float x;  // centre
    float y;
    int32_t layer;
    int32_t facing;
    uint32_t caster;
    uint32_t targetClass;  // name handle
    int32_t power;
    int32_t travelled;  // pixels
    uint32_t castTick;
    uint32_t burstTick;  // 0 while it flies
    uint32_t animation;
    int32_t holdsCaster;  // 1 until a spell item's caster has her control back
};
static_assert(sizeof(FireballData) == 48);

constexpr struct {
    float dx;
    float dy;
} kHeadings[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // by facing

bool IsBursting(const FireballData& data) {
    return data.burstTick != 0;
}

int32_t Left(const FireballData& data) {
    return Whole(data.x) - kSize / 2;
}

int32_t Top(const FireballData& data) {
    return Whole(data.y) - kSize / 2;
}

// The caster when it still lives, else the fireball itself: the blow is
// struck in the name of whoever is there to answer for it.
int32_t Attacker(const GameObject* object, const FireballData& data) {
    const bool casterLives =
        data.caster != 0 && Services(object).GetGameObject(data.caster) != nullptr;
    return static_cast<int32_t>(casterLives ? data.caster : object->handle);
}

void ReleaseCaster(const GameObject* object, FireballData& data) {
    if (data.holdsCaster == 0) {
        return;
    }
    data.holdsCaster = 0;
    const EngineServices& services = Services(object);
    if (IsLiveOfClass(services, data.caster, msg::kPlayerClass)) {
        services.SendObjectMessage(data.caster, msg::kParalyze,
                                   static_cast<int32_t>(object->handle), msg::kReleaseParalysis);
    }
}

bool IsOnMap(const GameObject* object, const FireballData& data) {
    const EngineServices& services = Services(object);
    const float width = static_cast<float>(services.GetMapWidth(object->map));
    const float height = static_cast<float>(services.GetMapHeight(object->map));
    return data.x >= 0 && data.y >= 0 && data.x < width && data.y < height;
}

bool IsTarget(const EngineServices& services, const FireballData& data, uint32_t found) {
    const char* wanted = services.GetName(data.targetClass);
    return found != data.caster && wanted != nullptr && IsLiveOfClass(services, found, wanted);
}

// The first object of the class it seeks in its box, or 0.
uint32_t FindTarget(const GameObject* object, const FireballData& data) {
    const EngineServices& services = Services(object);
    const Rect box{Left(data), Top(data), Left(data) + kSize, Top(data) + kSize};
    uint32_t* found = services.CheckCollisions(object->handle, &box, data.layer, object->map);
    uint32_t target = 0;
    // The list ends with the tester's own id.
    for (const uint32_t* each = found; each != nullptr && *each != 0 && *each != object->handle;
         ++each) {
        if (IsTarget(services, data, *each)) {
            target = *each;
            break;
        }
    }
    services.FreeEngineMemory(found);
    return target;
}

void StartBurst(const GameObject* object, FireballData& data) {
    data.burstTick = Now() | 1;  // never 0, which means flying
    Services(object).ResetAnimation(data.animation, kFireballBurst);
    ReleaseCaster(object, data);
}

// One step of flight; false when the fireball has ended.
bool Fly(GameObject* object, FireballData& data) {
    if (Now() - data.castTick >= kCastMs) {
        ReleaseCaster(object, data);
    }
    data.x += kHeadings[data.facing].dx * kSpeed;
    data.y += kHeadings[data.facing].dy * kSpeed;
    data.travelled = std::min(data.travelled, kRange) + kSpeed;
    if (!IsOnMap(object, data) || data.travelled > kRange) {
        EndSpell(object);
        return false;
    }
    const uint32_t target = FindTarget(object, data);
    if (target == 0) {
        return true;
    }
    StartBurst(object, data);
    const uint32_t self = object->handle;
    Services(object).SendObjectMessage(target, msg::kDamage, Attacker(object, data), data.power);
    return StillLives(object, self);
}

void Draw(const GameObject* object, FireballData& data) {
    const EngineServices& services = Services(object);
    const int32_t sequence = IsBursting(data) ? kFireballBurst : data.facing;
    const uint32_t image = services.GetAnimationImage(data.animation, sequence);
    const int32_t width = image != 0 ? services.GetImageWidth(image) : kSize;
    const int32_t height = image != 0 ? services.GetImageHeight(image) : kSize;
    QueueImage(object, image, Whole(data.x) - width / 2, Whole(data.y) - height / 2, data.layer);
}

bool BurstIsOver(const GameObject* object, const FireballData& data) {
    return Services(object).IsAnimationDone(data.animation, kFireballBurst) ||
           Now() - data.burstTick >= kBurstMs;
}

}  // namespace

bool HoldCasterUntilCast(const EngineServices& services, uint32_t fireball) {
    GameObject* object = services.GetGameObject(fireball);
    FireballData* data = object != nullptr && object->destroy == &DestroyFireball
                             ? BlockOf<FireballData>(object)
                             : nullptr;
    if (data == nullptr) {
        return false;
    }
    data->holdsCaster = 1;
    return true;
}

}  // namespace velquin::magic

using velquin::GameObject;
using velquin::magic::FireballData;

VELQUIN_EXPORT void CreateFireball(GameObject* object, const velquin::CreateParam* params) {
    namespace m = velquin::magic;
    namespace p = m::fireball_param;
    const velquin::EngineServices& services = m::Services(object);
    const char* targetClass = velquin::ParamText(params, p::kTargetClass);
    FireballData* data = m::SetUpSpell<FireballData>(object, m::kKind);
    if (data == nullptr || targetClass == nullptr) {
        m::EndSpell(object);
        return;
    }
    data->x = static_cast<float>(velquin::ParamInt(params, p::kCentreX));
    data->y = static_cast<float>(velquin::ParamInt(params, p::kCentreY));
    data->layer = velquin::ParamInt(params, p::kLayer);
    data->facing = m::Facing(velquin::ParamInt(params, p::kFacing));
    data->caster = m::IdParam(params, p::kCaster);
    data->targetClass = services.AddName(targetClass);
    data->power = std::clamp(velquin::ParamInt(params, p::kPower), 1, m::kMaxPower);
    data->castTick = m::Now();
    data->animation = services.CreateAnimation(m::kArt);
}

VELQUIN_EXPORT void CalcFireball(GameObject* object) {
    namespace m = velquin::magic;
    FireballData* data = m::BlockOf<FireballData>(object);
    if (data == nullptr) {
        m::EndSpell(object);
        return;
    }
    // A block from a saved game may hold any facing.
    data->facing = m::Facing(data->facing);
    if (m::IsBursting(*data)) {
        m::Draw(object, *data);
        if (m::BurstIsOver(object, *data)) {
            m::EndSpell(object);
        }
        return;
    }
    if (m::Fly(object, *data)) {
        m::Draw(object, *data);
    }
}

VELQUIN_EXPORT int32_t MessageFireball(GameObject* object, const char* message, int32_t /*sender*/,
                                       velquin::MessageValue /*value*/) {
    namespace m = velquin::magic;
    const FireballData* data = m::BlockOf<FireballData>(object);
    if (data == nullptr) {
        return velquin::msg::kNotHandled;
    }
    return m::AnswerPlace(message, m::Left(*data), m::Top(*data), m::kSize, m::kSize, data->layer);
}

VELQUIN_EXPORT void DestroyFireball(GameObject* object) {
    namespace m = velquin::magic;
    if (FireballData* data = m::BlockOf<FireballData>(object)) {
        m::ReleaseCaster(object, *data);
        m::Services(object).ReleaseName(data->targetClass);
        m::Services(object).ReleaseAnimation(data->animation);
    }
    m::TearDownSpell(object);
}
