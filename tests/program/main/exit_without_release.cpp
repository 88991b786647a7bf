// A program that makes what the start-up makes (displays, the mode manager,
// the service tables, the input manager and the MIDI player), loads a font,
// makes a text box, opens a play mode on a map and runs a few frames of it,
// then returns from main holding all of it: nothing is released or deleted.
// It prints what it holds, so that its caller knows it got that far.
#include <cstdio>

#include "os/audio/mixer.h"
#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "program/core/platform_state.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/media/music/midi_player.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace {

using namespace velquin;

constexpr uint32_t kStartTime = 300000;
constexpr uint32_t kFrameMs = 40;
constexpr int kFrames = 3;

Display* MakeDisplay() {
    auto* display = new RawDisplay(nullptr, 0);
    display->SetMode(320, 240, 16, false);
    return display;
}

const char* YesNo(bool held) {
    return held ? "yes" : "no";
}

}  // namespace

int main() {
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    os::FreezeClock(true);
    os::SetTickCount(kStartTime);
    PlatformState& platform = Platform();
    ProgramState& program = Program();
    platform.screenDisplay = MakeDisplay();
    platform.memoryDisplay = MakeDisplay();
    program.modeManager = AcquireModeManager(platform.screenDisplay, platform.memoryDisplay);
    CreateServiceTables();
    FillEngineServices(GetEngineServices());
    const EngineServices& services = GetEngineServices();
    program.inputManager = AcquireInputManager();
    // The music plays into a mix nobody pulls, not a sound card.
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
    program.midiPlayer = AcquireMidiPlayer();
    const uint32_t font = services.LoadFont("art\\font.npx");
    const uint32_t textBox = services.CreateTextBox(0, 1, 0, 0, 0);
    LoadedPlugins().AddPlugin(kPlayTesterLibrary);
    services.OpenPlayMode(0, 0);
    PlayMode* play = CurrentPlayMode();
    const uint32_t map = play != nullptr ? services.LoadMap("town.map") : 0;
    services.SetCamera(0, 0, map);
    for (int frame = 0; frame < kFrames; ++frame) {
        os::AdvanceClock(kFrameMs);
        program.modeManager->Update();
    }
    std::printf("modes %zu, player %s, map shown %s, font %s, text box %s\n",
                program.modeManager->Modes().size(),
                YesNo(play != nullptr && play->Tables().objects->LiveCount() > 0),
                YesNo(map != 0 && program.shownMap == map), YesNo(font != 0), YesNo(textBox != 0));
    // Written out now: what the exit does after this must not take it along.
    std::fflush(stdout);
    return 0;
}
