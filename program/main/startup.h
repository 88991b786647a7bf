// Start-up, the main loop and shut-down of the program.
//
// The entry point makes the one main window, runs the start-up sequence, then
// alternates between draining the window's messages and running one frame
// until the last mode closes or the window goes.
#pragma once

#include <functional>
#include <memory>

#include "program/core/config.h"

namespace os {
class Window;
struct WindowMessage;
}  // namespace os

namespace velquin {

class Display;

struct PlatformState {
    os::Window* mainWindow = nullptr;
    bool applicationActive = true;
    DisplayConfig config;
    Display* screenDisplay = nullptr;
    Display* memoryDisplay = nullptr;
    bool shutDown = false;
    // How displays are made; tests put failing displays here.
    std::function<Display*(int kind, os::Window* window, int flags)> createDisplay;
};

PlatformState& Platform();

// The start-up sequence; false when no display could be made (the program
// then ends with exit code 0, after releasing what it made).
bool StartGame(os::Window* window);
void MainWndProc(const os::WindowMessage& message);
void RunFrame();
// Releases everything; runs at most once until the next start-up.
void Shutdown();

}  // namespace velquin
