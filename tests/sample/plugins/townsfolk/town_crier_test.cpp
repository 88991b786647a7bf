// The sample town's crier on the sample map, with the real heroine in a
// headless play mode: she stands where the map puts her, in the heroine's
// way, and the heroine who walks up to her and presses ATTACK1 is greeted
// with her conversation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/platform/modes/mode_manager.h"
#include "program/text/modes/conversation_mode.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

// Where sample/maps/town.json puts her, the heroine's start beside her, and
// the entry her greeting starts at.
constexpr int32_t kCrierX = 240;
constexpr int32_t kCrierY = 248;
constexpr int32_t kCrierLayer = 0;
constexpr float kStartX = 240;
constexpr float kStartY = 168;
constexpr uint32_t kGreeting = 1;
// Her 32 by 64 frame, and the square at its feet that stands in the way.
constexpr int32_t kFrameWidth = 32;
constexpr int32_t kFrameHeight = 64;
constexpr Rect kBody = {kCrierX + 4, kCrierY + 40, kCrierX + 28, kCrierY + 64};

class TownCrierTest : public PlayerSceneTest {
  protected:
    // Play open on the sample town with the heroine at (x, y) on the crier's
    // layer; answers the crier.
    uint32_t OpenTown(float x, float y) {
        OpenPlayWithHeroine();
        town_ = PutHeroineOn("town.map", x, y, kCrierLayer);
        HeroineObject()->map = 0;
        WorldStep();
        const uint32_t crier = services().FindNearestObject("TOWNSFOLKCLASS", kCrierX, kCrierY, 0);
        EXPECT_NE(crier, 0u) << "no crier on the sample map";
        return crier;
    }

    int32_t Ask(uint32_t crier, const char* message) const {
        return services().SendObjectMessage(crier, message, static_cast<int32_t>(Heroine()), 0);
    }

    // Presses the key for one step and lets it go.
    void Press(uint32_t virtualKey) {
        Hold(virtualKey);
        WorldStep();
        Release(virtualKey);
        WorldStep();
    }

    const ConversationMode* OpenConversation() const {
        GameMode* active = manager_->ActiveMode();
        return active != nullptr && active->kind == kConversationMode
                   ? static_cast<const ConversationMode*>(active)
                   : nullptr;
    }

    // The objects on the crier's layer that the rectangle meets.
    std::vector<uint32_t> ObjectsIn(const Rect& rect) const {
        std::vector<uint32_t> objects;
        uint32_t* found = services().CheckCollisions(Heroine(), &rect, kCrierLayer, town_);
        if (found == nullptr) {
            return objects;
        }
        for (const uint32_t* at = found; *at != Heroine(); ++at) {
            objects.push_back(*at);
        }
        services().FreeEngineMemory(found);
        return objects;
    }

    uint32_t town_ = 0;
};

TEST_F(TownCrierTest, WalkingUpToHerAndPressingAttack1OpensHerGreetingAndTurnsHerToTheTalker) {
    const uint32_t crier = OpenTown(kStartX, kStartY);
    ASSERT_NE(crier, 0u);
    EXPECT_EQ(Ask(crier, msg::kGetDir), msg::kDirDown);

    // Down held: the heroine walks towards her until her body stops her.
    Hold(key::kDown);
    float last = -1;
    for (int step = 0; step < 100 && Data().y != last; ++step) {
        last = Data().y;
        WorldStep();
    }
    Release(key::kDown);
    WorldSteps(2);
    EXPECT_EQ(Data().facing, msg::kDirDown);
    EXPECT_GT(Data().y, kStartY);
    EXPECT_LE(Data().y + kFrameHeight, static_cast<float>(kBody.top))
        << "she walked into the crier";
    ASSERT_EQ(OpenConversation(), nullptr) << "a greeting before anyone talked";

    Press(key::kSpace);
    const ConversationMode* greeting = OpenConversation();
    ASSERT_NE(greeting, nullptr) << "no greeting";
    EXPECT_EQ(greeting->CurrentId(), kGreeting);
    EXPECT_EQ(Ask(crier, msg::kGetDir), msg::kDirUp) << "she does not face the heroine";
    EXPECT_NE(Data().state, player_state::kAttack);
}

TEST_F(TownCrierTest, Attack1AwayFromHerOpensNothingAndTheHeroineStrikes) {
    const uint32_t crier = OpenTown(kStartX, kStartY);
    ASSERT_NE(crier, 0u);
    ASSERT_EQ(Data().facing, msg::kDirDown);

    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);

    EXPECT_EQ(Data().state, player_state::kAttack);
    WorldSteps(3);
    EXPECT_EQ(OpenConversation(), nullptr);
    EXPECT_EQ(Ask(crier, msg::kGetDir), msg::kDirDown);
}

TEST_F(TownCrierTest, SheAnswersHerPlaceAndSizeAndATalkTurnsHerToFaceTheTalker) {
    const uint32_t crier = OpenTown(kStartX, kStartY);
    ASSERT_NE(crier, 0u);
    EXPECT_EQ(Ask(crier, msg::kGetPosX), kCrierX);
    EXPECT_EQ(Ask(crier, msg::kGetPosY), kCrierY);
    EXPECT_EQ(Ask(crier, msg::kGetWidth), kFrameWidth);
    EXPECT_EQ(Ask(crier, msg::kGetHeight), kFrameHeight);
    EXPECT_EQ(Ask(crier, msg::kGetLayer), kCrierLayer);
    EXPECT_EQ(Ask(crier, "NO_SUCH_MESSAGE"), msg::kNotHandled);

    const struct {
        int32_t talkerFacing;
        int32_t facing;
    } cases[] = {{msg::kDirDown, msg::kDirUp},
                 {msg::kDirRight, msg::kDirLeft},
                 {msg::kDirUp, msg::kDirDown},
                 {msg::kDirLeft, msg::kDirRight}};
    for (const auto& c : cases) {
        Data().facing = c.talkerFacing;
        EXPECT_EQ(Ask(crier, msg::kTalk), msg::kNotHandled);
        EXPECT_EQ(Ask(crier, msg::kGetDir), c.facing) << "talked to facing " << c.talkerFacing;
    }
}

TEST_F(TownCrierTest, EveryStepHerBodyIsOnTheGridAndHerPictureIsQueuedAtHerFeet) {
    const uint32_t crier = OpenTown(kStartX, kStartY);
    ASSERT_NE(crier, 0u);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        WorldStep();
        EXPECT_EQ(ObjectsIn(kBody), std::vector<uint32_t>{crier});
        // Beside the body, nothing.
        EXPECT_TRUE(ObjectsIn({kBody.right + 1, kBody.top, kBody.right + 9, kBody.bottom}).empty());
        int drawn = 0;
        for (const DrawCommand& command : Queued(kCrierLayer)) {
            if (command.x == kCrierX && command.y == kCrierY && command.image != nullptr) {
                ++drawn;
                EXPECT_EQ(command.kind, kDrawTransparent);
                EXPECT_EQ(command.image->width, kFrameWidth);
                EXPECT_EQ(command.image->height, kFrameHeight);
            }
        }
        EXPECT_EQ(drawn, 1);
    }
}

// A saved game may bring her any block: a short one leaves her without answers
// and without a step, coordinates at the ends of the integers still step.
TEST_F(TownCrierTest, ABlockFromADamagedSaveIsReadOnlyWholeAndAtAnyCoordinates) {
    const uint32_t crier = OpenTown(kStartX, kStartY);
    ASSERT_NE(crier, 0u);
    GameObject* record = services().GetGameObject(crier);
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->privateSize, 6 * sizeof(int32_t));
    // Her place follows the conversation, its entry and the night flag.
    constexpr int32_t kEnd = std::numeric_limits<int32_t>::max();
    auto* words = static_cast<int32_t*>(record->privateData);
    words[3] = kEnd;
    words[4] = kEnd;
    WorldStep();
    EXPECT_EQ(Ask(crier, msg::kGetPosX), kEnd);
    EXPECT_EQ(Ask(crier, msg::kGetPosY), kEnd);

    record->privateSize = 4;
    WorldStep();
    EXPECT_EQ(Ask(crier, msg::kGetPosX), msg::kNotHandled);
    EXPECT_EQ(Ask(crier, msg::kTalk), msg::kNotHandled);
    EXPECT_EQ(OpenConversation(), nullptr);
}

}  // namespace
}  // namespace velquin::testing
