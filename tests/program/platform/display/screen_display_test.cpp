// The screen display on SDL's dummy video driver: windowed, full screen, the
// sizes it refuses, and the frame it presents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "os/video/window.h"
#include "program/platform/display/direct_draw_surface.h"
#include "program/platform/display/display.h"
#include "tests/program/platform/surface_fixture.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

// Every test starts video afresh with a 200 by 100 window. No test asks for that size, so a window
// size checked after a resize or mode change cannot be left over from the start.
class ScreenDisplayTest : public testing::Pixel16FormatGuard {
  protected:
    void SetUp() override {
        // SDL picks its driver when video starts, so the variable has to be set before InitVideo.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // ATestCanAskFor555 sets this variable and does not clear it; without this line its choice
        // would carry over into the next test.
        unsetenv("VELQUIN_PIXEL_FORMAT");
        ASSERT_TRUE(os::InitVideo());
        window_ = os::Window::Create("Velquin", 0, 0, 200, 100);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // The window has to go while video is still running, hence before ShutdownVideo.
        window_.reset();
        os::ShutdownVideo();
        unsetenv("VELQUIN_FRAME_DUMP");
    }
    // The display gets a bare pointer to the window, which the fixture goes on owning. Displays
    // held in locals of a test body are gone before TearDown destroys the window.
    std::unique_ptr<Display> Screen(int flags = 0) {
        return std::unique_ptr<Display>(CreateDisplay(kScreenDisplay, window_.get(), flags));
    }
    void WindowSize(int& width, int& height) {
        SDL_GetWindowSize(window_->Handle(), &width, &height);
    }

    std::unique_ptr<os::Window> window_;
};

TEST_F(ScreenDisplayTest, ResizingForTheClientAreaGivesTheWindowExactlyThatSize) {
    Display::ResizeWindowForClient(window_.get(), 512, 384);
    int width = 0, height = 0;
    WindowSize(width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 384);
    // A null window has to be tolerated; the test passes here simply by returning.
    Display::ResizeWindowForClient(nullptr, 1, 1);
}

TEST_F(ScreenDisplayTest, WindowedModeMakesA565BackSurfaceTheSizeOfTheWindow) {
    // Starts from format 1 so that the 2 expected below can only come from SetMode, which changes
    // the global as well as the surface.
    Pixel16Format = 1;
    std::unique_ptr<Display> screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, kScreenDisplay);
    EXPECT_TRUE(screen->IsReady());
    ASSERT_TRUE(screen->SetMode(512, 384, 16, false));
    EXPECT_FALSE(screen->IsFullScreen());
    Surface* back = screen->GetBackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), kDirectDrawKind);
    EXPECT_EQ(back->bitsPerPixel, 16);
    EXPECT_EQ(back->width, 512);
    EXPECT_EQ(back->height, 384);
    EXPECT_EQ(back->format16, 2);
    EXPECT_EQ(Pixel16Format, 2);
    int width = 0, height = 0;
    WindowSize(width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 384);
}

TEST_F(ScreenDisplayTest, ATestCanAskFor555) {
    setenv("VELQUIN_PIXEL_FORMAT", "555", 1);
    std::unique_ptr<Display> screen = Screen();
    ASSERT_TRUE(screen->SetMode(64, 48, 16, false));
    EXPECT_EQ(screen->GetBackBuffer()->format16, 1);
    EXPECT_EQ(Pixel16Format, 1);
}

TEST_F(ScreenDisplayTest, FullScreenUsesTheDesktopsMode) {
    std::unique_ptr<Display> screen = Screen(1);
    ASSERT_TRUE(screen->SetMode(320, 240, 16, true));
    EXPECT_TRUE(screen->IsFullScreen());
    // The back surface keeps the size asked for, although the window takes the desktop's mode.
    EXPECT_EQ(screen->GetBackBuffer()->width, 320);
    const uint32_t flags = SDL_GetWindowFlags(window_->Handle());
    // SDL_WINDOW_FULLSCREEN_DESKTOP consists of several bits, one of them SDL_WINDOW_FULLSCREEN.
    // Comparing with the whole constant proves the desktop variant, and testing the shared bit
    // alone after the switch back rules out both.
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    ASSERT_TRUE(screen->SetMode(320, 240, 16, false));
    EXPECT_FALSE(screen->IsFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(ScreenDisplayTest, ASizeThatCannotBeHadLeavesNoBackSurfaceUntilTheFallBack) {
    std::unique_ptr<Display> screen = Screen();
    EXPECT_FALSE(screen->SetMode(100000, 100000, 16, false));
    EXPECT_EQ(screen->GetBackBuffer(), nullptr);
    EXPECT_FALSE(screen->SetMode(0, 480, 16, false));
    // Presenting without a back surface must do nothing harmful, since a caller may reach it after
    // a refused mode.
    screen->Present();
    // The same display object recovers: a refused size does not prevent a later one.
    ASSERT_TRUE(screen->SetMode(640, 480, 16, false));
    EXPECT_EQ(screen->GetBackBuffer()->width, 640);
}

TEST_F(ScreenDisplayTest, SurfacesAreInTheScreensFormatOrInMemoryWhenAskedFor) {
    std::unique_ptr<Display> screen = Screen();
    ASSERT_TRUE(screen->SetMode(32, 32, 16, false));
    // The 24 asked for gives way to the screen's 16 bits, which lets the surface be drawn to the
    // back buffer below.
    std::unique_ptr<Surface> offScreen(screen->CreateSurface(8, 8, 24, 0));
    ASSERT_NE(offScreen, nullptr);
    EXPECT_EQ(offScreen->GetKind(), kDirectDrawKind);
    EXPECT_EQ(offScreen->bitsPerPixel, 16);
    EXPECT_TRUE(offScreen->Draw(screen->GetBackBuffer(), 0, 0, false, 0));

    // This second display never has SetMode called, yet its memory surface also comes out with 16
    // bits instead of 24.
    std::unique_ptr<Display> memoryScreen = Screen(1);
    std::unique_ptr<Surface> inMemory(memoryScreen->CreateSurface(8, 8, 24, 0));
    ASSERT_NE(inMemory, nullptr);
    EXPECT_EQ(inMemory->GetKind(), kMemoryKind);
    EXPECT_EQ(inMemory->bitsPerPixel, 16);
}

TEST_F(ScreenDisplayTest, ThePresentedFrameIsTheBackSurface) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velquin-frame-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    setenv("VELQUIN_FRAME_DUMP", (work / "last.bmp").c_str(), 1);
    // SaveLastFrame is called through the derived type, hence the cast from the factory's Display
    // pointer.
    auto screen = std::unique_ptr<DirectDrawDisplay>(
        static_cast<DirectDrawDisplay*>(CreateDisplay(kScreenDisplay, window_.get(), 0)));
    ASSERT_TRUE(screen->SetMode(64, 32, 16, false));
    Surface* back = screen->GetBackBuffer();
    back->Clear(back->RgbToPixel(0, 0, 255));
    // The numbers are left, top, right and bottom, with the last two exclusive: pixel (23, 11) is
    // still red, while (24, 11) is blue again.
    back->FillRect(8, 4, 24, 12, back->RgbToPixel(255, 0, 0));
    screen->Present();
    const fs::path frame = work / "frame.bmp";
    ASSERT_TRUE(screen->SaveLastFrame(frame.c_str()));

    SDL_Surface* loaded = SDL_LoadBMP(frame.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converting to RGB24 fixes the byte order as red, green, blue, however the bitmap file stored
    // its pixels.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 64);
    EXPECT_EQ(rgb->h, 32);
    auto pixel = [rgb](int x, int y) {
        // Rows are stepped by pitch because SDL may pad them beyond the 64 * 3 = 192 bytes of
        // pixels. Pixel (8, 4) starts at 4 * pitch + 24.
        const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(8, 4), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(23, 11), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(24, 11), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 255}));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    // Closing the display writes last.bmp, so it must happen before the check and before the
    // directory is removed.
    screen.reset();
    EXPECT_TRUE(fs::exists(work / "last.bmp")) << "the dump written on close";
    fs::remove_all(work);
}

}  // namespace
}  // namespace velquin
