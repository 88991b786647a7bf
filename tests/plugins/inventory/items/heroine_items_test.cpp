// The items with the real heroine, who answers the stat messages: every
// piece of equipment put on and taken off again leaves her as she was, and a
// strength potion's boost comes off whole when her special state ends.
#include <cstdint>
#include <string>
#include <tuple>

#include "os/system/clock.h"
#include "tests/plugins/inventory/items/item_fixture.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

constexpr const char* kEquipment[] = {
    "UseBrassKnuckles", "UseBronzeBreastPlate", "UseBronzeCap",    "UseBronzeShield",
    "UseBronzeSpear",   "UseChainMail",         "UseClothShirt",   "UseCopperDagger",
    "UseHood",          "UseIronCap",           "UseIronClaws",    "UseIronDagger",
    "UseIronHelm",      "UseIronShield",        "UseIronSpear",    "UseKiteShield",
    "UseLeatherArmor",  "UseLeatherGlove",      "UseLeatherHelm",  "UsePlateMail",
    "UseRingDefense",   "UseRingDex",           "UseRingEvade",    "UseRingHealth",
    "UseRingMagic",     "UseRingMagicDef",      "UseRingMagicStr", "UseRingMail",
    "UseRingPower",     "UseRingStrength",      "UseRobe",         "UseSteelClaws",
    "UseSteelDagger",   "UseSteelSpear",        "UseWoodenCap",    "UseWoodenDagger",
    "UseWoodenShield",  "UseWoodenSpear",       "UsePowerGlove",   "UseMagicShield",
};

class HeroineItemsTest : public PlayerSceneTest {
  protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        // Near the clock's wrap when a test asks for it, before play opens.
        if (startTick_ != 0) {
            os::SetTickCount(startTick_);
        }
        OpenOn("items", EmptyMap(30, 20, 3), 100, 100, 1);
        ASSERT_TRUE(services().LoadPlugin("inventory.dll"));
        Data().maxHp = 50;
        Data().hp = 30;
        Data().maxMp = 20;
        Data().mp = 12;
    }

    // Everything equipment may change.
    static auto Stats(const PlayerData& d) {
        return std::make_tuple(d.hp, d.mp, d.maxHp, d.maxMp, d.strBonus, d.altStrBonus, d.dexBonus,
                               d.evadeBonus, d.defenseBonus, d.magicStrBonus, d.magicDefBonus);
    }

    uint32_t startTick_ = 0;
};

TEST_F(HeroineItemsTest, EquipmentTakenOffLeavesHerAsSheWas) {
    const auto owner = static_cast<int32_t>(Heroine());
    for (const char* use : kEquipment) {
        for (const MessageValue hand : {1, 0}) {
            SCOPED_TRACE(std::string(use) + " hand " + std::to_string(hand));
            const uint32_t item = MakeItem(use);
            const auto before = Stats(Data());
            SendTo(item, "EQUIP", owner, hand);
            EXPECT_NE(Stats(Data()), before) << "putting it on changed nothing";
            SendTo(item, "UNEQUIP", owner, hand);
            EXPECT_EQ(Stats(Data()), before);
            services().DestroyObject(item);
        }
    }
}

TEST_F(HeroineItemsTest, AWeaponInTheSecondHandRaisesOnlyItsBonus) {
    const auto owner = static_cast<int32_t>(Heroine());
    const uint32_t dagger = MakeItem("UseSteelDagger");
    SendTo(dagger, "EQUIP", owner, 0);
    EXPECT_EQ(Data().altStrBonus, 7);
    EXPECT_EQ(Data().strBonus, 0);
    SendTo(dagger, "UNEQUIP", owner, 0);
    EXPECT_EQ(Data().altStrBonus, 0);
    SendTo(dagger, "EQUIP", owner, 1);
    EXPECT_EQ(Data().strBonus, 7);
    EXPECT_EQ(Data().altStrBonus, 0);
}

class HeroinePotionTest : public HeroineItemsTest, public ::testing::WithParamInterface<uint32_t> {
  protected:
    void SetUp() override {
        startTick_ = GetParam();
        HeroineItemsTest::SetUp();
    }

    // World steps until the clock reads `tick` or later.
    void StepTo(uint32_t tick) {
        const auto ahead = static_cast<int32_t>(tick - os::GetTickCount());
        if (ahead > static_cast<int32_t>(StepClock::kStepMs)) {
            os::AdvanceClock(static_cast<uint32_t>(ahead) - StepClock::kStepMs);
        }
        WorldStep();
        while (static_cast<int32_t>(os::GetTickCount() - tick) < 0) {
            WorldStep();
        }
    }
};

// Two strength potions 10 s apart: +20 past 110 s after the first, until
// the second's minute more ends the boost at 120 s; then the whole 20 comes
// off at once.
TEST_P(HeroinePotionTest, TwoStrengthPotionsLastUntilAMinuteAfterTheSecond) {
    const uint32_t potion = MakeItem("UsePotionStrength");
    const MessageValue her = Heroine();
    const uint32_t first = os::GetTickCount();
    SendTo(potion, "USE", static_cast<int32_t>(her), her);
    StepTo(first + 10000);
    SendTo(potion, "USE", static_cast<int32_t>(her), her);
    EXPECT_EQ(Data().strBonus, 20);
    StepTo(first + 110000);
    EXPECT_EQ(Data().strBonus, 20);
    StepTo(first + 120000 - 2 * StepClock::kStepMs);
    EXPECT_EQ(Data().strBonus, 20);
    EXPECT_EQ(Data().altStrBonus, 20);
    StepTo(first + 120000 + StepClock::kStepMs);
    EXPECT_EQ(Data().strBonus, 0);
    EXPECT_EQ(Data().altStrBonus, 0);
    EXPECT_EQ(Data().specialStates[special_state::kStrBoost].active, 0);
}

// From the usual start, and from 40 s before the clock wraps, so that the
// first potion's end lies past the wrap while the second is drunk before it.
INSTANTIATE_TEST_SUITE_P(Clock, HeroinePotionTest,
                         ::testing::Values(kStartTime, 0xFFFFFFFFu - 40000u));

}  // namespace
}  // namespace velquin::testing
