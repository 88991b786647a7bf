// SDL events injected into the window's queue under the dummy video driver
// reach the input manager as the window procedure hands them over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "os/video/window.h"
#include "program/platform/input/input_actions.h"
#include "tests/program/platform/input/input_fixture.h"

namespace velquin::testing {
namespace {

class WindowEvents : public InputTest {
  protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver during initialisation, so the variable has to be set before
        // InitVideo().
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(os::InitVideo()) << SDL_GetError();
    }
    static void TearDownTestSuite() { os::ShutdownVideo(); }

    void SetUp() override {
        InputTest::SetUp();
        // SDL's event queue is shared by the whole process, so events left by an earlier test
        // would otherwise reach this one's window.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window = os::Window::Create("input test", 0, 0, 320, 240);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The source reports the size the window was created with, which the mouse edge check
        // relies on.
        input->SetScreenSizeSource([] { return ScreenSize{320, 240}; });
    }
    void TearDown() override {
        window.reset();
        InputTest::TearDown();
    }

    static void PushKey(SDL_Keycode key, bool down, uint16_t mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }
    static void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copying one byte less than the buffer leaves the last zero of the cleared event in
        // place, so long text is cut but still terminated.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    static void PushMouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void PushMouseButton(uint8_t button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        SDL_PushEvent(&event);
    }

    // What the main loop does between frames.
    void DrainMessages() {
        os::WindowMessage message{};
        // Pushed events stay in SDL's queue until the window takes them out here. Tests therefore
        // drain before they poll; a poll alone would not see them.
        while (window->PeekMessage(message)) {
            input->HandleWindowMessage(message);
        }
    }

    // Reading empties the queue as well, so a second call returns just what was typed in between.
    std::string TypedText() {
        std::string text;
        for (uint8_t c = input->PopTypedChar(); c != 0; c = input->PopTypedChar()) {
            text += static_cast<char>(c);
        }
        return text;
    }

    std::unique_ptr<os::Window> window;
};

TEST_F(WindowEvents, KeyPressReachesTheBoundAction) {
    input->BindKey(action::kMoveUp, KeyIndexFromName("up"), true, 0);
    PushKey(SDLK_UP, true);
    DrainMessages();
    input->Poll();
    EXPECT_TRUE(input->IsActionTriggered(action::kMoveUp, 0));
    PushKey(SDLK_UP, false);
    DrainMessages();
    input->Poll();
    EXPECT_TRUE(input->IsActionReleased(action::kMoveUp, 0));
}

// Both events are drained before the first poll, so the key is already up when the manager looks;
// the recorded press still counts for that one poll.
TEST_F(WindowEvents, PressAndReleaseBeforeThePollCountsOnce) {
    input->BindKey(action::kAttack1, KeyIndexFromName("space"), true, 0);
    PushKey(SDLK_SPACE, true);
    PushKey(SDLK_SPACE, false);
    DrainMessages();
    input->Poll();
    EXPECT_TRUE(input->IsActionTriggered(action::kAttack1, 0));
    input->Poll();
    EXPECT_FALSE(input->IsActionDown(action::kAttack1, 0));
}

// The Num Lock state travels with each event and decides which row the same key feeds.
TEST_F(WindowEvents, KeypadFollowsNumLock) {
    const int keypad8 = KeyIndexFromName("keypad8");
    const int up = KeyIndexFromName("up");
    PushKey(SDLK_KP_8, true, KMOD_NUM);
    DrainMessages();
    input->Poll();
    EXPECT_TRUE(input->IsKeyDown(keypad8, 0));
    EXPECT_FALSE(input->IsKeyDown(up, 0));
    // The release carries Num Lock like its press did, so it lifts keypad8. The press after it
    // does not, so it lands on the arrow row.
    PushKey(SDLK_KP_8, false, KMOD_NUM);
    PushKey(SDLK_KP_8, true);
    DrainMessages();
    input->Poll();
    EXPECT_FALSE(input->IsKeyDown(keypad8, 0));
    EXPECT_TRUE(input->IsKeyDown(up, 0)) << "without Num Lock the key is its arrow";
}

// Text is queued one character at a time. Backspace, Tab, Return and Escape send no text event but
// still arrive as characters 8, 9, 13 and 27, while the left arrow adds nothing.
TEST_F(WindowEvents, TypedTextAndControlKeysReachTheQueue) {
    PushText("hi");
    PushKey(SDLK_BACKSPACE, true);
    PushKey(SDLK_TAB, true);
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_LEFT, true);
    DrainMessages();
    EXPECT_EQ(TypedText(), "hi\b\t\r\x1b");
}

TEST_F(WindowEvents, MouseMovesAndButtons) {
    input->BindKey(action::kAttack2, KeyIndexFromName("mouse2"), true, 1);
    PushMouseMotion(150, 100);
    PushMouseButton(SDL_BUTTON_RIGHT, true);
    DrainMessages();
    input->Poll();
    EXPECT_EQ(input->GetMouseX(), 150);
    EXPECT_EQ(input->GetMouseY(), 100);
    EXPECT_TRUE(input->IsKeyDown(kRightMouseRow, 0));
    EXPECT_TRUE(input->IsActionDown(action::kAttack2, 1));
    // The real pointer is at 150, 100, so this leaves offsets of 10 and -10. The move to 310, 120
    // passes the limit of 320 - 20 = 300 and drops the x offset, while y keeps its own: 120 - 10 =
    // 110.
    input->SetMousePos(160, 90);
    PushMouseMotion(310, 120);
    DrainMessages();
    EXPECT_EQ(input->GetMouseX(), 310) << "moved within 20 pixels of the right edge";
    EXPECT_EQ(input->GetMouseY(), 110);
}

}  // namespace
}  // namespace velquin::testing
