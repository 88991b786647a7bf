// Frostbite: frost that settles on one player and holds her frozen while it
// lasts. Her struggles wear it down; it also thaws by itself after a while.
#include <cstring>

#include "magic_kind.h"
#include "plugin_export.h"

namespace velquin::magic {
namespace {

constexpr const char* kKind = "Frostbite";
constexpr const char* kArt = "Frostbite.npx";
// Sequences of its set: whole, then cracked once worn to half.
constexpr int32_t kWhole = 0;
constexpr int32_t kCracked = 1;
// Three struggles break it.
constexpr int32_t kHitPoints = 6;
constexpr uint32_t kLifetimeMs = 12000;
// It asks for her frozen state for its whole life, and thaws her when it ends.
constexpr int32_t kFreeze = static_cast<int32_t>(kLifetimeMs);
constexpr int32_t kThaw = 0;

namespace param {
constexpr int kCaster = 0;
constexpr int kTarget = 1;
}  // namespace param

// Saved with the game byte for byte: fixed widths, no pointers.
struct FrostbiteData {
    uint32_t caster;
    uint32_t target;
    int32_t hitPoints;
    uint32_t castTick;
    uint32_t animation;
    int32_t x;  // the target's frame, which it covers
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t layer;
};
static_assert(sizeof(FrostbiteData) == 40);

bool HoldsPlayer(const EngineServices& services, const FrostbiteData& data) {
    return IsLiveOfClass(services, data.target, msg::kPlayerClass);
}

// Whether another frost already holds the target: one is enough, and two
// would free her when the first of them broke.
bool IsHeldByOther(const GameObject* object, uint32_t target) {
    const EngineServices& services = Services(object);
    uint32_t* spells = services.FindObjects(kMagicClass, kKind);
    bool held = false;
    for (const uint32_t* each = spells; each != nullptr && *each != 0 && !held; ++each) {
        GameObject* other = services.GetGameObject(*each);
        const FrostbiteData* frost =
            other != nullptr && other != object && other->destroy == object->destroy
                ? BlockOf<FrostbiteData>(other)
                : nullptr;
        held = frost != nullptr && frost->target == target;
    }
    services.FreeEngineMemory(spells);
    return held;
}

// Covers the target where she stands now.
void Settle(const GameObject* object, FrostbiteData& data) {
    const EngineServices& services = Services(object);
    const auto ask = [&](const char* query) {
        return services.SendObjectMessage(data.target, query, 0, 0);
    };
    data.x = ask(msg::kGetPosX);
    data.y = ask(msg::kGetPosY);
    data.width = ask(msg::kGetWidth);
    data.height = ask(msg::kGetHeight);
    data.layer = ask(msg::kGetLayer);
}

void Draw(const GameObject* object, const FrostbiteData& data) {
    const EngineServices& services = Services(object);
    const int32_t sequence = data.hitPoints * 2 > kHitPoints ? kWhole : kCracked;
    const uint32_t image = services.GetAnimationImage(data.animation, sequence);
    if (image == 0) {
        return;
    }
    // Centred on her frame, and sorted just below her feet so that it lies over her.
    const int32_t x = data.x + data.width / 2 - services.GetImageWidth(image) / 2;
    const int32_t y = data.y + data.height - services.GetImageHeight(image);
    const int32_t kind = kDrawTransparent;
    const int32_t sortX = data.x + data.width / 2;
    const int32_t sortY = data.y + data.height + 1;
    if (object->map == services.GetCurrentMap()) {
        services.QueueSprites(1, &image, &x, &y, sortX, sortY, data.layer, kind, 0);
    }
}

bool IsWornThrough(const char* message, FrostbiteData& data, MessageValue value) {
    if (message == nullptr || std::strcmp(message, msg::kDamage) != 0 || value <= 0) {
        return false;
    }
    data.hitPoints = value >= data.hitPoints ? 0 : data.hitPoints - static_cast<int32_t>(value);
    return data.hitPoints <= 0;
}

}  // namespace
}  // namespace velquin::magic

using velquin::GameObject;
using velquin::magic::FrostbiteData;

VELQUIN_EXPORT void CreateFrostbite(GameObject* object, const velquin::CreateParam* params) {
    namespace m = velquin::magic;
    const velquin::EngineServices& services = m::Services(object);
    FrostbiteData* data = m::SetUpSpell<FrostbiteData>(object, m::kKind);
    if (data == nullptr) {
        m::EndSpell(object);
        return;
    }
    data->caster = m::IdParam(params, m::param::kCaster);
    data->target = m::IdParam(params, m::param::kTarget);
    if (!m::HoldsPlayer(services, *data) || m::IsHeldByOther(object, data->target)) {
        data->target = 0;  // nobody to thaw when it goes
        m::EndSpell(object);
        return;
    }
    data->hitPoints = m::kHitPoints;
    data->castTick = m::Now();
    data->animation = services.CreateAnimation(m::kArt);
    m::Settle(object, *data);
    services.SendObjectMessage(data->target, velquin::msg::kPlayerFrozen,
                               static_cast<int32_t>(object->handle), m::kFreeze);
}

VELQUIN_EXPORT void CalcFrostbite(GameObject* object) {
    namespace m = velquin::magic;
    FrostbiteData* data = m::BlockOf<FrostbiteData>(object);
    const velquin::EngineServices& services = m::Services(object);
    if (data == nullptr || !m::HoldsPlayer(services, *data) ||
        m::MapOf(services, data->target) != object->map ||
        m::Now() - data->castTick >= m::kLifetimeMs) {
        m::EndSpell(object);
        return;
    }
    m::Settle(object, *data);
    m::Draw(object, *data);
}

VELQUIN_EXPORT int32_t MessageFrostbite(GameObject* object, const char* message, int32_t /*sender*/,
                                        velquin::MessageValue value) {
    namespace m = velquin::magic;
    FrostbiteData* data = m::BlockOf<FrostbiteData>(object);
    if (data == nullptr) {
        return velquin::msg::kNotHandled;
    }
    if (m::IsWornThrough(message, *data, value)) {
        m::EndSpell(object);
        return velquin::msg::kNotHandled;
    }
    return m::AnswerPlace(message, data->x, data->y, data->width, data->height, data->layer);
}

// Thaws the target as it goes, however it ends.
VELQUIN_EXPORT void DestroyFrostbite(GameObject* object) {
    namespace m = velquin::magic;
    const velquin::EngineServices& services = m::Services(object);
    if (FrostbiteData* data = m::BlockOf<FrostbiteData>(object)) {
        if (m::HoldsPlayer(services, *data)) {
            services.SendObjectMessage(data->target, velquin::msg::kPlayerFrozen,
                                       static_cast<int32_t>(object->handle), m::kThaw);
        }
        services.ReleaseAnimation(data->animation);
    }
    m::TearDownSpell(object);
}
