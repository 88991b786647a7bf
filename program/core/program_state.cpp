#include "program/core/program_state.h"

#include "program/media/music/cd_audio.h"
#include "program/media/music/midi_player.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"

namespace velquin {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

void ShutdownServices() {
    ProgramState& state = Program();
    if (state.modeManager != nullptr) {
        // The modes go first: they hold the displays that the shut-down deletes next.
        state.modeManager->DeleteAllModes();
        ReleaseModeManager();
        state.modeManager = nullptr;
    }
    if (state.midiPlayer != nullptr) {
        ReleaseMidiPlayer();
        state.midiPlayer = nullptr;
    }
    if (state.cdAudio != nullptr) {
        state.cdAudio->Stop();
        state.cdAudio->Close();
        delete state.cdAudio;
        state.cdAudio = nullptr;
    }
    if (state.inputManager != nullptr) {
        ReleaseInputManager();
        state.inputManager = nullptr;
    }
    state.plugins.UnloadAll();
}

}  // namespace velquin
