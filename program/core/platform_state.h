// The platform's program-wide state: the main window, the display settings
// and the two displays that the start-up makes, which the world's pictures
// are made on.
#pragma once

#include <functional>

#include "program/core/config.h"

namespace os {
class Window;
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

}  // namespace velquin
