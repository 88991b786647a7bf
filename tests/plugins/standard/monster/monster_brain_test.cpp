// The plain brain in play: it gives the player up only while a whole player
// hides, walks only to a script's target under script control, and in a
// scene approaches the heroine, lands its first blow no sooner than its
// delay allows, and dies of her blow, leaving its loot and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "plugins/include/messages.h"
#include "plugins/standard/loot/loot_blocks.h"
#include "program/world/animations/animation_table.h"
#include "program/world/tables/name_table.h"
#include "tests/plugins/standard/monster/monster_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace state = monster_state;

struct HiderCase {
    const char* name;
    size_t blockSize;
    bool hides;
};

class MonsterHiderTest : public MonsterTest, public ::testing::WithParamInterface<HiderCase> {};

// The nearest object of the player class stands beside the monster; the
// heroine is far away. Only a whole player's invisibility is believed.
TEST_P(MonsterHiderTest, OnlyAWholePlayerHides) {
    const HiderCase& c = GetParam();
    OpenGround(std::string("hider-") + c.name);
    const CreateParam params[] = {TextParam(msg::kPlayerClass),
                                  IntParam(static_cast<int32_t>(c.blockSize)), IntParam(0)};
    const uint32_t other = services().CreateObject("CreateStatusProbe", params, map_);
    GameObject* record = services().GetGameObject(other);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->privateSize, c.blockSize);
    if (c.blockSize >= sizeof(PlayerData)) {
        static_cast<PlayerData*>(record->privateData)
            ->specialStates[special_state::kInvisible]
            .active = 1;
    }
    // The probe answers -1 where it stands: the monster's centre is 17
    // pixels from its point.
    const uint32_t monster = MakeMonster(0, 0);
    Run("CalcMonster", monster);
    EXPECT_EQ(Block(monster).state == state::kChase, !c.hides);
}

INSTANTIATE_TEST_SUITE_P(Hiders, MonsterHiderTest,
                         ::testing::Values(HiderCase{"AWholePlayerHides", sizeof(PlayerData), true},
                                           HiderCase{"ALargerBlockIsNoPlayer",
                                                     sizeof(PlayerData) + 4, false},
                                           HiderCase{"ASmallerBlockIsNoPlayer", 64, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chaser taken over by a script leaves the heroine beside it and walks to
// the target, striking nothing, until it stands on it.
TEST_F(MonsterTest, UnderAScriptAChaserOnlyWalksToTheTarget) {
    OpenGround("scripted");
    Data().hp = 500;
    const uint32_t monster =
        MakeMonster(static_cast<int32_t>(Data().x) - 30, static_cast<int32_t>(Data().y) + 16);
    Block(monster).accuracy = 1000;
    Block(monster).attack = 1000;
    Block(monster).lastAttackTick = os::GetTickCount() - 7000;
    Block(monster).state = state::kChase;
    const int32_t targetX = static_cast<int32_t>(Data().x) - 100;
    const int32_t targetY = static_cast<int32_t>(Data().y) + 60;
    Ask(monster, msg::kScriptTargetX, targetX);
    Ask(monster, msg::kScriptTargetY, targetY);
    for (int step = 0; step < 200 && Ask(monster, msg::kScriptQuery) == msg::kOffTarget; ++step) {
        WorldStep();
        ASSERT_NE(Block(monster).state, state::kAttack) << "step " << step;
    }
    EXPECT_EQ(Ask(monster, msg::kScriptQuery), msg::kOnTarget);
    EXPECT_EQ(Ask(monster, msg::kGetPosX), targetX);
    EXPECT_EQ(Ask(monster, msg::kGetPosY), targetY);
    EXPECT_EQ(Data().hp, 500);
}

class MonsterSceneTest : public MonsterTest {
  protected:
    struct TableSizes {
        uint32_t names;
        uint32_t animations;
        bool operator==(const TableSizes&) const = default;
    };
    TableSizes Sizes() const {
        const WorldTables& tables = play_->Tables();
        return {tables.names->LiveCount(), tables.animations->LiveCount()};
    }

    // The objects whose Calc export is the one named.
    static std::vector<uint32_t> ObjectsCalling(const char* calc) {
        std::vector<uint32_t> found;
        for (uint32_t handle = 1; handle < 512; ++handle) {
            const GameObject* record = services().GetGameObject(handle);
            const char* name = record != nullptr ? services().GetName(record->calcName) : nullptr;
            if (name != nullptr && std::strcmp(name, calc) == 0) {
                found.push_back(handle);
            }
        }
        return found;
    }

    template <typename Done>
    bool StepUntil(Done done, int limit) {
        for (int step = 0; step < limit && !done(); ++step) {
            WorldStep();
        }
        return done();
    }
};

TEST_F(MonsterSceneTest, AMonsterApproachesStrikesAndDiesLeavingItsLoot) {
    constexpr int32_t kDelay = 150;
    OpenGround("scene");
    Data().hp = 500;
    Data().maxHp = 500;
    const TableSizes baseline = Sizes();
    const int32_t xp = Data().xp;
    const uint32_t monster =
        MakeMonster(static_cast<int32_t>(Data().x) - 90, static_cast<int32_t>(Data().y) + 16);
    MonsterData& block = Block(monster);
    block.walkSpeed = 2;
    block.runSpeed = 2;
    block.range = 150;
    block.attackDelay = kDelay;
    block.accuracy = 1000;
    block.attack = services().SendObjectMessage(Heroine(), msg::kIncDefense, 0, 0) + 10;
    SeedTester(1);

    ASSERT_TRUE(StepUntil([&] { return Data().hp < 500; }, 300)) << "no blow landed";
    EXPECT_EQ(Block(monster).state, state::kAttack);
    const auto waited =
        static_cast<int32_t>(Block(monster).lastAttackTick - Block(monster).attackStartTick);
    EXPECT_GE(waited, 2 * kDelay);
    EXPECT_LT(waited, 2 * kDelay + 2 * 33) << "the blow came later than its first chance";

    const size_t numbers = ObjectsCalling("CalcDamageNum").size();
    Ask(monster, msg::kDamage, kTestMonsterHp);
    EXPECT_EQ(Block(monster).state, state::kDying);
    EXPECT_STREQ(services().GetObjectClassName(monster), kDyingMonsterClass);
    uint32_t* monsters = services().FindObjects(kMonsterClass, kTestMonsterInstance);
    EXPECT_EQ(monsters, nullptr);
    services().FreeEngineMemory(monsters);
    EXPECT_EQ(Data().xp, xp + kTestMonsterXp);
    EXPECT_EQ(ObjectsCalling("CalcDamageNum").size(), numbers + 1);
    const std::vector<uint32_t> coins = ObjectsCalling("CalcCoin");
    ASSERT_EQ(coins.size(), 1u);
    const auto& coin =
        *static_cast<const standard::CoinData*>(services().GetGameObject(coins[0])->privateData);
    EXPECT_EQ(coin.count, kTestMonsterDrop);
    EXPECT_STREQ(services().GetName(coin.contents), "Gold Piece");
    EXPECT_EQ(coin.monsterSize, 1);

    ASSERT_TRUE(StepUntil([&] { return services().GetGameObject(monster) == nullptr; }, 100))
        << "the death never ended";
    // Once the numbers have risen and the loot is gone, every name and
    // animation is given back.
    ASSERT_TRUE(StepUntil([] { return ObjectsCalling("CalcDamageNum").empty(); }, 200));
    services().DestroyObject(coins[0]);
    EXPECT_EQ(Sizes(), baseline);
}

}  // namespace
}  // namespace velquin::testing
