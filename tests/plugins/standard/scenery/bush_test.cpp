// The bush: it stands in the way, a strike cuts it, its leaves fly where
// LeafX, LeafY put them, and then it is gone; the heroine who talks to it
// strikes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "tests/plugins/standard/standard_fixture.h"

namespace velquin::testing {
namespace {

constexpr int32_t kBushX = 200;
constexpr int32_t kBushY = 222;
// The offset centres the cut picture on the standing one: 48 wide from 200 - 8 = 192 has its
// middle at 216, as has 32 wide from 200.
constexpr int32_t kLeafX = -8;
constexpr int32_t kLeafY = -8;
// The sizes of bush.npx: standing 32 by 32, cut 48 by 48, in five frames.
constexpr int32_t kStanding = 32;
constexpr int32_t kCut = 48;
constexpr int32_t kCutFrames = 5;

class BushTest : public StandardKindTest {
  protected:
    // The parameters are matched by position, so their order here must stay the one CreateBush
    // reads: place, layer, sprite set, leaf offset.
    uint32_t MakeBush() const {
        return Create("CreateBush", {IntParam(kBushX), IntParam(kBushY), IntParam(kLayer),
                                     TextParam("bush.npx"), IntParam(kLeafX), IntParam(kLeafY)});
    }

    // A null rectangle counts as different, so a bush that is off the collision grid fails the
    // expectation instead of crashing the test.
    static bool SameRect(const Rect* rect, const Rect& expected) {
        return rect != nullptr && rect->left == expected.left && rect->top == expected.top &&
               rect->right == expected.right && rect->bottom == expected.bottom;
    }
};

TEST_F(BushTest, ItIsNamedByItsPlaceAndAnswersWhereAndHowBigItIs) {
    OpenStandardMap("bush-names");
    const uint32_t bush = MakeBush();
    ASSERT_NE(bush, 0u);
    EXPECT_STREQ(services().GetObjectClassName(bush), "Bush");
    EXPECT_STREQ(services().GetObjectInstanceName(bush), "Bush-200-222");
    RecordSprites();
    WorldStep();
    const std::vector<QueuedSprite> queued = SpritesAt(kBushX, kBushY);
    ASSERT_EQ(queued.size(), 1u);
    // Pictures are compared, not handles, because FramePicture makes an animation of its own whose
    // handle for the same frame may differ.
    EXPECT_EQ(Picture(queued[0].image), FramePicture("bush.npx", 0, 0));
    // Sorting goes by the middle of the bottom edge: 200 + 16 = 216 and 222 + 32 = 254.
    EXPECT_EQ(queued[0].sortX, kBushX + kStanding / 2);
    EXPECT_EQ(queued[0].sortY, kBushY + kStanding);
    EXPECT_EQ(queued[0].layer, kLayer);
    EXPECT_EQ(queued[0].kind, 1);
    EXPECT_EQ(Ask(bush, msg::kGetFrame), static_cast<int32_t>(queued[0].image));
    EXPECT_EQ(Ask(bush, msg::kGetPosX), kBushX);
    EXPECT_EQ(Ask(bush, msg::kGetPosY), kBushY);
    EXPECT_EQ(Ask(bush, msg::kGetWidth), kStanding);
    EXPECT_EQ(Ask(bush, msg::kGetHeight), kStanding);
    EXPECT_EQ(Ask(bush, msg::kGetLayer), kLayer);
    EXPECT_EQ(Ask(bush, msg::kGetGameHeight), msg::kNotHandled);
}

TEST_F(BushTest, StandingItFillsItsPictureAndCutOnlyItsBottomRightPixel) {
    OpenStandardMap("bush-rects", 40, 40);
    const uint32_t bush = MakeBush();
    WorldStep();
    WorldStep();
    EXPECT_TRUE(SameRect(services().GetCollisionRect(bush, map_),
                         {kBushX, kBushY, kBushX + kStanding, kBushY + kStanding}));
    // The answer is kNotHandled even though the strike takes effect; only the rectangle below
    // shows that the bush was cut.
    EXPECT_EQ(Ask(bush, msg::kDamage, 1), msg::kNotHandled);
    WorldStep();
    WorldStep();
    // One pixel remains, from (247, 269) to (248, 270). It is counted from the bush's own place
    // with the cut size, without the leaf offset.
    EXPECT_TRUE(SameRect(services().GetCollisionRect(bush, map_),
                         {kBushX + kCut - 1, kBushY + kCut - 1, kBushX + kCut, kBushY + kCut}));
}

// Frame by frame on the test's clock: each step queues one picture, the cut
// frames in their order, until the step in which the bush is gone.
TEST_F(BushTest, ACutBushPlaysItsLeavesAtTheLeafOffsetAndThenDisappears) {
    OpenStandardMap("bush-cut", 40, 40);
    const uint32_t bush = MakeBush();
    WorldStep();
    Ask(bush, msg::kDamage, 1);
    RecordSprites();
    std::vector<const Surface*> shown;
    bool gone = false;
    for (int step = 0; step < 200 && !gone; ++step) {
        WorldStep();
        // Looked up before the sprites are checked, since the step that removes the bush must
        // queue nothing, while every earlier one must queue exactly one picture.
        gone = services().GetGameObject(bush) == nullptr;
        std::vector<QueuedSprite> queued = SpritesAt(kBushX + kLeafX, kBushY + kLeafY);
        if (gone) {
            EXPECT_TRUE(queued.empty()) << "drawn in the step it went";
            break;
        }
        ASSERT_EQ(queued.size(), 1u) << "step " << step;
        // The sort point leaves out the leaf offset, 200 + 24 = 224 and 222 + 48 = 270, whereas
        // the position answered below includes it: 192 and 214.
        EXPECT_EQ(queued[0].sortX, kBushX + kCut / 2);
        EXPECT_EQ(queued[0].sortY, kBushY + kCut);
        EXPECT_EQ(Ask(bush, msg::kGetPosX), kBushX + kLeafX);
        EXPECT_EQ(Ask(bush, msg::kGetPosY), kBushY + kLeafY);
        const Surface* picture = Picture(queued[0].image);
        // A frame may stay up for several steps, so only changes are noted. A sequence that
        // started over would add a sixth entry and fail the comparison at the end.
        if (shown.empty() || shown.back() != picture) {
            shown.push_back(picture);
        }
    }
    ASSERT_TRUE(gone);
    std::vector<const Surface*> cut;
    // Sequence 1 holds the cut frames; sequence 0 is the standing bush.
    for (int frame = 0; frame < kCutFrames; ++frame) {
        cut.push_back(FramePicture("bush.npx", 1, frame));
    }
    EXPECT_EQ(shown, cut);
}

TEST_F(BushTest, TalkingToItMakesTheHeroineStrikeItAndTheStrikeCutsIt) {
    OpenStandardMap("bush-talk", kHerX, kHerY);
    const uint32_t bush = MakeBush();
    // She walks down until the bush stops her, facing it.
    WalkUntilStopped(key::kDown);
    ASSERT_EQ(Data().facing, msg::kDirDown);
    ASSERT_LE(Data().y + 64, static_cast<float>(kBushY)) << "she walked into the bush";
    // The loop below takes a move to x 192 as the sign of the cut, so the bush must still answer
    // 200 here.
    ASSERT_EQ(Ask(bush, msg::kGetPosX), kBushX) << "cut before she did anything";

    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    EXPECT_EQ(Data().state, player_state::kAttack);
    bool cut = false;
    // The strike need not land in the step of the key press, so the cut is awaited for up to 30
    // steps.
    for (int step = 0; step < 30 && !cut; ++step) {
        WorldStep();
        cut = Ask(bush, msg::kGetPosX) == kBushX + kLeafX;
    }
    EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace velquin::testing
