// Plain monsters of the MonsterTester plug-in, which carries its own copy of
// the monster library, on a map of the test's own with the real heroine:
// their blocks for the test to set, the library's routines called as a
// monster plug-in calls them, and the plug-in's generator seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "os/system/library.h"
#include "plugins/include/monster_data.h"
#include "tests/plugins/standard/monster/monster_tester_exports.h"
#include "tests/plugins/standard/npc/npc_fixture.h"

namespace velquin::testing {

class MonsterTest : public NpcTest {
  protected:
    // Open ground naming the standard plug-in, the tester and the PlayTester
    // (whose probes stand in for other players), the heroine at (x, y).
    uint32_t OpenGround(const std::string& stem, MapFile map = Ground(), float x = kHerFarX,
                        float y = kHerFarY) {
        map.plugins.push_back(kMonsterTesterLibrary);
        map.plugins.push_back(kPlayTesterLibrary);
        return Open("monster-" + stem, map, x, y);
    }

    uint32_t MakeMonster(int32_t x, int32_t y, int32_t ai = monster_ai::kSimple) const {
        return Create(kCreateTestMonster,
                      {IntParam(x), IntParam(y), IntParam(kLayer), IntParam(ai)});
    }

    static MonsterData& Block(uint32_t monster) {
        return *static_cast<MonsterData*>(services().GetGameObject(monster)->privateData);
    }

    // One of the tester's exports, the library's routines among them.
    template <typename Function>
    static Function Export(const char* name) {
        return reinterpret_cast<Function>(os::FindLoadedExport(kMonsterTesterLibrary, name));
    }
    // The routines that take only the object.
    static void Run(const char* routine, uint32_t monster) {
        auto function = Export<void (*)(GameObject*)>(routine);
        ASSERT_NE(function, nullptr) << routine;
        function(services().GetGameObject(monster));
    }
    static void Attack(uint32_t monster, const Rect& area) {
        auto attack = Export<void (*)(GameObject*, const int32_t*)>("MonsterAttackPlayer");
        ASSERT_NE(attack, nullptr);
        const int32_t edges[] = {area.left, area.top, area.right, area.bottom};
        attack(services().GetGameObject(monster), edges);
    }

    static void SeedTester(unsigned seed) {
        auto seedRandom = Export<void (*)(unsigned)>("SeedRandom");
        ASSERT_NE(seedRandom, nullptr);
        seedRandom(seed);
    }

    // The heroine's frame as a blow's area.
    Rect HerFrame() const {
        const auto x = static_cast<int32_t>(Data().x);
        const auto y = static_cast<int32_t>(Data().y);
        return {x, y, x + 32, y + 64};
    }
};

}  // namespace velquin::testing
