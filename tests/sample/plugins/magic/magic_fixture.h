// The sample's magic plug-in beside the real heroine in a headless play mode:
// spells made by the names callers use, targets of class "Monster" that log
// the blows they take, and the sizes of the tables a spell fills while it
// lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "program/world/animations/animation_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "tests/plugins/player/player_input_fixture.h"
#include "tests/plugins/test_plugin_log.h"
#include "tests/sample/plugins/magic/magic_target_exports.h"

namespace velquin::testing {

// How many entries the tables that spells use hold.
struct TableSizes {
    uint32_t objects;
    uint32_t names;
    uint32_t animations;
    bool operator==(const TableSizes&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TableSizes& sizes) {
    return out << "{objects " << sizes.objects << ", names " << sizes.names << ", animations "
               << sizes.animations << "}";
}

class MagicTest : public PlayerInputTest {
  protected:
    static constexpr int32_t kLayer = kStartLayer;

    void SetUp() override {
        PlayerInputTest::SetUp();
        // The heroine's set-up loads the plug-in.
        ASSERT_NE(services().FindPluginFunction("CreateFireball"), nullptr);
        if (LoadedPlugins().FindExport(kMagicTargetLog) == nullptr) {
            ASSERT_TRUE(LoadedPlugins().AddPlugin("MagicTarget.dll"));
        }
        TakeTargetLog();
    }

    TableSizes Sizes() const {
        const WorldTables& tables = play_->Tables();
        return {tables.objects->LiveCount(), tables.names->LiveCount(),
                tables.animations->LiveCount()};
    }

    // A square target of class "Monster" on the heroine's map.
    uint32_t Target(int32_t x, int32_t y, int32_t layer, int32_t size) {
        const CreateParam params[] = {IntParam(x), IntParam(y), IntParam(layer), IntParam(size)};
        return services().CreateObject("CreateMagicTarget", params, Data().map);
    }

    uint32_t Fireball(int32_t x, int32_t y, int32_t facing, uint32_t caster, const char* seeks,
                      int32_t power) {
        const CreateParam params[] = {IntParam(x),
                                      IntParam(y),
                                      IntParam(kLayer),
                                      IntParam(facing),
                                      IntParam(static_cast<int32_t>(caster)),
                                      TextParam(seeks),
                                      IntParam(power)};
        return services().CreateObject("CreateFireball", params, Data().map);
    }

    uint32_t Dazer(int32_t x, int32_t y, uint32_t caster, uint32_t target) {
        const CreateParam params[] = {IntParam(x),
                                      IntParam(y),
                                      IntParam(kLayer),
                                      IntParam(msg::kDirUp),
                                      IntParam(static_cast<int32_t>(caster)),
                                      IntParam(static_cast<int32_t>(target))};
        return services().CreateObject("CreateDazer", params, Data().map);
    }

    uint32_t Frostbite(int32_t caster, int32_t target) {
        const CreateParam params[] = {IntParam(caster), IntParam(target)};
        return services().CreateObject("CreateFrostbite", params, Data().map);
    }

    static bool Lives(uint32_t object) { return services().GetGameObject(object) != nullptr; }

    // Steps until `done` holds, at most `limit` steps; whether it came.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int step = 0; step < limit && !done(); ++step) {
            Step();
        }
        return done();
    }

    bool IsFrozen() const { return Data().specialStates[special_state::kFrozen].active != 0; }
    bool IsDazed() const { return Data().specialStates[special_state::kDazed].active != 0; }

    // The blows the targets have logged since the last call.
    static std::vector<std::string> TakeTargetLog() {
        return TakeTestPluginLog(kMagicTargetLog, kMagicTargetClearLog);
    }
};

}  // namespace velquin::testing
