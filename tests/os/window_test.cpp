// The window's translation of SDL's key events into the key state that input
// polling reads, with events injected under the dummy video driver; and the
// choice of video driver on a machine without a display.
#include "os/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "os/keyboard.h"

namespace os {
namespace {

// The keypad's 8 key stands for one of two codes. The cases below expect kKeypad8 when it is
// pressed with Num Lock on and kUpArrow when it is pressed with it off.
constexpr int kKeypad8 = 0x68;
constexpr int kUpArrow = 0x26;

// Video is started once for the suite, while each test gets its own window and an empty key state,
// because the key state and SDL's queue outlive a window.
class WindowKeys : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Set before InitVideo because SDL picks its driver while video starts; the final 1
        // replaces a value that is already there.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(InitVideo()) << SDL_GetError();
    }
    static void TearDownTestSuite() { ShutdownVideo(); }

    void SetUp() override {
        ResetKeyState();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window_ = Window::Create("keys", 0, 0, 64, 64);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        window_.reset();
        ResetKeyState();
    }

    // Pushes one key event and lets the window translate everything queued.
    void Key(SDL_Keycode key, bool down, bool numLock) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        // The Num Lock state travels in the event itself, so a press and its release can disagree
        // about it.
        event.key.keysym.mod = numLock ? KMOD_NUM : KMOD_NONE;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        WindowMessage message{};
        // The messages are dropped; what counts is the key state that changes while they are
        // translated. The loop runs until the queue gives nothing more, so IsHeld sees the pushed
        // event's effect.
        while (window_->PeekMessage(message)) {
        }
    }

    // Bit 0x8000 alone tells that the key is down; the other bits are masked out.
    static bool IsHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

    std::unique_ptr<Window> window_;
};

struct NumLockCase {
    const char* name;
    bool numLockAtPress;
    int heldKey;
};

class KeypadRelease : public WindowKeys, public ::testing::WithParamInterface<NumLockCase> {};

TEST_P(KeypadRelease, LetsGoOfTheKeyWhenNumLockChangedWhileItWasHeld) {
    const NumLockCase& c = GetParam();
    Key(SDLK_KP_8, true, c.numLockAtPress);
    ASSERT_TRUE(IsHeld(c.heldKey));
    // In the case TurnedOff the press holds 0x68, but the release arrives without Num Lock, when
    // the same key stands for 0x26. Letting go of 0x26 alone would leave 0x68 held for good, so
    // both codes are checked.
    Key(SDLK_KP_8, false, !c.numLockAtPress);
    EXPECT_FALSE(IsHeld(kKeypad8));
    EXPECT_FALSE(IsHeld(kUpArrow));
}

INSTANTIATE_TEST_SUITE_P(NumLock, KeypadRelease,
                         ::testing::Values(NumLockCase{"TurnedOff", true, kKeypad8},
                                           NumLockCase{"TurnedOn", false, kUpArrow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowKeys, ReleasingOneKeyLeavesTheOthersHeld) {
    Key(SDLK_KP_8, true, true);
    Key(SDLK_a, true, true);
    Key(SDLK_a, false, true);
    EXPECT_TRUE(IsHeld(kKeypad8));
    EXPECT_FALSE(IsHeld(0x41));
}

// The environment of a machine without a display, restored afterwards.
class VideoWithoutDisplay : public ::testing::Test {
  protected:
    // SDL_VIDEODRIVER is among them because WindowKeys sets it to "dummy" in this same process,
    // which would otherwise decide the driver here.
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                             "SDL_VIDEODRIVER"};

    void SetUp() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                // Copied before unsetenv, as the pointer from getenv need not outlive a change to
                // the environment.
                saved_[i] = value;
            }
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override {
        ShutdownVideo();
        for (size_t i = 0; i < std::size(kNames); ++i) {
            // An empty optional means the variable was not set, which differs from set to an empty
            // text, so it is removed again.
            if (saved_[i].has_value()) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(VideoWithoutDisplay, FailsWithAReasonRatherThanTakeADriverThatShowsNothing) {
    bool started = InitVideo();
    // The driver's name is read only when the expectation fails, that is, when a driver was
    // started and has a name.
    EXPECT_FALSE(started) << "took " << SDL_GetCurrentVideoDriver();
    EXPECT_STRNE(VideoFailure(), "");
}

TEST_F(VideoWithoutDisplay, TakesADriverThatIsNamed) {
    for (const char* driver : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        ASSERT_TRUE(InitVideo()) << VideoFailure();
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), driver);
        // The next driver name takes effect only at a fresh start of video.
        ShutdownVideo();
    }
}

}  // namespace
}  // namespace os
