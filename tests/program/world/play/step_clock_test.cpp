#include "program/world/play/step_clock.h"

#include <gtest/gtest.h>

#include "os/system/clock.h"

namespace velquin {
namespace {

constexpr uint32_t kStart = 500000;

class StepClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::FreezeClock(true);
        os::SetTickCount(kStart);
    }
    void TearDown() override { os::FreezeClock(false); }
};

struct LateFrame {
    uint32_t late;
    int steps;
    // Next step time after the frame, from the frame's time.
    int32_t nextFromNow;
};

class LateFrameTest : public StepClockTest, public ::testing::WithParamInterface<LateFrame> {};

TEST_P(LateFrameTest, RunsTheDueStepsAndSetsTheNextStepTime) {
    StepClock clock;
    os::AdvanceClock(GetParam().late);
    int steps = 0;
    clock.RunDueSteps([&steps] { ++steps; });
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_EQ(static_cast<int32_t>(clock.NextStepTime() - os::GetTickCount()),
              GetParam().nextFromNow);
}

INSTANTIATE_TEST_SUITE_P(Lags, LateFrameTest,
                         ::testing::Values(LateFrame{0, 0, 0}, LateFrame{33, 0, -33},
                                           LateFrame{34, 1, -1}, LateFrame{66, 1, -33},
                                           LateFrame{67, 2, -1}, LateFrame{100, 3, -1},
                                           LateFrame{1000, 30, -10},
                                           // Over a second behind: the clock starts over.
                                           LateFrame{1001, 1, 66}, LateFrame{2000, 1, 66}));

TEST_F(StepClockTest, AGrowingLagStartsTheClockOverAndEndsTheCatchUp) {
    StepClock clock;
    os::AdvanceClock(100);
    std::vector<uint32_t> stepTimes;
    // Each step takes 50 ms, so the lag grows from pass to pass.
    clock.RunDueSteps([&stepTimes] {
        stepTimes.push_back(os::GetTickCount());
        os::AdvanceClock(50);
    });
    // Lag 100 at the first pass, 117 at the second (grown): that pass starts
    // the clock over, runs its step, and the lag is then below a step.
    ASSERT_EQ(stepTimes.size(), 2u);
    EXPECT_EQ(stepTimes[1], kStart + 150);
    EXPECT_EQ(clock.NextStepTime(), kStart + 150 + 66);
}

TEST_F(StepClockTest, AShrinkingLagCatchesUpWithoutStartingOver) {
    StepClock clock;
    os::AdvanceClock(200);
    int steps = 0;
    clock.RunDueSteps([&steps] {
        ++steps;
        os::AdvanceClock(10);
    });
    // The lag drops by 23 per pass: 200, 177, ..., 39, 16.
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(clock.NextStepTime(), kStart + 8 * 33);
}

TEST_F(StepClockTest, StartingOverMakesTheNextStepDueOneStepFromNow) {
    StepClock clock;
    os::AdvanceClock(500);
    clock.StartOver();
    EXPECT_EQ(clock.NextStepTime(), kStart + 533);
}

TEST_F(StepClockTest, TheClockWrapsLikeTheTickCount) {
    os::SetTickCount(0xFFFFFFF0u);
    StepClock clock;
    os::AdvanceClock(40);
    int steps = 0;
    clock.RunDueSteps([&steps] { ++steps; });
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace velquin
