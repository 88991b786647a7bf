// The real program started headless, its screen a memory display and its
// clock the test's, with a play mode on the sample map.
#pragma once

#include <gtest/gtest.h>

#include "os/audio/mixer.h"
#include "program/main/startup.h"
#include "tests/program/main/headless_screen.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {

class HeadlessPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        UseHeadlessScreen();
    }
    void TearDown() override {
        Shutdown();
        // A test may have put an offline mixer in the sound card's place.
        os::InstallSharedMixer(nullptr);
        Platform() = PlatformState{};
        os::FreezeClock(false);
    }

    // Starts the program and a play mode with the PlayTester player, and runs
    // the frame that switches it to the sample map.
    void ShowSampleMap() {
        ASSERT_TRUE(StartGame(nullptr));
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
        GetEngineServices().OpenPlayMode(0, 0);
        play_ = CurrentPlayMode();
        ASSERT_NE(play_, nullptr);
        Program().modeManager->Update();
        play_->MakeCurrent();
        town_ = GetEngineServices().LoadMap("town.map");
        ASSERT_NE(town_, 0u);
        Program().requestedMap = town_;
        // The switch to the map starts the clock over: the next step is due two
        // steps after it.
        os::AdvanceClock(StepClock::kStepMs + 1);
        Program().modeManager->Update();
        ASSERT_EQ(Program().shownMap, town_);
    }

    PlayMode* play_ = nullptr;
    uint32_t town_ = 0;
};

}  // namespace velquin::testing
