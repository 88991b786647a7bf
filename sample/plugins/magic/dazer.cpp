// The dazer: a slow bolt that homes on one player and leaves her dazed (her
// directions turned about) when it reaches her.
#include <cmath>

#include "magic_kind.h"
#include "plugin_export.h"

namespace velquin::magic {
namespace {

constexpr const char* kKind = "Dazer";
constexpr const char* kArt = "Dazer.npx";
constexpr int32_t kSequence = 0;
// Pixels a step; it reaches its target within this many pixels of her centre.
constexpr float kSpeed = 3.0f;
constexpr float kReach = 8.0f;
constexpr int32_t kSize = 16;
// How long she stays dazed, and how long it hunts for her before it fades.
constexpr int32_t kDazeMs = 4000;
constexpr uint32_t kLifetimeMs = 8000;

// The caster's facing (3) plays no part: the bolt turns to its target.
namespace param {
constexpr int kCentreX = 0;
constexpr int kCentreY = 1;
constexpr int kLayer = 2;
constexpr int kCaster = 4;
constexpr int kTarget = 5;
}  // namespace param

// Saved with the game byte for byte: fixed widths, no pointers.
struct DazerData {
    float x;  // centre
    float y;
    int32_t layer;
    uint32_t caster;
    uint32_t target;
    uint32_t castTick;
    uint32_t animation;
};
static_assert(sizeof(DazerData) == 28);

// Its target while she can still be reached: a live player on its map.
bool TargetIsThere(const GameObject* object, const DazerData& data) {
    const EngineServices& services = Services(object);
    if (!IsLiveOfClass(services, data.target, msg::kPlayerClass)) {
        return false;
    }
    return MapOf(services, data.target) == object->map;
}

// Dazes the target in the caster's name, and ends.
void Daze(GameObject* object, const DazerData& data) {
    const EngineServices& services = Services(object);
    const uint32_t target = data.target;
    const bool casterLives = data.caster != 0 && services.GetGameObject(data.caster) != nullptr;
    const auto sender = static_cast<int32_t>(casterLives ? data.caster : object->handle);
    EndSpell(object);
    services.SendObjectMessage(target, msg::kPlayerDazed, sender, kDazeMs);
}

// One step towards the target's centre; true when it has reached her.
bool Home(const GameObject* object, DazerData& data) {
    const Point centre = CentreOf(Services(object), data.target);
    const float dx = static_cast<float>(centre.x) - data.x;
    const float dy = static_cast<float>(centre.y) - data.y;
    const float distance = std::hypot(dx, dy);
    if (!(distance > kReach)) {
        return true;
    }
    data.x += dx / distance * kSpeed;
    data.y += dy / distance * kSpeed;
    data.layer = Services(object).SendObjectMessage(data.target, msg::kGetLayer, 0, 0);
    return false;
}

void Draw(const GameObject* object, const DazerData& data) {
    const EngineServices& services = Services(object);
    const uint32_t image = services.GetAnimationImage(data.animation, kSequence);
    QueueImage(object, image, Whole(data.x) - kSize / 2, Whole(data.y) - kSize / 2, data.layer);
}

}  // namespace
}  // namespace velquin::magic

using velquin::GameObject;
using velquin::magic::DazerData;

VELQUIN_EXPORT void CreateDazer(GameObject* object, const velquin::CreateParam* params) {
    namespace m = velquin::magic;
    namespace p = m::param;
    const velquin::EngineServices& services = m::Services(object);
    DazerData* data = m::SetUpSpell<DazerData>(object, m::kKind);
    const uint32_t target = m::IdParam(params, p::kTarget);
    if (data == nullptr || !m::IsLiveOfClass(services, target, velquin::msg::kPlayerClass)) {
        m::EndSpell(object);
        return;
    }
    data->x = static_cast<float>(velquin::ParamInt(params, p::kCentreX));
    data->y = static_cast<float>(velquin::ParamInt(params, p::kCentreY));
    data->layer = velquin::ParamInt(params, p::kLayer);
    data->caster = m::IdParam(params, p::kCaster);
    data->target = target;
    data->castTick = m::Now();
    data->animation = services.CreateAnimation(m::kArt);
}

VELQUIN_EXPORT void CalcDazer(GameObject* object) {
    namespace m = velquin::magic;
    DazerData* data = m::BlockOf<DazerData>(object);
    if (data == nullptr || !m::TargetIsThere(object, *data) ||
        m::Now() - data->castTick >= m::kLifetimeMs) {
        m::EndSpell(object);
        return;
    }
    if (m::Home(object, *data)) {
        m::Daze(object, *data);
        return;
    }
    m::Draw(object, *data);
}

VELQUIN_EXPORT int32_t MessageDazer(GameObject* object, const char* message, int32_t /*sender*/,
                                    velquin::MessageValue /*value*/) {
    namespace m = velquin::magic;
    const DazerData* data = m::BlockOf<DazerData>(object);
    if (data == nullptr) {
        return velquin::msg::kNotHandled;
    }
    return m::AnswerPlace(message, m::Whole(data->x) - m::kSize / 2,
                          m::Whole(data->y) - m::kSize / 2, m::kSize, m::kSize, data->layer);
}

VELQUIN_EXPORT void DestroyDazer(GameObject* object) {
    namespace m = velquin::magic;
    if (DazerData* data = m::BlockOf<DazerData>(object)) {
        m::Services(object).ReleaseAnimation(data->animation);
    }
    m::TearDownSpell(object);
}
