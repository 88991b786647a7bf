// The real Player plug-in in a headless play mode: the heroine that the play
// mode creates, small maps written for the test, the sample's key bindings
// with keys pressed by the test, and a clock the test moves step by step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "os/input/keyboard.h"
#include "plugins/include/player_data.h"
#include "program/world/play/step_clock.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {

// Windows virtual-key numbers of the keys the sample binds.
namespace key {
inline constexpr uint32_t kReturn = 0x0D;
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kControl = 0x11;
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr uint32_t kSpace = 0x20;
inline constexpr uint32_t kLeft = 0x25;
inline constexpr uint32_t kUp = 0x26;
inline constexpr uint32_t kRight = 0x27;
inline constexpr uint32_t kDown = 0x28;
}  // namespace key

class PlayerTest : public PlayInputTest {
  protected:
    void SetUp() override {
        PlayInputTest::SetUp();
        // The real player's library, not the PlayTester's stand-in.
        LoadedPlugins().UnloadAll();
        ASSERT_TRUE(input_->LoadBindings("config\\input0.cfg", 0));
    }

    // Opens play, which creates the heroine, and runs the frame that enters it.
    PlayMode* OpenPlayWithHeroine() {
        play_ = OpenPlay();
        play_->MakeCurrent();
        return play_;
    }

    // The heroine's object id, as the game variable "QuessaHandle" holds it.
    uint32_t Heroine() const {
        return static_cast<uint32_t>(services().GetIntVariable(0, "QuessaHandle"));
    }
    GameObject* HeroineObject() const { return services().GetGameObject(Heroine()); }
    PlayerData& Data() const { return *static_cast<PlayerData*>(HeroineObject()->privateData); }

    // Loads the map and puts the heroine on it at (x, y) on `layer`, and runs
    // the frames that show it. The switch to the map starts the clock over,
    // and the frames right after it run no step; once one has, every Step()
    // is one world step.
    uint32_t PutHeroineOn(const std::string& mapName, float x, float y, int32_t layer) {
        play_->MakeCurrent();
        const uint32_t map = services().LoadMap(mapName.c_str());
        PlayerData& data = Data();
        services().ReleaseMap(data.map);
        data.map = map;
        HeroineObject()->map = map;
        data.x = x;
        data.y = y;
        data.layer = layer;
        data.safeX = static_cast<int32_t>(x);
        data.safeY = static_cast<int32_t>(y);
        data.safeLayer = layer;
        Program().requestedMap = map;
        for (int frame = 0; frame < 8 && (Program().shownMap != map || Lag() != StepClock::kStepMs);
             ++frame) {
            Step();
        }
        EXPECT_EQ(Program().shownMap, map);
        EXPECT_EQ(Lag(), StepClock::kStepMs);
        return map;
    }
    // How far the clock is past the next step's time.
    int32_t Lag() const {
        return static_cast<int32_t>(os::GetTickCount() - play_->Clock().NextStepTime());
    }

    // Whether the image is one of the frames of the animation's sequence.
    static bool IsFrameOf(uint32_t image, uint32_t animation, int32_t sequence) {
        const int32_t frames = services().GetAnimationFrameCount(animation, sequence);
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (image != 0 &&
                image == services().GetAnimationFrameImage(animation, sequence, frame)) {
                return true;
            }
        }
        return false;
    }

    // One world step: the clock moves on by one step's length.
    void Step() { Frame(StepClock::kStepMs); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
        }
    }

    // Holds a key down, or lets it go, from the next poll on.
    static void Hold(uint32_t virtualKey) { os::RecordKeyEvent(virtualKey, true); }
    static void Release(uint32_t virtualKey) { os::RecordKeyEvent(virtualKey, false); }

    PlayMode* play_ = nullptr;
};

}  // namespace velquin::testing
