// The crier's gifts, the conversation functions of the Townsfolk plug-in, on
// the sample town with the real heroine, the real follower and the sample's
// spell plug-in: the songbird form, a companion that stays single, the fire
// spell on her second button, which Ctrl casts, and the gardener's throwing
// stars and herbs on her buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "plugins/include/conversation_functions.h"
#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

constexpr float kStartX = 240;
constexpr float kStartY = 168;

class CrierGiftsTest : public PlayerSceneTest {
  protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        OpenPlayWithHeroine();
        PutHeroineOn("town.map", kStartX, kStartY, 0);
        HeroineObject()->map = 0;
        WorldStep();
    }

    // Calls the Townsfolk plug-in's conversation function as a conversation
    // does, with the services and 0.
    void Give(const char* gift) {
        auto function = reinterpret_cast<ConversationFunction>(services().FindPluginFunction(gift));
        ASSERT_NE(function, nullptr) << gift;
        function(&services(), 0);
    }

    int32_t Companions() const {
        uint32_t* found = services().FindObjects(msg::kPlayerClass, "Bramble");
        int32_t count = 0;
        for (const uint32_t* each = found; each != nullptr && *each != 0; ++each) {
            ++count;
        }
        services().FreeEngineMemory(found);
        return count;
    }
};

TEST_F(CrierGiftsTest, TheSongbirdGiftTurnsHerIntoTheBird) {
    ASSERT_FALSE(Data().specialStates[special_state::kSongbird].active);
    Give("TurnIntoSongbird");
    EXPECT_TRUE(Data().specialStates[special_state::kSongbird].active);
    EXPECT_NE(services().GetBoolVariable(0, "QuessaIsBird"), 0);
}

TEST_F(CrierGiftsTest, TheCompanionJoinsHerBesideHerAndASecondAskBringsNoOther) {
    Give("SendACompanion");
    ASSERT_EQ(Companions(), 1);
    uint32_t* found = services().FindObjects(msg::kPlayerClass, "Bramble");
    const uint32_t companion = found[0];
    services().FreeEngineMemory(found);
    EXPECT_EQ(services().SendObjectMessage(companion, msg::kGetLayer, 0, 0), Data().layer);
    const int32_t x = services().SendObjectMessage(companion, msg::kGetPosX, 0, 0);
    EXPECT_GT(x, static_cast<int32_t>(Data().x)) << "to her right";

    Give("SendACompanion");
    EXPECT_EQ(Companions(), 1);
}

TEST_F(CrierGiftsTest, TheFireSpellGoesOnHerSecondButtonAndCtrlCastsIt) {
    Give("TeachFireSpell");
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Fire Spell"), 1);
    ASSERT_NE(Data().secondButtonItem, 0u);
    ASSERT_EQ(services().FindNearestObject("Magic", 0, 0, 0), 0u);

    Hold(key::kControl);
    WorldStep();
    Release(key::kControl);
    EXPECT_EQ(Data().state, player_state::kMagic);
    const uint32_t fireball = services().FindNearestObject("Magic", 0, 0, 0);
    ASSERT_NE(fireball, 0u) << "no fireball";
    // She belongs to no map; her fireball flies on the map she stands on.
    ASSERT_EQ(HeroineObject()->map, 0u);
    EXPECT_EQ(services().GetGameObject(fireball)->map, Data().map);
    EXPECT_EQ(Data().controllable, 0);
    // The fireball leaves her hands and gives her control back.
    for (int step = 0; step < 200 && Data().controllable == 0; ++step) {
        WorldStep();
    }
    EXPECT_NE(Data().controllable, 0) << "the cast never ended";

    // Taught twice, she still carries one spell.
    Give("TeachFireSpell");
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Fire Spell"), 1);
}

TEST_F(CrierGiftsTest, TheGardenersStarsFlyWhenSheStrikesAndHisHerbsHealOnCtrl) {
    // Facing left, away from the crier, so that Space strikes rather than talks.
    Data().facing = 3;
    Data().hp = Data().maxHp - 15;
    Give("GiveGardenersGifts");
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Bronze Shuriken"), 10);
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Herb"), 3);
    ASSERT_NE(Data().firstButtonItem, 0u);
    ASSERT_NE(Data().secondButtonItem, 0u);

    ASSERT_EQ(Data().state, player_state::kStand) << "state " << Data().state;
    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    uint32_t* stars = services().FindObjects("Weapon", "ThrowingStar");
    EXPECT_NE(stars, nullptr) << "no star flies";
    services().FreeEngineMemory(stars);
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Bronze Shuriken"), 9);

    for (int step = 0; step < 100 && Data().state != player_state::kStand; ++step) {
        WorldStep();
    }
    const int32_t hurt = Data().hp;
    Hold(key::kControl);
    WorldStep();
    Release(key::kControl);
    EXPECT_EQ(Data().hp, hurt + 10);
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Herb"), 2);

    // Asked again, he tops her up.
    Give("GiveGardenersGifts");
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Bronze Shuriken"), 10);
    EXPECT_EQ(services().GetInventoryItemCount(Data().inventory, "Herb"), 3);
}

}  // namespace
}  // namespace velquin::testing
