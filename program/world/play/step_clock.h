// The play mode's clock: the world advances in fixed steps of 33 ms whatever
// the frame rate. A frame runs every step that is due; the clock starts over
// when a frame finds it more than a second behind, and when a pass of the
// catch-up finds the lag grown since the pass before it.
#pragma once

#include <cstdint>
#include <functional>

namespace velquin {

class StepClock {
  public:
    static constexpr int32_t kStepMs = 33;
    // The largest lag a frame catches up on.
    static constexpr int32_t kRestartLag = 1000;

    // The first step is due now.
    StepClock();

    // Runs `step` once per due step, reading the tick clock before each pass
    // and after each step.
    void RunDueSteps(const std::function<void()>& step);
    // The next step is due one step from now.
    void StartOver();

    uint32_t NextStepTime() const { return nextStep_; }

  private:
    int32_t Lag() const;

    uint32_t nextStep_;
};

}  // namespace velquin
