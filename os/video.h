// The screen: a 16-bit picture presented in the main window.
//
// Each present uploads the back buffer to a streaming texture that is scaled
// to the window with its aspect ratio kept, black bands beside it, and waits
// for the vertical blank when the driver can, so that frames are paced by the
// screen. Full screen takes the desktop's mode and scales into it.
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

    Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Pixel16Layout layout_ = Pixel16Layout::Rgb565;
    int width_ = 0;
    int height_ = 0;
    bool framePresented_ = false;
    std::vector<uint16_t> lastFrame_;
    std::string dumpPath_;  // VELQUIN_FRAME_DUMP: where the last frame goes on close
};

// The desktop's bits per pixel; 0 when video is not running.
int DesktopBitsPerPixel();

}  // namespace os
