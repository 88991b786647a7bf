// The program's screen as a memory display: the real program runs its frames
// and nothing is shown (for tests and the tools that drive the program).
#pragma once

#include "program/core/platform_state.h"
#include "program/platform/display/display.h"

namespace velquin::testing {

inline void UseHeadlessScreen() {
    Platform() = PlatformState{};
    Platform().createDisplay = [](int kind, os::Window* window, int flags) -> Display* {
        if (kind != kScreenDisplay) {
            return CreateDisplay(kind, window, flags);
        }
        auto* screen = new RawDisplay(window, flags);
        screen->kind = kScreenDisplay;
        return screen;
    };
}

}  // namespace velquin::testing
