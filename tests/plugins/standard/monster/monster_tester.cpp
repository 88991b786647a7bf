// The MonsterTester plug-in: a copy of the monster library of its own, as a
// monster plug-in carries one, beside the standard plug-in's. Its kinds: the
// library's own monster under a Create name of the tester's, and a stand-in
// whose Create builds a monster's block itself, as the monster plug-ins do,
// and takes this plug-in's own copy of the library's handlers: the plain
// brain's, or the smart brain's from AI 3 on (XPos, YPos, Layer, AI).
#include <cstdint>
#include <cstdlib>

#include "os/system/clock.h"
#include "plugins/include/create_params.h"
#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "plugins/standard/monster/making/monster_exports.h"
#include "plugins/standard/monster/making/own_plugin.h"
#include "plugins/standard/monster/monster_library.h"
#include "tests/plugins/standard/monster/monster_tester_exports.h"

namespace {

// Short names for the property type tags, so that the type table below can be laid out in the same
// rows as the name table and compared by eye.
constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;
// The order here is the contract: entry i is typed by entry i of kMonsterTypes, so XPos at index 4
// takes the kInt at index 4. Inserting a property means changing both arrays and the 16 in kKinds.
const char* const kMonster[] = {"Type",          "StandAnim",   "WalkAnim",     "AttackAnim",
                                "XPos",          "YPos",        "Layer",        "Speedx10",
                                "Range",         "AI",          "InstanceName", "AttackSound",
                                "BeingHitSound", "AttackDelay", "DeathAnim",    "BeingHitAnim"};
const uint32_t kMonsterTypes[] = {kInt, kText, kText, kText, kInt,  kInt, kInt,  kInt,
                                  kInt, kInt,  kText, kText, kText, kInt, kText, kText};
// Runs parallel to kKinds, one property list for each name. CreateTestMonster is absent, so
// GetDLLInfo does not announce it and it has to be looked up as an export.
const char* const kCreateNames[] = {velquin::testing::kCreateTesterMonster};
const velquin::KindInfo kKinds[] = {{16, kMonster, kMonsterTypes}};
const char* const kNotes[] = {"monster tester"};

}  // namespace

// Hands out pointers to the arrays above, not copies of their contents, so they hold only while
// this plug-in stays loaded. Each 1 must match the length of its array.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateTesterMonster(velquin::GameObject* object,
                                        const velquin::CreateParam* params) {
    CreateMonster(object, params);
}

// The lookup runs in the copy of the library linked into this plug-in, which lets a test see which
// export that copy finds for a name.
VELQUIN_EXPORT void* TesterOwnExport(const char* exportName) {
    return velquin::monster::OwnExport(exportName);
}

namespace velquin::testing {
namespace {

// Fills a handler slot and its name slot together. The callers spell out Function, so both
// branches of their conditional convert to the exact pointer type of the slot.
template <typename Function>
void Bind(GameObject* object, Function handler, const char* name, Function& slot,
          uint32_t& nameSlot) {
    slot = handler;
    nameSlot = object->services->AddName(name);
}

}  // namespace
}  // namespace velquin::testing

using velquin::GameObject;
using velquin::MonsterData;

VELQUIN_EXPORT void CreateTestMonster(GameObject* object, const velquin::CreateParam* params) {
    namespace t = velquin::testing;
    const velquin::EngineServices& services = *object->services;
    // One flag picks the handlers, their names and the starting state, so these cannot disagree.
    // AI 2 takes the plain set, AI 3 and AI 5 the smart one.
    const bool smart = velquin::ParamInt(params, 3) >= velquin::monster_ai::kSmart;
    t::Bind<velquin::CalcKindFunction>(object, smart ? CalcSMonster : CalcMonster,
                                       smart ? "CalcSMonster" : "CalcMonster", object->calc,
                                       object->calcName);
    t::Bind<velquin::DestroyKindFunction>(object, smart ? DestroySMonster : DestroyMonster,
                                          smart ? "DestroySMonster" : "DestroyMonster",
                                          object->destroy, object->destroyName);
    t::Bind<velquin::MessageKindFunction>(object, smart ? MessageSMonster : MessageMonster,
                                          smart ? "MessageSMonster" : "MessageMonster",
                                          object->message, object->messageName);
    object->className = services.AddName(velquin::kMonsterClass);
    object->instanceName = services.AddName(t::kTestMonsterInstance);
    object->messageQueue = services.CreateMessageQueue();
    // Zeroed memory, so a field not set below starts at 0. It comes from calloc and must be
    // released with free, not delete.
    auto* monster = static_cast<MonsterData*>(std::calloc(1, sizeof(MonsterData)));
    object->privateData = monster;
    // With no memory the object keeps its handlers and queue but has a null block of size 0, so
    // pointer and size still agree when the function returns early.
    object->privateSize = monster != nullptr ? sizeof(MonsterData) : 0;
    if (monster == nullptr) {
        return;
    }
    // The place is the top-left corner. With the width of 32 set below, a monster at x 100 has its
    // centre at 116.
    monster->x = static_cast<float>(velquin::ParamInt(params, 0));
    monster->y = static_cast<float>(velquin::ParamInt(params, 1));
    monster->layer = velquin::ParamInt(params, 2);
    monster->ai = velquin::ParamInt(params, 3);
    // Kept apart from ai because a script overwrites that one. The scripted test changes ai to 5
    // after creation and still gets this value back on release.
    monster->savedAi = monster->ai;
    monster->state = smart ? velquin::monster_state::kReady : velquin::monster_state::kStand;
    monster->width = 32;
    monster->height = 32;
    monster->walkSpeed = 1;
    monster->runSpeed = 1.6666666f;
    monster->facing = velquin::msg::kDirRight;
    monster->active = 1;
    monster->canWalk = 1;
    monster->hp = t::kTestMonsterHp;
    monster->maxHp = t::kTestMonsterHp;
    // Equal to full health, so one point of damage takes hp from 10 to 9, already under the mark.
    monster->fleeMark = t::kTestMonsterHp;
    monster->xp = t::kTestMonsterXp;
    monster->accuracy = 50;
    monster->attack = 10;
    monster->range = 100;
    monster->reach = 20;
    monster->dropCount = t::kTestMonsterDrop;
    monster->dropClass = 1;
    monster->dropItem = services.AddName("Gold Piece");
    monster->standAnim = services.CreateAnimation(t::kTestMonsterSprites);
    monster->walkAnim = services.CreateAnimation(t::kTestMonsterSprites);
    monster->attackAnim = services.CreateAnimation(t::kTestMonsterSprites);
    // A nonzero handle matters here: the hurt test sets this field to 0 to get the hurt timed at
    // 550 ms instead.
    monster->hitAnim = services.CreateAnimation(t::kTestMonsterSprites);
    monster->deathAnim = services.CreateAnimation(t::kTestMonsterDeath);
    monster->attackSound = services.AddName("sounds\\monsterattack.wav");
    monster->hitSound = services.AddName("sounds\\monsterhit.wav");
    // Read once, so the four stamps share one base. Near the start of the clock the subtraction
    // wraps, yet an unsigned difference stays right: at 1000 the stamp is 4294964296, and 1000
    // less that is 4000 again.
    const uint32_t now = os::GetTickCount();
    // Tests that depend on how long ago the last blow fell set this field themselves after
    // creation, for instance 7000 back.
    monster->lastAttackTick = now - 4000;
    monster->attackStartTick = now - 4000;
    monster->wanderUntil = now - 4000;
    monster->flashEndTick = now - 1000;
}
