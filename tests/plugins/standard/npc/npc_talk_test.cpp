// Talking to the walking character: it turns to the talker, the map's
// conversation starts at its entry with the talker speaking, and once the
// conversation is over it takes back the facing it had, or faces down when it
// only stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/text/modes/conversation_mode.h"
#include "tests/plugins/standard/npc/npc_fixture.h"

namespace velquin::testing {
namespace {

using velquin::testing::PrintTo;
namespace npc_state = standard::npc_state;
namespace npc_type = standard::npc_type;

constexpr int32_t kX = 100;
constexpr int32_t kY = 100;
// A line of the map's conversation that ends it.
constexpr int32_t kNode = 3;

class NpcTalkTest : public NpcTest {
  protected:
    const ConversationMode* OpenConversation() const {
        GameMode* active = manager_->ActiveMode();
        return active != nullptr && active->kind == kConversationMode
                   ? static_cast<const ConversationMode*>(active)
                   : nullptr;
    }

    // A character of the type standing still where it was made, facing right.
    uint32_t MakeStill(int32_t type) {
        const uint32_t npc = MakeNpc(type, kX, kY, 2, kNode);
        standard::NpcBlock& block = Block(npc);
        block.countdown = 1000;
        block.targetX = kX;
        block.targetY = kY;
        block.facing = msg::kDirRight;
        WorldStep();
        return npc;
    }
};

TEST_F(NpcTalkTest, TalkedToItFacesTheTalkerAndStartsTheMapsConversationAtItsEntry) {
    Open("npc-talk", Ground());
    const uint32_t npc = MakeStill(npc_type::kStands);
    for (const int32_t talkerFacing : {msg::kDirDown, msg::kDirRight, msg::kDirUp, msg::kDirLeft}) {
        SCOPED_TRACE(talkerFacing);
        Data().facing = talkerFacing;
        EXPECT_EQ(Ask(npc, msg::kTalk), msg::kNotHandled);
        const ConversationMode* conversation = OpenConversation();
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(conversation->CurrentId(), static_cast<uint32_t>(kNode));
        EXPECT_EQ(services().GetSpeaker(), Heroine());
        EXPECT_EQ(Ask(npc, msg::kGetDir), (talkerFacing + 2) % 4);
        EXPECT_EQ(Block(npc).state, npc_state::kTalking);

        // A step of it over the conversation, as when the talker steps before
        // it, draws it standing, facing the talker.
        RecordSplits();
        TakeSplitsAt(kX, kY);
        GameObject* object = services().GetGameObject(npc);
        object->calc(object);
        const std::vector<SplitSprite> drawn = TakeSplitsAt(kX, kY);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_TRUE(
            IsFrameOf(drawn.front().image, Block(npc).standAnimation, (talkerFacing + 2) % 4));
        EXPECT_EQ(Block(npc).state, npc_state::kTalking);

        // Over the conversation, another talk is not heard.
        Data().facing = (talkerFacing + 1) % 4;
        Ask(npc, msg::kTalk);
        EXPECT_EQ(OpenConversation(), conversation);
        EXPECT_EQ(Ask(npc, msg::kGetDir), (talkerFacing + 2) % 4);
        TalkToTheEnd();
        WorldStep();
    }
}

// After the talk it takes back its facing, or faces down when it only
// stands; either way it stands, and a facing the script sets then stays.
struct AfterTalkCase {
    const char* name;
    int32_t type;
    int32_t facing;
};

class NpcAfterTalkTest : public NpcTalkTest, public ::testing::WithParamInterface<AfterTalkCase> {};

TEST_P(NpcAfterTalkTest, OnceTheConversationIsOverItFacesAsBeforeOrDown) {
    const AfterTalkCase& c = GetParam();
    Open(std::string("npc-after-") + c.name, Ground());
    const uint32_t npc = MakeStill(c.type);
    Data().facing = msg::kDirDown;
    Ask(npc, msg::kTalk);
    ASSERT_NE(OpenConversation(), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirUp) << "while the conversation runs";
    }
    TalkToTheEnd();
    WorldStep();
    EXPECT_EQ(Ask(npc, msg::kGetDir), c.facing);
    EXPECT_EQ(Block(npc).state, npc_state::kStanding);

    Ask(npc, msg::kScriptSetDir, msg::kDirLeft);
    WorldSteps(3);
    EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NpcAfterTalkTest,
    ::testing::Values(AfterTalkCase{"Standing", npc_type::kStands, msg::kDirDown},
                      AfterTalkCase{"Wandering", npc_type::kWanders, msg::kDirRight},
                      AfterTalkCase{"WalkingToATarget", npc_type::kWalksToTarget, msg::kDirRight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTalkTest, ABirdTalkTakesTheFacingSavedAtTheLastTalk) {
    Open("npc-birdtalk", Ground());
    const uint32_t npc = MakeStill(npc_type::kWanders);
    Data().facing = msg::kDirDown;
    Ask(npc, msg::kTalk);
    TalkToTheEnd();
    WorldStep();
    ASSERT_EQ(Ask(npc, msg::kGetDir), msg::kDirRight);

    Ask(npc, msg::kScriptSetDir, msg::kDirLeft);
    Data().facing = msg::kDirUp;
    EXPECT_EQ(Ask(npc, msg::kBirdTalk), msg::kNotHandled);
    const ConversationMode* conversation = OpenConversation();
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->CurrentId(), static_cast<uint32_t>(kNode));
    EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirDown);
    TalkToTheEnd();
    WorldStep();
    EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirRight) << "the facing before the last talk";
}

// The heroine walks up to it and presses ATTACK1: it turns to face her.
TEST_F(NpcTalkTest, TheHeroineWalkingUpAndPressingAttack1StartsItsConversation) {
    Open("npc-heroine-talks", Ground(), kX, kY - 80);
    const uint32_t npc = MakeStill(npc_type::kStands);
    WalkUntilStopped(key::kDown);
    ASSERT_EQ(Data().facing, msg::kDirDown);
    ASSERT_EQ(OpenConversation(), nullptr);
    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    const ConversationMode* conversation = OpenConversation();
    ASSERT_NE(conversation, nullptr) << "no conversation";
    EXPECT_EQ(conversation->CurrentId(), static_cast<uint32_t>(kNode));
    EXPECT_EQ(Ask(npc, msg::kGetDir), msg::kDirUp);
    EXPECT_EQ(Block(npc).state, npc_state::kTalking);
    EXPECT_NE(Data().state, player_state::kAttack);
}

}  // namespace
}  // namespace velquin::testing
