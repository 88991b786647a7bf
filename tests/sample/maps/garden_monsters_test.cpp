// The sample garden's monsters, made by the standard plug-in from the map's
// entries in a headless play mode with the real heroine: each reads its
// statistics and loot from the sample's monster types, and keeps to the
// ground its type allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/monster_data.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

class GardenMonstersTest : public PlayerSceneTest {
  protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        OpenPlayWithHeroine();
        WorldStep();
        // At the garden's gate, far from the monsters east of the pond.
        PutHeroineOn("garden.map", 368, 472, 0);
        HeroineObject()->map = 0;
        WorldStep();
    }

    static const MonsterData* MonsterNamed(const char* instance) {
        uint32_t* found = services().FindObjects(kMonsterClass, instance);
        const uint32_t monster = found != nullptr ? found[0] : 0;
        services().FreeEngineMemory(found);
        const GameObject* record = services().GetGameObject(monster);
        if (record == nullptr || record->privateSize != sizeof(MonsterData)) {
            return nullptr;
        }
        return static_cast<const MonsterData*>(record->privateData);
    }
};

struct SampleMonster {
    const char* instance;
    int32_t type;
    int32_t hpFrom, hpBelow;  // base, base + range
    uint8_t canWalk, canSwim;
    std::vector<std::string> loot;  // what its drop class can give
};

TEST_F(GardenMonstersTest, EachReadsItsTypesStatisticsAndLootAndKeepsToItsGround) {
    const SampleMonster monsters[] = {
        {"Ooze", 1, 10, 14, 1, 0, {"Gold Piece"}},
        {"Hornet", 2, 14, 20, 1, 1, {"Gold Piece", "Herb"}},
    };
    WorldSteps(30);
    for (const SampleMonster& expected : monsters) {
        SCOPED_TRACE(expected.instance);
        const MonsterData* monster = MonsterNamed(expected.instance);
        ASSERT_NE(monster, nullptr) << "not made, or not a monster's block";
        EXPECT_EQ(monster->type, expected.type);
        EXPECT_GE(monster->maxHp, expected.hpFrom);
        EXPECT_LT(monster->maxHp, expected.hpBelow);
        EXPECT_EQ(monster->hp, monster->maxHp) << "nothing has struck it";
        EXPECT_EQ(monster->canWalk, expected.canWalk);
        EXPECT_EQ(monster->canSwim, expected.canSwim);
        EXPECT_GT(monster->dropCount, 0);
        const char* loot = services().GetName(monster->dropItem);
        ASSERT_NE(loot, nullptr);
        EXPECT_NE(std::find(expected.loot.begin(), expected.loot.end(), loot), expected.loot.end())
            << loot;
        EXPECT_NE(monster->standAnim, 0u);
        EXPECT_NE(monster->frame, 0u) << "it draws its animation";
    }
}

}  // namespace
}  // namespace velquin::testing
