// The main window and its message queue, on SDL2.
//
// SDL's events are turned into the few window messages the game reacts to, in
// the order they happened; the game drains them with PeekMessage before each
// frame, as it drained the system's message queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace os {

enum class MessageKind : uint32_t {
    Destroy,      // the window is closing
    ActivateApp,  // wParam: 1 active, 0 inactive
    KeyDown,      // wParam: virtual-key number
    KeyUp,        // wParam: virtual-key number
    Char,         // wParam: typed character
    MouseMove,    // lParam: x in the low 16 bits, y in the high 16 bits (frame pixels)
    MouseButton,  // wParam: 1 left, 2 right, 3 middle; lParam: 1 down, 0 up
    CdNotify,     // wParam: notification code
    Quit,         // wParam: exit code
};

struct WindowMessage {
    MessageKind kind;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

// Starts SDL's video, events and joysticks; false when no video is to be had.
// Unless SDL_VIDEODRIVER names a driver, only a driver that reaches a real
// display is taken, never one that shows nothing.
bool InitVideo();
// Why InitVideo or Window::Create failed last.
const char* VideoFailure();
void ShutdownVideo();

// The part of an area that shows a frame: the frame scaled as large as fits
// with its aspect ratio kept, centred; bands fill the rest of the area.
struct FrameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
FrameArea PlaceFrame(int areaWidth, int areaHeight, int frameWidth, int frameHeight);

// When a new window appears on the desktop: at once, or only once a video
// output shows frames in it. Making a renderer can replace the window with a
// new one; a window that waits is never seen, nor found, before that.
enum class Appearance { AtOnce, WithItsVideo };

class Window {
  public:
    // An ordinary desktop window (title bar, movable, resizable) at (x, y) of
    // width by height; null when it cannot be made.
    static std::unique_ptr<Window> Create(const char* title, int x, int y, int width, int height,
                                          Appearance appearance = Appearance::AtOnce);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }

    // The next message, translated from SDL's queue or posted; false when none waits.
    bool PeekMessage(WindowMessage& message);
    void PostMessage(const WindowMessage& message);
    void PostQuitMessage(int exitCode);

    void SetClientSize(int width, int height);
    // The first size for a frame of width by height: the largest whole
    // multiple of it that fits in three quarters of the desktop, or the frame
    // itself when even that does not fit.
    void SizeForFrame(int width, int height);
    // Places the window over the whole of its display. Full screen asks the
    // window manager for the same; without one, this alone covers the screen.
    void CoverDisplay();
    void SetIcon(const char* icoPath);

    // The window shows a frame of width by height scaled, which `repaint`
    // shows again whenever the window's size changes or it is uncovered: the
    // game presents only frames that changed. Mouse positions are then
    // reported in frame pixels; a pointer over a band reads as the nearest edge.
    void ShowFrame(int width, int height, std::function<void()> repaint);
    // No frame any more: the one who presented it is gone.
    void StopShowingFrame();

  private:
    explicit Window(SDL_Window* window) : window_(window) {}
    void Translate(const SDL_Event& event);
    // The frame pixel under a window position; the position stays as it is
    // while no frame is shown.
    void FramePoint(int& x, int& y) const;

    SDL_Window* window_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::function<void()> repaint_;
    std::deque<WindowMessage> pending_;
    bool destroyed_ = false;
};

// The desktop's size in pixels (0 by 0 when unknown).
void GetDesktopSize(int& width, int& height);
void ShowCursor(bool show);

}  // namespace os
