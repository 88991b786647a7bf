/*
 * Drives the start-up, single frames and the shutdown inside a temporary game directory, with a
 * memory display in place of the screen. A test first prepares what StartGame will use: files
 * under the root, the display factory and, where needed, the mixer and the clocks. It then starts
 * the game, sends window messages or keys and runs frames by hand, reading the results from the
 * global Platform() and Program() state. As that state outlives a test, the fixture shuts down,
 * checks that nothing is still held and resets it.
 */
#include "program/main/startup.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "os/audio/mixer.h"
#include "os/input/keyboard.h"
#include "os/system/clock.h"
#include "os/system/debug_log.h"
#include "os/system/random.h"
#include "os/video/window.h"
#include "program/core/program_state.h"
#include "program/media/music/midi_player.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/modes/menu_mode.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/program/main/variable_probe.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

// A memory display standing in for the screen, optionally refusing every size
// but 640 by 480, that remembers what it was asked for.
class FakeScreen : public RawDisplay {
  public:
    explicit FakeScreen(bool onlyFallback) : RawDisplay(nullptr, 0), onlyFallback_(onlyFallback) {
        kind = kScreenDisplay;
    }
    bool SetMode(int width, int height, int bits, bool fullScreen) override {
        // Noted before the size is judged, so a refused request is remembered as well.
        askedFullScreen = fullScreen;
        if (onlyFallback_ && (width != 640 || height != 480)) {
            // A refusal releases the surfaces too, so the start-up cannot go on with a back buffer
            // from an earlier size.
            ReleaseSurfaces();
            return false;
        }
        return RawDisplay::SetMode(width, height, bits, fullScreen);
    }
    bool askedFullScreen = false;

  private:
    bool onlyFallback_;
};

class StartupTest : public testing::TempGameDir {
  protected:
    void SetUp() override {
        TempGameDir::SetUp();
        // Each test begins from default platform state; a display factory must be set after this
        // and before StartGame.
        Platform() = PlatformState{};
        // The sample's title menu and its library, without its pictures.
        const std::filesystem::path game(VELQUIN_TEST_GAME_DIR);
        std::filesystem::create_directories(root_ / "menu");
        std::filesystem::copy_file(game / "menu" / "intro.mnu", root_ / "menu" / "intro.mnu");
        std::filesystem::copy_file(game / "Menus.so", root_ / "Menus.so");
    }
    void TearDown() override {
        // Also runs after tests that have already shut down, so a repeated Shutdown must do no
        // harm. It comes before the checks below, and while a mixer installed by the test is still
        // there.
        Shutdown();
        os::InstallSharedMixer(nullptr);
        EXPECT_EQ(Platform().screenDisplay, nullptr);
        EXPECT_EQ(Platform().memoryDisplay, nullptr);
        EXPECT_EQ(Program().modeManager, nullptr);
        EXPECT_EQ(Program().inputManager, nullptr);
        EXPECT_EQ(ModeManagerUseCount(), 0);
        // Drops the display factory, whose lambda holds a pointer to this fixture and must not
        // outlive it.
        Platform() = PlatformState{};
        // The clocks are process-wide: a fixed calendar time or a stopped tick clock would carry
        // over into the next test.
        os::SetSystemTimeMs(std::nullopt);
        os::FreezeClock(false);
        TempGameDir::TearDown();
    }
    // Call before StartGame, which asks the factory for its displays. Every request is noted in
    // order, and only the screen is replaced; the memory display is the real one.
    void UseScreen(bool onlyFallback) {
        Platform().createDisplay = [this, onlyFallback](int kind, os::Window* window, int flags) {
            madeDisplays_.push_back(kind);
            if (kind == kScreenDisplay) {
                screen_ = new FakeScreen(onlyFallback);
                // Both returns of the lambda must have the same type for its return type to be
                // deduced.
                return static_cast<Display*>(screen_);
            }
            return CreateDisplay(kind, window, flags);
        };
    }
    Surface* MemoryBack() { return Platform().memoryDisplay->GetBackBuffer(); }

    // Not owned: the fixture never deletes it, and it must not be used after Shutdown. It points
    // at the screen made last.
    FakeScreen* screen_ = nullptr;
    std::vector<int> madeDisplays_;  // the kinds asked for, in order
};

TEST_F(StartupTest, NoScreenDisplayEndsTheStartUp) {
    Platform().createDisplay = [](int kind, os::Window* window, int flags) -> Display* {
        return kind == kScreenDisplay ? nullptr : CreateDisplay(kind, window, flags);
    };
    EXPECT_FALSE(StartGame(nullptr));
}

// The plain Display made here is not null, so the start-up gets past the creation and has to fail
// on the lack of a back buffer.
TEST_F(StartupTest, ScreenWithoutAnyBackBufferEndsTheStartUp) {
    Platform().createDisplay = [](int kind, os::Window* window, int flags) -> Display* {
        return kind == kScreenDisplay ? new Display(window, flags)
                                      : CreateDisplay(kind, window, flags);
    };
    EXPECT_FALSE(StartGame(nullptr));
}

TEST_F(StartupTest, OpensTheIntroMenuOnBothDisplaysAtTheConfiguredSize) {
    UseScreen(false);
    WriteFile("config/config.cfg", "fullscreen = 1\nscreenx = 800\nscreeny = 600\n");
    ASSERT_TRUE(StartGame(nullptr));
    EXPECT_TRUE(screen_->askedFullScreen);
    EXPECT_EQ(screen_->GetBackBuffer()->width, 800);
    EXPECT_EQ(MemoryBack()->width, 800);
    EXPECT_EQ(MemoryBack()->height, 600);
    ModeManager* manager = Program().modeManager;
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Modes().size(), 1u);
    EXPECT_NE(manager->FindMenu("intro"), nullptr);
    EXPECT_EQ(manager->ActiveMode(), manager->FindMenu("intro"));
    // Modes draw on the memory display, not directly on the screen.
    EXPECT_EQ(manager->ModeDisplay(), Platform().memoryDisplay);
    EXPECT_NE(Program().inputManager, nullptr);
}

// The screen refuses 800 by 600 and accepts 640 by 480. The memory display could have taken the
// larger size, but must follow the screen so that both have equal back buffers.
TEST_F(StartupTest, FallsBackTo640By480OnBothDisplays) {
    UseScreen(true);
    WriteFile("config/config.cfg", "screenx = 800\nscreeny = 600\n");
    os::DebugLogCapture log;
    ASSERT_TRUE(StartGame(nullptr));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "config\\config.cfg: no screen of 800 by 600, 640 by 480 instead"),
              1);
    // The configuration in memory is changed to the size really in use, not left at the 800 read
    // from the file.
    EXPECT_EQ(Platform().config.screenWidth, 640);
    EXPECT_EQ(screen_->GetBackBuffer()->width, 640);
    EXPECT_EQ(screen_->GetBackBuffer()->height, 480);
    EXPECT_EQ(MemoryBack()->width, 640);
    EXPECT_EQ(MemoryBack()->height, 480);
}

TEST_F(StartupTest, FramesRunOnlyWhileTheApplicationIsActive) {
    UseScreen(false);
    ASSERT_TRUE(StartGame(nullptr));
    MenuMode* intro = Program().modeManager->FindMenu("intro");
    // A value of 0 marks the application inactive, so the next frame leaves the menu in its New
    // state; 1 lets the same call run it.
    MainWndProc({os::MessageKind::ActivateApp, 0});
    RunFrame();
    EXPECT_EQ(intro->state, ModeState::New);
    MainWndProc({os::MessageKind::ActivateApp, 1});
    RunFrame();
    EXPECT_EQ(intro->state, ModeState::Running);
}

// A frame, even one with nothing to run, hands the events of the sound mixer
// to their receivers.
TEST_F(StartupTest, EveryFrameTellsTheOwnersOfSoundsThatPlayedOut) {
    std::unique_ptr<os::Mixer> offline = os::Mixer::Open(os::MixerBackend::Offline);
    // Taken before the move below, which hands over ownership but leaves the mixer itself where it
    // is.
    os::Mixer& mixer = *offline;
    os::InstallSharedMixer(std::move(offline));
    std::unique_ptr<os::Voice> voice = mixer.CreateVoice(os::WaveFormat{}, 4);
    int ended = 0;
    voice->SetOnEnd([&] { ++ended; });
    voice->Play(false);
    // Room for the two samples of the one frame rendered.
    int16_t frame[2];
    ASSERT_TRUE(mixer.Render(frame, 1));
    RunFrame();
    EXPECT_EQ(ended, 1);
    // The voice goes before the mixer that made it.
    voice.reset();
    os::InstallSharedMixer(nullptr);
}

TEST_F(StartupTest, TheBoundEscapeActionClosesTheIntroAndTheLastFrameShutsDown) {
    UseScreen(false);
    WriteFile("config/input0.cfg", "bind f10 ESCAPE\n");
    ASSERT_TRUE(StartGame(nullptr));
    RunFrame();
    // The code of F10, the key bound above. The action has to come through the binding, since the
    // Escape key itself is never pressed.
    os::RecordKeyEvent(0x79, true);
    RunFrame();
    os::RecordKeyEvent(0x79, false);
    // The closed menu can still be found in the manager at this point; the two frames after it
    // bring the shutdown.
    EXPECT_EQ(Program().modeManager->FindMenu("intro")->state, ModeState::Closed);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(Platform().shutDown);
    EXPECT_EQ(Platform().screenDisplay, nullptr);
}

// Nothing renders the music of the offline mixer here, so the start-up song
// never plays out: the wait for it must end by real time even on the stopped
// clock of a test.
TEST_F(StartupTest, TheWaitForTheStartUpSongEndsOnAStoppedClock) {
    UseScreen(false);
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
    std::filesystem::create_directories(root_ / "music");
    std::filesystem::copy_file(
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "music" / "SetupGM.mid",
        root_ / "music" / "SetupGM.mid");
    // With the tick clock stopped, a wait measured by it alone would never reach its limit.
    os::FreezeClock(true);
    // A start-up that never ends cannot fail by itself: a watch ends the test.
    std::promise<void> startedUp;
    // The watch waits up to 60 real seconds and then ends the whole process, because a StartGame
    // stuck in its wait cannot be interrupted from another thread.
    std::thread watch([ended = startedUp.get_future()] {
        if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            std::fputs("the start-up still waits for its song\n", stderr);
            std::_Exit(1);
        }
    });
    // Kept in a variable and checked after the join: an ASSERT here could return while the thread
    // is still joinable, which would terminate the program.
    const bool started = StartGame(nullptr);
    // Must come before the join, or the watch would run to its limit and exit the process.
    startedUp.set_value();
    watch.join();
    EXPECT_TRUE(started);
    ASSERT_NE(Program().midiPlayer, nullptr);
    EXPECT_EQ(Program().midiPlayer->GetState(), MidiPlayer::State::Playing);
    EXPECT_STREQ(Program().midiPlayer->GetSongName(), "music\\SetupGM.mid");
}

TEST_F(StartupTest, EachRunSeedsTheGeneratorFromTheCalendarClock) {
    // The tick clock reads the same at every start, as it does in every run.
    os::FreezeClock(true);
    // Runs one whole start and shutdown and returns the first three draws. The tick count is set
    // back each time, leaving the calendar time as the varied input. EXPECT is used because ASSERT
    // cannot return from a lambda that yields a value.
    auto firstDraws = [this](uint64_t calendarMs) {
        os::SetTickCount(100000);
        os::SetSystemTimeMs(calendarMs);
        UseScreen(false);
        EXPECT_TRUE(StartGame(nullptr));
        std::vector<int> draws{os::Random(), os::Random(), os::Random()};
        Shutdown();
        return draws;
    };
    const std::vector<int> first = firstDraws(1700000000000);
    // One millisecond of difference must change the draws, while repeating the first time must
    // repeat them, which shows that nothing is left over from the runs between.
    EXPECT_NE(firstDraws(1700000000001), first);
    EXPECT_EQ(firstDraws(1700000000000), first);
}

// The plug-in records what exists at the moment it is called, and the test reads those variables
// back after the start-up. Comparing the recorded values with the present ones places the call in
// the order of the start-up.
TEST_F(StartupTest, CallsTheVariablePlugInOnceBetweenTheDisplaysAndTheInputAndReleasesIt) {
    using namespace testing;
    std::filesystem::copy_file(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "VariableProbe.so",
                               root_ / "variable.so");
    // Without the intro's library, the libraries loaded after the start-up
    // are the variable plug-in's alone.
    std::filesystem::remove(root_ / "Menus.so");
    WriteFile("config/config.cfg", "screenx = 800\nscreeny = 600\n");
    WriteFile("config/input0.cfg", std::string("bind z ") + kProbeAttack + "\n");
    const size_t loadedBefore = LoadedPlugins().LoadedCount();
    UseScreen(false);
    ASSERT_TRUE(StartGame(nullptr));

    const EngineServices& services = GetEngineServices();
    EXPECT_EQ(services.GetIntVariable(kProbeScope, kProbeCalls), 1);
    // Printed with the same format as the plug-in uses, so equal text means it was given this very
    // table.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&services));
    EXPECT_STREQ(services.GetStringVariable(kProbeScope, kProbeServices), address);
    EXPECT_EQ(madeDisplays_, (std::vector<int>{kScreenDisplay, kMemoryDisplay}));
    EXPECT_EQ(services.GetIntVariable(kProbeScope, kProbeScreenWidth), 800)
        << "the displays and the mode manager are made before the call";
    EXPECT_EQ(services.GetIntVariable(kProbeScope, kProbePlayers), 0)
        << "the input manager is made after the call";
    // Two players now against the 0 recorded during the call: the input manager came in between.
    EXPECT_EQ(services.GetPlayerCount(), 2);
    int32_t count = 0;
    // The name bound to z is a variable that the plug-in declares, holding the action's number.
    // Bindings read before the call could not have resolved it.
    const char* const* keys =
        Program().inputManager->GetActionBindings(0, kProbeAttackAction, &count);
    ASSERT_EQ(count, 1) << "the bindings are read after the call";
    EXPECT_STREQ(keys[0], "z");

    EXPECT_EQ(LoadedPlugins().FindPlugin("variable.dll"), -1);
    EXPECT_EQ(LoadedPlugins().LoadedCount(), loadedBefore);
    // RTLD_NOLOAD gives a handle only if the library is still mapped and does not load it. Such a
    // handle counts as a reference, hence the dlclose below.
    void* stillMapped = dlopen((root_ / "variable.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(stillMapped, nullptr) << "the library is unloaded at once";
    if (stillMapped != nullptr) {
        dlclose(stillMapped);
    }
}

TEST_F(StartupTest, AMissingVariablePlugInWritesOneLineNamingIt) {
    UseScreen(false);
    os::DebugLogCapture log;
    ASSERT_TRUE(StartGame(nullptr));
    std::vector<std::string> aboutThePlugIn;
    // Other lines are expected in the log, such as the one for the missing config file, so only
    // those naming the plug-in are compared.
    for (const std::string& line : log.Lines()) {
        if (line.find("variable") != std::string::npos) {
            aboutThePlugIn.push_back(line);
        }
    }
    EXPECT_EQ(aboutThePlugIn, std::vector<std::string>{
                                  "variable.dll: missing, no variable.so in the game directory"});
}

TEST_F(StartupTest, WithoutTheIntroMenuFileTheFirstFrameEndsTheProgram) {
    std::filesystem::remove(root_ / "menu" / "intro.mnu");
    UseScreen(false);
    // A missing menu file does not fail the start-up; the program ends through its frames instead.
    ASSERT_TRUE(StartGame(nullptr));
    EXPECT_EQ(Program().modeManager->ActiveMode(), nullptr) << "the intro closed itself";
    RunFrame();
    RunFrame();
    EXPECT_TRUE(Platform().shutDown);
}

TEST_F(StartupTest, WindowDestructionShutsDownOnceWithModesStillOpen) {
    UseScreen(false);
    ASSERT_TRUE(StartGame(nullptr));
    RunFrame();
    MainWndProc({os::MessageKind::Destroy});
    EXPECT_TRUE(Platform().shutDown);
    // A second call after the window's destruction has already shut everything down; TearDown
    // makes a third.
    Shutdown();
}

}  // namespace
}  // namespace velquin
