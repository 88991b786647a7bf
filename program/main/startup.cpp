#include "program/main/startup.h"

#include <cstdio>

#include "os/audio/mixer.h"
#include "os/system/clock.h"
#include "os/system/debug_log.h"
#include "os/system/random.h"
#include "os/video/window.h"
#include "plugins/include/plugin_info.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/cd/disc_lookup.h"
#include "program/media/music/midi_player.h"
#include "program/media/sound/sound_device.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/world/objects/plugin_registry.h"

namespace velquin {
namespace {

constexpr const char* kConfigFile = "config\\config.cfg";
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;
constexpr uint32_t kStartupSongWait = 1000;
constexpr uint32_t kSongWaitSleep = 5;
constexpr int kBindingPlayers = 4;
constexpr uint32_t kInactiveSleep = 10;
// The shortest frame: vsync paces presented frames on a real screen; this keeps
// frames that present nothing, or screens without vsync, from spinning.
constexpr uint32_t kShortestFrame = 8;

Display* MakeDisplay(int kind, os::Window* window, int flags) {
    PlatformState& platform = Platform();
    return platform.createDisplay ? platform.createDisplay(kind, window, flags)
                                  : CreateDisplay(kind, window, flags);
}

void PlayStartupSong() {
    ProgramState& program = Program();
    if (program.midiPlayer == nullptr) {
        program.midiPlayer = AcquireMidiPlayer();
    }
    if (program.midiPlayer != nullptr && program.midiPlayer->Load("music\\SetupGM.mid")) {
        program.midiPlayer->Play(false);
    }
}

// The screen display at the configured size, or at 640 by 480 when that size
// cannot be had; false when there is no screen at all.
bool CreateScreenDisplay(os::Window* window) {
    PlatformState& platform = Platform();
    DisplayConfig& config = platform.config;
    platform.screenDisplay = MakeDisplay(kScreenDisplay, window, config.fullScreen ? 1 : 0);
    // Seeded from the calendar clock: the tick clock reads the same at every
    // start, which would give every run the same sequence.
    os::SeedRandom(static_cast<unsigned>(os::SystemTimeMs()));
    if (platform.screenDisplay == nullptr) {
        return false;
    }
    Display* screen = platform.screenDisplay;
    screen->SetMode(config.screenWidth, config.screenHeight, 16, config.fullScreen);
    if (screen->GetBackBuffer() == nullptr) {
        os::DebugLog("%s: no screen of %d by %d, %d by %d instead", kConfigFile, config.screenWidth,
                     config.screenHeight, kFallbackWidth, kFallbackHeight);
        config.screenWidth = kFallbackWidth;
        config.screenHeight = kFallbackHeight;
        screen->SetMode(kFallbackWidth, kFallbackHeight, 16, config.fullScreen);
    }
    return screen->GetBackBuffer() != nullptr;
}

void CreateMemoryDisplay(os::Window* window) {
    PlatformState& platform = Platform();
    const DisplayConfig& config = platform.config;
    platform.memoryDisplay = MakeDisplay(kMemoryDisplay, window, 1);
    if (platform.memoryDisplay != nullptr) {
        platform.memoryDisplay->SetMode(config.screenWidth, config.screenHeight, 16,
                                        config.fullScreen);
        platform.memoryDisplay->SetDepth(16);
    }
}

// The main window is a desktop window that shows the frame scaled: windowed,
// it opens at a whole multiple of the frame that suits the desktop.
void GiveWindowItsFirstSize(os::Window* window) {
    const DisplayConfig& config = Platform().config;
    if (window != nullptr && !config.fullScreen) {
        window->SizeForFrame(config.screenWidth, config.screenHeight);
    }
}

// The outside plug-in that declares the game's global variables, called once.
void RunVariablePlugin() {
    constexpr const char* kVariablePlugin = "variable.dll";
    PluginRegistry& plugins = LoadedPlugins();
    if (!plugins.AddPlugin(kVariablePlugin)) {
        return;
    }
    auto setGlobals =
        reinterpret_cast<SetGlobalVariablesFunction>(plugins.FindExport("SetGlobalVariables"));
    if (setGlobals != nullptr) {
        setGlobals(&GetEngineServices());
    }
    plugins.ReleasePlugin(kVariablePlugin);
}

void LoadKeyBindings() {
    ProgramState& program = Program();
    program.inputManager = AcquireInputManager();
    program.inputManager->SetScreenSizeSource(ModeDisplaySize);
    char path[32];
    for (int player = 0; player < kBindingPlayers; ++player) {
        std::snprintf(path, sizeof path, "config\\input%d.cfg", player);
        program.inputManager->LoadBindings(path, player);
    }
}

// Waits while the start-up song plays, at most a second by the game's clock
// and by real time: a clock that tests have stopped ends the wait as well.
void WaitForStartupSong() {
    const uint32_t start = os::GetTickCount();
    const uint64_t realStart = os::RealTimeMs();
    MidiPlayer* player = Program().midiPlayer;
    while (player != nullptr && player->GetState() == MidiPlayer::State::Playing &&
           os::GetTickCount() - start < kStartupSongWait &&
           os::RealTimeMs() - realStart < kStartupSongWait) {
        os::Sleep(kSongWaitSleep);
    }
}

// Releases every manager that exists, in the shut-down's order, and forgets
// it; then frees the plug-in libraries, whose code nothing runs any more.
void ShutdownServices() {
    ProgramState& state = Program();
    // The services hold the sound device once; the hold goes first.
    if (SoundDevice::Shared() != nullptr) {
        SoundDevice::Release();
    }
    if (state.modeManager != nullptr) {
        // The modes go first: they hold the displays that the shut-down deletes next.
        state.modeManager->DeleteAllModes();
        ReleaseModeManager();
        state.modeManager = nullptr;
    }
    if (state.conversationManager != nullptr) {
        ReleaseConversationManager();
        state.conversationManager = nullptr;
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
    LoadedPlugins().UnloadAll();
}

}  // namespace

bool StartGame(os::Window* window) {
    PlatformState& platform = Platform();
    ProgramState& program = Program();
    platform.mainWindow = window;
    platform.shutDown = false;
    PlayStartupSong();
    // With the game's disc the music comes from its tracks.
    if (FindGameCD(true) && program.midiPlayer != nullptr) {
        program.midiPlayer->SetEnabled(false);
    }
    platform.config = ReadConfig(kConfigFile);
    if (!CreateScreenDisplay(window)) {
        return false;
    }
    CreateMemoryDisplay(window);
    GiveWindowItsFirstSize(window);
    Surface* memoryBack =
        platform.memoryDisplay != nullptr ? platform.memoryDisplay->GetBackBuffer() : nullptr;
    program.modeManager = AcquireModeManager(
        platform.screenDisplay, memoryBack != nullptr ? platform.memoryDisplay : nullptr);
    CreateServiceTables();
    FillEngineServices(GetEngineServices());
    RunVariablePlugin();
    LoadKeyBindings();
    program.modeManager->window = window;
    os::ShowCursor(false);
    WaitForStartupSong();
    program.modeManager->OpenMenu("intro", nullptr);
    return true;
}

void MainWndProc(const os::WindowMessage& message) {
    PlatformState& platform = Platform();
    if (InputManager* input = Program().inputManager) {
        input->HandleWindowMessage(message);
    }
    switch (message.kind) {
        case os::MessageKind::Destroy:
            Shutdown();
            if (platform.mainWindow != nullptr) {
                platform.mainWindow->PostQuitMessage(0);
            }
            break;
        case os::MessageKind::ActivateApp:
            platform.applicationActive = message.wParam != 0;
            break;
        default:
            break;
    }
}

void RunFrame() {
    // Sounds and songs that played out tell their owners here, on the game's
    // thread, in every frame, active or not.
    os::DrainSharedMixerEvents();
    PlatformState& platform = Platform();
    ModeManager* manager = Program().modeManager;
    if (!platform.applicationActive || manager == nullptr) {
        os::Sleep(kInactiveSleep);
        return;
    }
    uint64_t frameStart = os::RealTimeMs();
    if (!manager->Update()) {
        Shutdown();
        if (platform.mainWindow != nullptr) {
            platform.mainWindow->PostQuitMessage(0);
        }
        return;
    }
    uint64_t elapsed = os::RealTimeMs() - frameStart;
    if (elapsed < kShortestFrame) {
        os::Sleep(static_cast<uint32_t>(kShortestFrame - elapsed));
    }
}

void Shutdown() {
    PlatformState& platform = Platform();
    if (platform.shutDown) {
        return;
    }
    platform.shutDown = true;
    ShutdownServices();
    DeleteServiceTables();
    os::ShowCursor(true);
    delete platform.screenDisplay;
    platform.screenDisplay = nullptr;
    delete platform.memoryDisplay;
    platform.memoryDisplay = nullptr;
    Program().modeManager = nullptr;
}

}  // namespace velquin
