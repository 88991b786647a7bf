// The MonsterTester plug-in: a copy of the monster library of its own, as a
// monster plug-in carries one, beside the standard plug-in's.
#include <cstdint>

#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "plugins/standard/monster/monster_exports.h"
#include "plugins/standard/monster/own_plugin.h"
#include "tests/plugins/standard/monster/monster_tester_exports.h"

namespace {

constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;
const char* const kMonster[] = {"Type",          "StandAnim",   "WalkAnim",     "AttackAnim",
                                "XPos",          "YPos",        "Layer",        "Speedx10",
                                "Range",         "AI",          "InstanceName", "AttackSound",
                                "BeingHitSound", "AttackDelay", "DeathAnim",    "BeingHitAnim"};
const uint32_t kMonsterTypes[] = {kInt, kText, kText, kText, kInt,  kInt, kInt,  kInt,
                                  kInt, kInt,  kText, kText, kText, kInt, kText, kText};
const char* const kCreateNames[] = {kCreateTesterMonster};
const velquin::KindInfo kKinds[] = {{16, kMonster, kMonsterTypes}};
const char* const kNotes[] = {"monster tester"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateTesterMonster(velquin::GameObject* object,
                                        const velquin::CreateParam* params) {
    CreateMonster(object, params);
}

VELQUIN_EXPORT void* TesterOwnExport(const char* exportName) {
    return velquin::monster::OwnExport(exportName);
}
