// The heroine as the play mode creates her: her block's values, her party
// place and variables, and what she gives back when play ends.
#include <cstring>

#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/tables/name_table.h"
#include "tests/plugins/player/player_fixture.h"

namespace velquin::testing {
namespace {

using PlayerCreationTest = PlayerTest;

TEST_F(PlayerCreationTest, TheHeroineStartsWithTheCreationValues) {
    OpenPlayWithHeroine();
    ASSERT_NE(HeroineObject(), nullptr);
    ASSERT_EQ(HeroineObject()->privateSize, sizeof(PlayerData));
    const PlayerData& data = Data();
    EXPECT_EQ(data.character, 2);
    EXPECT_EQ(data.x, 250.0f);
    EXPECT_EQ(data.y, 200.0f);
    EXPECT_EQ(data.layer, 1);
    EXPECT_EQ(data.width, 32);
    EXPECT_EQ(data.height, 64);
    EXPECT_EQ(data.speed, 3.0f);
    EXPECT_EQ(data.state, player_state::kStand);
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.gold, 0);
    // The level-1 values of the sample's config\quessa.cfg.
    EXPECT_EQ(data.maxHp, 30);
    EXPECT_EQ(data.hp, 30);
    EXPECT_EQ(data.maxMp, 10);
    EXPECT_EQ(data.mp, 10);
    EXPECT_EQ(data.str, 6);
    EXPECT_EQ(data.nextLevelXp, 100);
    // Its picture offsets.
    EXPECT_EQ(data.pictureOffsets[picture_offset::kSleep].x, -16);
    EXPECT_EQ(data.pictureOffsets[picture_offset::kSleep].y, 16);
    EXPECT_EQ(data.controllable, 1);
    EXPECT_EQ(data.mayTalk, 1);
    EXPECT_EQ(data.controlMode, 2);
    EXPECT_EQ(data.inputDevice, 0);
    EXPECT_EQ(data.stanceRadius, 250);
    EXPECT_EQ(data.footprintAlternation, 1);
    EXPECT_EQ(data.footprintX, 250);
    EXPECT_EQ(data.footprintY, 200);
    // The pit puts her back where she was created until she moves on.
    EXPECT_EQ(data.safeX, 250);
    EXPECT_EQ(data.safeY, 200);
    EXPECT_EQ(data.safeLayer, 1);
    EXPECT_NE(data.inventory, 0u);
    EXPECT_NE(data.animations[player_animation::kStand], 0u);
    EXPECT_EQ(data.animations[player_animation::kReserved], 0u);
    EXPECT_EQ(data.stanceTable[20].split, 47);
    EXPECT_EQ(data.attackTable[34].dx, -28);
    EXPECT_EQ(data.attackTable[0].frame, 0);
    for (const SpecialStateSlot& slot : data.specialStates) {
        EXPECT_EQ(slot.active, 0);
    }
}

TEST_F(PlayerCreationTest, TheHeroineLeadsThePartyAndNamesHerselfInTheVariables) {
    OpenPlayWithHeroine();
    const uint32_t heroine = Heroine();
    ASSERT_NE(heroine, 0u);
    EXPECT_EQ(services().GetPartyLeader(0), heroine);
    EXPECT_EQ(services().GetPartySize(0), 1);
    EXPECT_FALSE(services().GetBoolVariable(0, "QuessaIsBird"));
    EXPECT_STREQ(services().GetObjectClassName(heroine), "PLAYERCLASS");
    EXPECT_STREQ(services().GetObjectInstanceName(heroine), "QUESSA_INSTANCE");
    EXPECT_NE(HeroineObject()->calc, nullptr);
    EXPECT_NE(HeroineObject()->message, nullptr);
    EXPECT_NE(HeroineObject()->messageQueue, 0u);
}

// Destroying her gives back every name, animation, image and inventory that
// her creation took: the tables hold what they held before.
TEST_F(PlayerCreationTest, DestroyingTheHeroineBringsEveryTableBackToItsBaseline) {
    PlayMode* play = OpenPlayWithHeroine();
    const uint32_t heroine = Heroine();
    ASSERT_NE(heroine, 0u);
    const WorldTables& tables = play->Tables();
    const size_t namesWith = tables.names->LiveCount();
    const size_t animationsWith = tables.animations->LiveCount();
    ASSERT_GT(animationsWith, 0u);
    services().DestroyObject(heroine);
    // What the play mode's tables hold besides her: only the variables' own names.
    EXPECT_EQ(tables.animations->LiveCount(), 0u);
    EXPECT_EQ(tables.images->LiveCount(), 0u);
    EXPECT_EQ(tables.inventories->LiveCount(), 0u);
    EXPECT_EQ(tables.objects->LiveCount(), 0u);
    EXPECT_EQ(tables.queues->LiveCount(), 0u);
    EXPECT_LT(tables.names->LiveCount(), namesWith);
    EXPECT_EQ(tables.names->LiveCount(), 0u);
}

// The one member without the heroine's set-up still gets a block of its own
// and the common handlers: its creation writes into it, its steps and
// messages read it, and its destruction frees it.
TEST_F(PlayerCreationTest, TheMemberWithoutTheHeroinesSetUpGetsABlockOfItsOwn) {
    PlayMode* play = OpenPlayWithHeroine();
    const CreateParam params[] = {IntParam(1)};
    const uint32_t member = services().CreateObject("CreatePlayer", params, 0);
    ASSERT_NE(member, 0u);
    const GameObject* record = services().GetGameObject(member);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->privateSize, sizeof(PlayerData));
    const auto& data = *static_cast<const PlayerData*>(record->privateData);
    EXPECT_EQ(data.character, 1);
    EXPECT_EQ(data.x, 250.0f);
    EXPECT_EQ(data.level, 1);
    EXPECT_NE(record->calc, nullptr);
    EXPECT_EQ(services().GetPartyLeader(0), Heroine());
    Steps(2);
    EXPECT_EQ(services().SendObjectMessage(member, "GETLAYER", 0, 0), 1);
    services().DestroyObject(member);
    EXPECT_EQ(play->Tables().objects->LiveCount(), 1u);
}

}  // namespace
}  // namespace velquin::testing
