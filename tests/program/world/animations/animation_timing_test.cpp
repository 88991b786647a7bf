// Frame timing of animations through the animation services, on a clock the
// test sets.
#include <gtest/gtest.h>

#include <climits>

#include "program/services/table/program_services.h"
#include "tests/program/world/animations/animation_fixture.h"

namespace velquin {
namespace {

using testing::AnimationFixture;
using testing::kHero;

struct Step {
    uint32_t elapsedMs;
    int32_t frame;
    bool done;
};

class AnimationTiming : public AnimationFixture {
  protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        hero_ = services::CreateAnimation(kHero);
        ASSERT_NE(hero_, 0u);
    }
    // Advances sequence 0 after each step's wait and checks the frame due.
    void Play(const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            os::AdvanceClock(step.elapsedMs);
            const uint32_t image = services::GetAnimationImage(hero_, 0);
            EXPECT_NE(image, 0u) << "step " << i;
            EXPECT_EQ(image, services::GetAnimationFrameImage(hero_, 0, step.frame))
                << "step " << i;
            EXPECT_EQ(services::GetAnimationCurrentFrame(hero_, 0), step.frame) << "step " << i;
            EXPECT_EQ(services::IsAnimationDone(hero_, 0), step.done) << "step " << i;
        }
    }

    uint32_t hero_ = 0;
};

TEST_F(AnimationTiming, TheFrameMovesOnOnceTheDelayHasPassedAndWrapsAsDone) {
    Play({
        {33, 0, false},
        {33, 0, false},
        {33, 0, false},
        {33, 1, false},  // 132 ms since the start: the timer restarts here
        {99, 1, false},
        {1, 2, false},
        {250, 3, false},  // one frame a call, however long the wait
        {100, 0, true},   // wrapped
        {0, 0, false},    // the next call clears the mark
        {100, 1, false},
    });
}

TEST_F(AnimationTiming, OneTimerServesEverySequence) {
    os::AdvanceClock(100);
    EXPECT_EQ(services::GetAnimationImage(hero_, 1), services::GetAnimationFrameImage(hero_, 1, 1));
    // Sequence 1 restarted the clock: sequence 0 waits a whole delay from there.
    Play({{50, 0, false}, {49, 0, false}, {1, 1, false}});
    EXPECT_EQ(services::GetAnimationCurrentFrame(hero_, 1), 1);
}

TEST_F(AnimationTiming, ResetStartsTheSequenceAndTheTimerAgain) {
    Play({{100, 1, false}, {100, 2, false}});
    os::AdvanceClock(60);
    services::ResetAnimation(hero_, 0);
    EXPECT_EQ(services::GetAnimationCurrentFrame(hero_, 0), 0);
    Play({{99, 0, false}, {1, 1, false}});
}

TEST_F(AnimationTiming, ResetClearsTheDoneMark) {
    Play({{100, 1, false}, {100, 2, false}, {100, 3, false}, {100, 0, true}});
    services::ResetAnimation(hero_, 0);
    EXPECT_FALSE(services::IsAnimationDone(hero_, 0));
}

TEST_F(AnimationTiming, ADelayBelowZeroIsIgnoredAndZeroMovesEveryCall) {
    services::SetAnimationDelay(hero_, -1);
    EXPECT_EQ(EntryOf(hero_).Player().GetFrameDelay(), 100.0f);
    services::SetAnimationDelay(hero_, 0);
    Play({{0, 1, false}, {0, 2, false}, {0, 3, false}, {0, 0, true}});
    services::SetAnimationDelay(hero_, 250);
    Play({{249, 0, false}, {1, 1, false}});
}

// Callers compute the sequence from a facing, which can be anything.
TEST_F(AnimationTiming, ASequenceOrFrameOutsideTheSetGivesNoImageAndChangesNothing) {
    Play({{100, 1, false}});
    for (int32_t sequence : {-1, 4, 5, INT_MIN, INT_MAX}) {
        os::AdvanceClock(100);
        EXPECT_EQ(services::GetAnimationImage(hero_, sequence), 0u) << sequence;
        EXPECT_EQ(services::GetAnimationFrameImage(hero_, sequence, 0), 0u) << sequence;
        EXPECT_EQ(services::GetAnimationFrameCount(hero_, sequence), 0) << sequence;
        EXPECT_EQ(services::GetAnimationCurrentFrame(hero_, sequence), 0) << sequence;
        EXPECT_TRUE(services::IsAnimationDone(hero_, sequence)) << sequence;
    }
    for (int32_t frame : {-1, 4, INT_MIN, INT_MAX}) {
        EXPECT_EQ(services::GetAnimationFrameImage(hero_, 0, frame), 0u) << frame;
    }
    EXPECT_EQ(services::GetAnimationCurrentFrame(hero_, 0), 1);
    // The timer ran on untouched: frame 2 is overdue.
    Play({{0, 2, false}});
    // The empty sequence is in the set but has no frame to show.
    os::AdvanceClock(100);
    EXPECT_EQ(services::GetAnimationImage(hero_, 3), 0u);
}

TEST_F(AnimationTiming, TheClockWrappingRoundKeepsThePace) {
    os::SetTickCount(UINT32_MAX - 10);
    services::ResetAnimation(hero_, 0);
    Play({{60, 0, false}, {40, 1, false}});
}

TEST_F(AnimationFixture, APlayerMadeFromANameStartsAtFrameZeroWithTheSetsFrameTime) {
    os::AdvanceClock(1000);
    AnimationPlayer player(testing::kSpark);
    EXPECT_EQ(player.GetFrameDelay(), 40.0f);
    EXPECT_EQ(player.GetCurrentImage(), player.GetFrameImage(0, 0));
    int32_t frame = -1;
    os::AdvanceClock(39);
    EXPECT_EQ(player.Advance(0, &frame), player.GetFrameImage(0, 0));
    EXPECT_EQ(frame, 0);
    os::AdvanceClock(1);
    EXPECT_EQ(player.Advance(0, &frame), player.GetFrameImage(0, 1));
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(player.GetCurrentImage(), player.GetFrameImage(0, 1));
    player.Load("missing.npx");
    EXPECT_EQ(player.GetCurrentImage(), nullptr);
    EXPECT_EQ(player.Advance(0, &frame), nullptr);
    EXPECT_EQ(player.GetFileName(), "missing.npx");
}

}  // namespace
}  // namespace velquin
