// The one main window of the program and its message loop.
#pragma once

#include <memory>

namespace os {
class Window;
}

namespace velquin {

// The desktop window "Velquin", a quarter of the desktop in size until the
// start-up sizes it for the frame; null when none can be made.
std::unique_ptr<os::Window> CreateMainWindow();

// Drains the window's messages and runs a frame whenever none waits, until the
// quit message; returns its exit code.
int RunMessageLoop(os::Window& window);

// Everything the program does: window, start-up, loop, shut-down. Returns the
// exit code.
int WinMain();

}  // namespace velquin
