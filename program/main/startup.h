// Start-up, the main loop and shut-down of the program.
//
// The entry point makes the one main window, runs the start-up sequence, then
// alternates between draining the window's messages and running one frame
// until the last mode closes or the window goes.
#pragma once

#include "program/core/platform_state.h"

namespace os {
class Window;
struct WindowMessage;
}  // namespace os

namespace velquin {

// The start-up sequence; false when no display could be made (the program
// then ends with exit code 0, after releasing what it made).
bool StartGame(os::Window* window);
void MainWndProc(const os::WindowMessage& message);
void RunFrame();
// Releases everything; runs at most once until the next start-up.
void Shutdown();

}  // namespace velquin
