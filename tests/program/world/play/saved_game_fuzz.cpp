// libFuzzer target for loading saved games: any bytes load into a headless
// play mode without harm, a refused load leaves the world as it was, and a
// world that loads saves to bytes that load again. The fuzz build makes no
// plug-ins, so only saves that list none load, their objects without kinds;
// the game directory's maps are at hand.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "os/clock.h"
#include "os/game_files.h"
#include "program/platform/display.h"
#include "program/platform/mode_manager.h"
#include "program/services/program_state.h"
#include "program/services/service_tables.h"
#include "program/world/play_mode.h"
#include "program/world/saved_game.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes WorldBytes(velquin::PlayMode& play) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    if (file == nullptr || !velquin::WriteSavedGame(play, file)) {
        std::abort();
    }
    std::fclose(file);
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

velquin::PlayMode& HeadlessPlay() {
    static velquin::PlayMode* play = [] {
        os::SetGameDirectory(VELQUIN_GAME_DIR);
        os::FreezeClock(true);
        static velquin::RawDisplay display(nullptr, 0);
        display.SetMode(320, 240, 16, false);
        velquin::ProgramState& program = velquin::Program();
        program.modeManager = velquin::AcquireModeManager(&display, nullptr);
        velquin::CreateServiceTables();
        velquin::PlayMode* opened = program.modeManager->OpenPlayMode();
        program.modeManager->Update();
        // The play mode goes before the program's statics that it uses.
        std::atexit([] { velquin::Program().modeManager->DeleteAllModes(); });
        return opened;
    }();
    return *play;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::PlayMode& play = HeadlessPlay();
    const Bytes before = WorldBytes(play);
    if (!velquin::LoadSavedGame(play, std::span<const uint8_t>(data, size))) {
        if (WorldBytes(play) != before) {
            std::abort();
        }
        return 0;
    }
    const Bytes loaded = WorldBytes(play);
    if (!velquin::LoadSavedGame(play, loaded)) {
        std::abort();
    }
    return 0;
}
