// The main window and its message queue, on SDL2.
//
// SDL's events are turned into the few window messages the game reacts to, in
// the order they happened; the game drains them with PeekMessage before each
// frame, as it drained the system's message queue.
#pragma once

#include <cstdint>
#include <deque>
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
    MouseMove,    // lParam: x in the low 16 bits, y in the high 16 bits (client pixels)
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

class Window {
  public:
    // A borderless window at (x, y) of width by height; null when it cannot be made.
    static std::unique_ptr<Window> Create(const char* title, int x, int y, int width, int height);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }

    // The next message, translated from SDL's queue or posted; false when none waits.
    bool PeekMessage(WindowMessage& message);
    void PostMessage(const WindowMessage& message);
    void PostQuitMessage(int exitCode);

    void SetClientSize(int width, int height);
    void SetIcon(const char* icoPath);

  private:
    explicit Window(SDL_Window* window) : window_(window) {}
    void Translate(const SDL_Event& event);

    SDL_Window* window_;
    std::deque<WindowMessage> pending_;
    bool destroyed_ = false;
};

// The desktop's size in pixels (0 by 0 when unknown).
void GetDesktopSize(int& width, int& height);
void ShowCursor(bool show);

}  // namespace os
