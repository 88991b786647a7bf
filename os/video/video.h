// The screen: a 16-bit picture presented in the main window.
//
// Each present uploads the back buffer to a streaming texture that is scaled
// to the window with its aspect ratio kept, black bands beside it, and waits
// for the vertical blank, so that frames are paced by the screen; where the
// screen has no vertical blank to wait for, the present waits out the rest of
// the display's refresh itself. Full screen takes the desktop's mode and
// scales into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace os {

class Window;

// The 16-bit layouts the screen can take.
enum class Pixel16Layout { Rgb555 = 1, Rgb565 = 2 };

class VideoOutput {
  public:
    // Null when the window cannot present a picture of that size. The layout
    // is 5-6-5 unless VELQUIN_PIXEL_FORMAT=555 asks for 5-5-5. Full screen takes
    // the desktop's mode and covers the display; a windowed picture keeps the
    // window's size, which the caller sets. The window then shows the frame
    // (Window::ShowFrame) until the output is deleted.
    static std::unique_ptr<VideoOutput> Open(Window& window, int width, int height,
                                             bool fullScreen);
    ~VideoOutput();

    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    Pixel16Layout Layout() const { return layout_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Shows width by height 16-bit pixels, rows `pitch` bytes apart.
    void Present(const void* pixels, int pitch);
    // Shows the last presented frame again, scaled to the window's present size.
    void Repaint();

    // Writes the last presented frame as a BMP file; false when none or on failure.
    bool SaveLastFrame(const std::string& path) const;

  private:
    VideoOutput() = default;
    // Copies the frame into the texture, widened to 32 bits where the
    // texture has them.
    void Upload(const void* pixels, int pitch);
    // Without a vertical blank to wait for, waits until a display refresh has
    // passed since the last present.
    void WaitForRefresh();

    Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Pixel16Layout layout_ = Pixel16Layout::Rgb565;
    int width_ = 0;
    int height_ = 0;
    bool widens_ = false;         // the texture holds 32-bit pixels that Upload makes
    uint64_t refreshNs_ = 0;      // 0 when the renderer waits for the vertical blank
    uint64_t nextPresentNs_ = 0;  // when the next present may show
    bool framePresented_ = false;
    std::vector<uint16_t> lastFrame_;
    std::string dumpPath_;  // VELQUIN_FRAME_DUMP: where the last frame goes on close
};

// What a renderer reports of itself: SDL's name for it, whether SDL counts it
// as software, and for OpenGL the driver's GL_RENDERER and GL_VENDOR strings
// (null otherwise).
struct RendererReport {
    const char* name = "";
    bool software = false;
    const char* glRenderer = nullptr;
    const char* glVendor = nullptr;
};

// Whether SDL's software renderer is to replace the renderer: OpenGL on one of
// Mesa's drivers that draw on the processor (llvmpipe, softpipe, swrast).
bool PrefersSoftwareRenderer(const RendererReport& report);

// The desktop's bits per pixel; 0 when video is not running.
int DesktopBitsPerPixel();

}  // namespace os
