// The services that open and close the play mode and tell whether it has the player's
// attention.
#include "program/core/program_state.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

ModeManager& Manager() {
    ProgramState& program = Program();
    if (program.modeManager == nullptr) {
        program.modeManager = AcquireModeManager(nullptr, nullptr);
    }
    return *program.modeManager;
}

}  // namespace

void services::OpenPlayMode(int32_t /*unused1*/, int32_t /*unused2*/) {
    Manager().OpenPlayMode();
}

void services::ClosePlayMode(int32_t /*unused*/) {
    Manager().CloseMode(Program().playMode);
}

bool services::IsPlayModeActive() {
    const GameMode* active = Manager().ActiveMode();
    return active != nullptr && active->kind == kPlayMode;
}

}  // namespace velquin
