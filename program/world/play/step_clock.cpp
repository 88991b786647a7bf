/*
 * Turns irregular frame times into fixed steps by moving a due time on one step length at a time,
 * so that time left over counts towards the next frame.
 */
#include "program/world/play/step_clock.h"

#include "os/system/clock.h"

namespace velquin {

StepClock::StepClock() : nextStep_(os::GetTickCount()) {}

int32_t StepClock::Lag() const {
    // The signed difference is negative while the step lies ahead and stays right when the tick
    // count wraps.
    return static_cast<int32_t>(os::GetTickCount() - nextStep_);
}

void StepClock::StartOver() {
    nextStep_ = os::GetTickCount() + kStepMs;
}

void StepClock::RunDueSteps(const std::function<void()>& step) {
    int32_t lag = Lag();
    int32_t limit = kRestartLag;
    // With instant steps, a lag of 100 runs steps at 100, 67 and 34 and stops at 1.
    while (lag > kStepMs) {
        if (lag > limit) {
            StartOver();
            lag = 0;
        }
        limit = lag;
        step();
        nextStep_ += kStepMs;
        lag = Lag();
    }
}

}  // namespace velquin
