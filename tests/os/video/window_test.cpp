// The window's translation of SDL's key events into the key state that input
// polling reads, with events injected under the dummy video driver; the frame
// scaled into the window, its bands and the mouse positions that follow it;
// and the choice of video driver on a machine without a display.
#include "os/video/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/input/keyboard.h"
#include "os/video/video.h"

namespace os {
namespace {

// Virtual-key codes that the same keypad key gives with Num Lock on and off.
constexpr int kKeypad8 = 0x68;
constexpr int kUpArrow = 0x26;

// Runs a real Window under the dummy driver, so that injected events pass through PeekMessage into
// the key state as typed ones do. Video starts once for the suite, while each test gets its own
// window.
class WindowKeys : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(InitVideo()) << SDL_GetError();
    }
    static void TearDownTestSuite() { ShutdownVideo(); }

    void SetUp() override {
        // The key state and the SDL queue are shared by the whole program, so leftovers of an
        // earlier test would be taken for this one's keys.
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
        event.key.keysym.mod = numLock ? KMOD_NUM : KMOD_NONE;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        WindowMessage message{};
        // The messages themselves are not needed: PeekMessage updates the key state as it
        // translates, and the loop runs until the queue is empty.
        while (window_->PeekMessage(message)) {
        }
    }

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
    // The release carries the opposite Num Lock state. A press recorded as 0x68 and a release
    // translated afresh to 0x26 would leave 0x68 held, so the window has to let go of the code it
    // pressed.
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
    // A release that cleared the whole key state would pass the Num Lock cases but not this test.
    Key(SDLK_a, false, true);
    EXPECT_TRUE(IsHeld(kKeypad8));
    EXPECT_FALSE(IsHeld(0x41));
}

TEST(PlaceFrame, ScalesTheFrameAsLargeAsFitsWithItsAspectKeptAndCentresIt) {
    struct Case {
        const char* name;
        int areaWidth, areaHeight, frameWidth, frameHeight;
        FrameArea expected;
    };
    // The side that runs out first sets the scale, and fractions are cut off. For 1000 by 400 the
    // height decides: 400 * 512 / 384 gives 533, and half of the remaining 467 puts x at 233. An
    // area or frame without width gives an empty rectangle, not a division by zero.
    const Case cases[] = {
        {"same shape", 1024, 768, 512, 384, {0, 0, 1024, 768}},
        {"wider", 1000, 400, 512, 384, {233, 0, 533, 400}},
        {"taller", 600, 800, 512, 384, {0, 175, 600, 450}},
        {"smaller than the frame", 256, 100, 512, 384, {61, 0, 133, 100}},
        {"no area", 0, 768, 512, 384, {0, 0, 0, 0}},
        {"no frame", 1024, 768, 0, 384, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        FrameArea shown = PlaceFrame(c.areaWidth, c.areaHeight, c.frameWidth, c.frameHeight);
        EXPECT_EQ(shown.x, c.expected.x) << c.name;
        EXPECT_EQ(shown.y, c.expected.y) << c.name;
        EXPECT_EQ(shown.width, c.expected.width) << c.name;
        EXPECT_EQ(shown.height, c.expected.height) << c.name;
    }
}

// A window that shows a small frame, on the dummy driver (a 1024 by 768 desktop).
class WindowShowingAFrame : public ::testing::Test {
  protected:
    static constexpr int kFrameWidth = 4;
    static constexpr int kFrameHeight = 2;
    static constexpr uint16_t kRed = 0xF800;
    static constexpr uint16_t kGreen = 0x07E0;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("VELQUIN_PIXEL_FORMAT");
        ASSERT_TRUE(InitVideo()) << SDL_GetError();
    }
    static void TearDownTestSuite() { ShutdownVideo(); }

    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window_ = Window::Create("frame", 10, 10, kFrameWidth, kFrameHeight);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        video_ = VideoOutput::Open(*window_, kFrameWidth, kFrameHeight, false);
        ASSERT_NE(video_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The output was opened on the window, so it goes first.
        video_.reset();
        window_.reset();
    }

    std::vector<WindowMessage> Drain() {
        std::vector<WindowMessage> messages;
        WindowMessage message{};
        while (window_->PeekMessage(message)) {
            messages.push_back(message);
        }
        return messages;
    }
    void Resize(int width, int height) {
        SDL_SetWindowSize(window_->Handle(), width, height);
        // SDL reports the new size through events, which the window has to handle before a test
        // looks at the picture or the mouse.
        Drain();
    }
    void WindowSize(int& width, int& height) const {
        SDL_GetWindowSize(window_->Handle(), &width, &height);
    }

    // Where the window reports a pointer at (x, y): x and y of its mouse move.
    std::pair<int, int> MouseAt(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (const WindowMessage& message : Drain()) {
            if (message.kind == MessageKind::MouseMove) {
                // The position comes packed, x in the low 16 bits and y in the high 16: 0x00190032
                // is x 50, y 25.
                auto position = static_cast<uint32_t>(message.lParam);
                return {static_cast<int>(position & 0xFFFF), static_cast<int>(position >> 16)};
            }
        }
        ADD_FAILURE() << "no mouse move";
        return {-1, -1};
    }

    // The window's picture as "r", "g", "." (black) or "?", row by row.
    std::vector<std::string> Picture() {
        int width = 0;
        int height = 0;
        WindowSize(width, height);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // Reads back from the renderer attached to the window, so the picture is what was really
        // drawn, bands included.
        SDL_Renderer* renderer = SDL_GetRenderer(window_->Handle());
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                       width * 4),
                  0)
            << SDL_GetError();
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // The format leaves the top byte unused, so it is masked off before the
                // comparison.
                uint32_t pixel = pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
                row += pixel == 0xFF0000 ? 'r' : pixel == 0x00FF00 ? 'g' : pixel == 0 ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<VideoOutput> video_;
};

TEST_F(WindowShowingAFrame, ReportsMousePositionsInFramePixelsAndBandsAsTheNearestEdge) {
    // 100 by 50 shown in 300 by 300: three times over, from y = 75 to 225.
    video_.reset();  // a window takes one renderer at a time
    video_ = VideoOutput::Open(*window_, 100, 50, false);
    ASSERT_NE(video_, nullptr);
    Resize(300, 300);
    struct Case {
        const char* name;
        int x, y, frameX, frameY;
    };
    // Window pixels become frame pixels by taking off the band and dividing by three: (299, 224)
    // gives 299 / 3 = 99 and (224 - 75) / 3 = 49. In a band the row is held to 0 or 49 while x is
    // worked out as usual, so (10, 10) gives 3 and 0.
    const Case cases[] = {
        {"middle", 150, 150, 50, 25},     {"first pixel", 0, 75, 0, 0},
        {"last pixel", 299, 224, 99, 49}, {"band above", 10, 10, 3, 0},
        {"band below", 290, 295, 96, 49}, {"inside a scaled pixel", 5, 80, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MouseAt(c.x, c.y), std::make_pair(c.frameX, c.frameY)) << c.name;
    }
}

TEST_F(WindowShowingAFrame, ShowsTheLastFrameAgainScaledBetweenBlackBandsAfterEachResize) {
    // Two red columns, then two green ones.
    const uint16_t frame[kFrameHeight][kFrameWidth] = {{kRed, kRed, kGreen, kGreen},
                                                       {kRed, kRed, kGreen, kGreen}};
    // The pitch is in bytes: four pixels of two bytes. Present is called just this once, so both
    // pictures below have to come from a frame that was kept.
    video_->Present(frame, kFrameWidth * 2);
    Resize(24, 6);
    // At 24 by 6 the scale is three, so the 4 by 2 frame covers 12 by 6 with six black columns on
    // either side. At 12 by 12 the same size leaves three black rows above and below.
    const std::vector<std::string> wide(6, "......rrrrrrgggggg......");
    EXPECT_EQ(Picture(), wide);
    Resize(12, 12);
    std::vector<std::string> tall(3, "............");
    tall.insert(tall.end(), 6, "rrrrrrgggggg");
    tall.insert(tall.end(), 3, "............");
    EXPECT_EQ(Picture(), tall);
}

TEST_F(WindowShowingAFrame, FirstSizeIsTheLargestWholeMultipleWithinThreeQuartersOfTheDesktop) {
    struct Case {
        const char* name;
        int frameWidth, frameHeight, windowWidth, windowHeight;
    };
    // Three quarters of 1024 by 768 is 768 by 576, and reaching that limit exactly still counts as
    // fitting. 320 by 200 would fit 2.4 times across and 2.88 times down, so it is doubled. A
    // frame larger than the limit keeps its own size.
    const Case cases[] = {
        {"three times", 256, 192, 768, 576},
        {"the narrower side decides", 320, 200, 640, 400},
        {"no multiple fits", 800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        window_->SizeForFrame(c.frameWidth, c.frameHeight);
        int width = 0;
        int height = 0;
        WindowSize(width, height);
        EXPECT_EQ(width, c.windowWidth) << c.name;
        EXPECT_EQ(height, c.windowHeight) << c.name;
    }
}

TEST_F(WindowShowingAFrame, CoveringTheDisplayPlacesTheWindowOverAllOfIt) {
    window_->CoverDisplay();
    // Starts at -1 so that a position never filled in cannot pass for the expected 0.
    int x = -1;
    int y = -1;
    SDL_GetWindowPosition(window_->Handle(), &x, &y);
    int width = 0;
    int height = 0;
    WindowSize(width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// The environment of a machine without a display, restored afterwards.
class VideoWithoutDisplay : public ::testing::Test {
  protected:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                             "SDL_VIDEODRIVER"};

    void SetUp() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            // Copied as a string, since unsetenv may invalidate what getenv returned. A variable
            // that was not set stays empty here and is unset again afterwards.
            if (const char* value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override {
        // Runs even after a start that failed or a test that shut the video down itself, so
        // ShutdownVideo has to accept being called with nothing running.
        ShutdownVideo();
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i].has_value()) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    std::optional<std::string> saved_[std::size(kNames)];
};

// The dummy and offscreen drivers work without a display, but a player would see nothing, so they
// are taken only when named, as in the next test.
TEST_F(VideoWithoutDisplay, FailsWithAReasonRatherThanTakeADriverThatShowsNothing) {
    bool started = InitVideo();
    EXPECT_FALSE(started) << "took " << SDL_GetCurrentVideoDriver();
    EXPECT_STRNE(VideoFailure(), "");
}

TEST_F(VideoWithoutDisplay, TakesADriverThatIsNamed) {
    for (const char* driver : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        ASSERT_TRUE(InitVideo()) << VideoFailure();
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), driver);
        // The driver is chosen when video starts, so it is shut down before the next name is
        // tried.
        ShutdownVideo();
    }
}

}  // namespace
}  // namespace os
