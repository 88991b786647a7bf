// The kind "Monster": a monster of the standard plug-in made from a map's 16
// parameters, with the plain brain, or the smart brain from AI 3 on, bound to
// this plug-in's own copy of the monster library, and a use of this plug-in
// held while it lives.
#include <cstdint>
#include <string>

#include "os/system/clock.h"
#include "plugins/include/monster_data.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/making/monster_exports.h"
#include "plugins/standard/monster/making/own_plugin.h"

namespace velquin::monster {
namespace {

// The parameters, in their declared order.
enum Param : size_t {
    kType,
    kStandAnim,
    kWalkAnim,
    kAttackAnim,
    kXPos,
    kYPos,
    kLayer,
    kSpeedx10,
    kRange,
    kAi,
    kInstanceName,
    kAttackSound,
    kBeingHitSound,
    kAttackDelay,
    kDeathAnim,
    kBeingHitAnim,
};

constexpr int32_t kStartSize = 32;
constexpr float kRunFactor = 1.6666666F;
constexpr uint32_t kAttackPast = 4000;  // ms: no blow, approach or stuck wander lately
constexpr uint32_t kFlashPast = 1000;

struct Brain {
    const char* calc;
    const char* destroy;
    const char* message;
};
constexpr Brain kPlainBrain = {"CalcMonster", "DestroyMonster", "MessageMonster"};
constexpr Brain kSmartBrain = {"CalcSMonster", "DestroySMonster", "MessageSMonster"};

template <typename Function>
void Bind(GameObject* object, const char* name, Function& handler, uint32_t& handle) {
    handler = reinterpret_cast<Function>(OwnExport(name));
    handle = handler != nullptr ? object->services->AddName(name) : 0;
}

void BindBrain(GameObject* object, const Brain& brain) {
    Bind(object, brain.calc, object->calc, object->calcName);
    Bind(object, brain.destroy, object->destroy, object->destroyName);
    Bind(object, brain.message, object->message, object->messageName);
}

float Coordinate(const CreateParam* params, size_t index) {
    return static_cast<float>(static_cast<uint32_t>(ParamInt(params, index)));
}

// Whole pixels per step: 15 gives 1, 9 gives 0.
float WalkSpeed(int32_t speedx10) {
    return static_cast<float>(static_cast<uint32_t>(speedx10) / 10U);
}

void FillBlock(const GameObject* object, const CreateParam* params, MonsterData& data) {
    const int32_t ai = ParamInt(params, kAi);
    data.state = ai >= monster_ai::kSmart ? monster_state::kReady : monster_state::kStand;
    data.standAnim = standard::AnimationParam(object, params, kStandAnim);
    data.walkAnim = standard::AnimationParam(object, params, kWalkAnim);
    data.attackAnim = standard::AnimationParam(object, params, kAttackAnim);
    data.deathAnim = standard::AnimationParam(object, params, kDeathAnim);
    data.hitAnim = standard::AnimationParam(object, params, kBeingHitAnim);
    data.attackSound = standard::NameParam(object, params, kAttackSound);
    data.hitSound = standard::NameParam(object, params, kBeingHitSound);
    data.attackDelay = ParamInt(params, kAttackDelay);
    data.x = Coordinate(params, kXPos);
    data.y = Coordinate(params, kYPos);
    data.width = kStartSize;
    data.height = kStartSize;
    data.layer = ParamInt(params, kLayer);
    data.walkSpeed = WalkSpeed(ParamInt(params, kSpeedx10));
    data.runSpeed = data.walkSpeed * kRunFactor;
    data.type = ParamInt(params, kType);
    data.range = ParamInt(params, kRange);
    data.ai = ai;
    data.savedAi = ai;
    data.facing = 1;
    data.active = 1;
    const uint32_t now = os::GetTickCount();
    data.lastAttackTick = now - kAttackPast;
    data.attackStartTick = now - kAttackPast;
    data.wanderUntil = now - kAttackPast;
    data.flashEndTick = now - kFlashPast;
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void CreateMonster(velquin::GameObject* object, const velquin::CreateParam* params) {
    using namespace velquin;
    using namespace velquin::monster;
    const EngineServices& services = *object->services;
    const bool smart = ParamInt(params, kAi) >= monster_ai::kSmart;
    BindBrain(object, smart ? kSmartBrain : kPlainBrain);
    object->instanceName = standard::NameParam(object, params, kInstanceName);
    object->className = services.AddName(kMonsterClass);
    object->messageQueue = services.CreateMessageQueue();
    MonsterData* data = standard::AllocateBlock<MonsterData>(object);
    if (data == nullptr) {
        return;
    }
    FillBlock(object, params, *data);
    // Kept in the block, so that the destroy gives back only a use taken,
    // and a saved game keeps it with the plug-in list it restores.
    data->holdsOwnPlugin = HoldOwnPlugin(object) ? 1 : 0;
    GetMonsterStats(object);
    data->hp = data->maxHp;
    data->fleeMark = data->maxHp;
}
