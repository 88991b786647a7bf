/*
 * Ties each mode's lifetime to one use of the shared mode manager, taken on construction and given
 * back on destruction.
 */
#include "program/platform/modes/game_mode.h"

#include "program/platform/modes/mode_manager.h"

namespace velquin {

GameMode::GameMode(Display* modeDisplay) : display(modeDisplay) {
    AcquireModeManager(modeDisplay, nullptr);
}

GameMode::~GameMode() {
    ReleaseModeManager();
}

}  // namespace velquin
