/*
 * Each game mode holds one acquisition of the mode manager for its lifetime.
 */
#include "program/platform/game_mode.h"

#include "program/platform/mode_manager.h"

namespace velquin {

GameMode::GameMode(Display* modeDisplay) : display(modeDisplay) {
    AcquireModeManager(modeDisplay, nullptr);
}

GameMode::~GameMode() {
    ReleaseModeManager();
}

}  // namespace velquin
