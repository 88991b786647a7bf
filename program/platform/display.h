// Displays: the drivers that own the back buffer a frame is drawn into and
// show it. Kind 0 is the empty display, 1 the memory display (shows nothing),
// 3 the screen display, which presents in the main window.
#pragma once

#include <cstdint>
#include <memory>

#include "program/platform/surface.h"

namespace os {
class Window;
class VideoOutput;
}  // namespace os

namespace velquin {

// Depth argument meaning "the display's current depth".
inline constexpr int kCurrentDepth = 666;
// Surface flags that ask for a back buffer.
inline constexpr int kBackBufferFlags = 69;

enum DisplayKind : int32_t {
    kEmptyDisplay = 0,
    kMemoryDisplay = 1,
    kDibDisplay = 2,
    kScreenDisplay = 3
};

class Display {
  public:
    Display(os::Window* window, int flags);
    virtual ~Display() = default;

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    virtual bool IsReady() const { return false; }
    virtual bool IsFullScreen() const { return false; }
    virtual const char* GetName() const { return "Empty"; }
    virtual bool SetMode(int width, int height, int depth, bool fullScreen);
    virtual Surface* GetBackBuffer(int ignored = 0);
    virtual void ReleaseSurfaces() {}
    virtual void SetDepth(int bits) { depth = bits; }
    virtual void Present(int ignored = 0);
    virtual Surface* CreateSurface(int width, int height, int depth, int flags);

    int32_t depth = 0;
    bool memorySurfaces;
    int32_t kind = kEmptyDisplay;
};

// A display whose back buffer is a plain memory surface; it shows nothing.
class RawDisplay : public Display {
  public:
    RawDisplay(os::Window* window, int flags);
    ~RawDisplay() override;

    bool IsReady() const override { return true; }
    const char* GetName() const override { return "Raw"; }
    bool SetMode(int width, int height, int depth, bool fullScreen) override;
    Surface* GetBackBuffer(int /*ignored*/ = 0) override { return backBuffer_; }
    void ReleaseSurfaces() override;
    Surface* CreateSurface(int width, int height, int depth, int flags) override;

  private:
    Surface* backBuffer_ = nullptr;
    os::Window* window_;
};

// The screen: a 16-bit back surface presented in the main window, windowed or
// full screen. Its back surface sets the program-wide 16-bit layout.
class DirectDrawDisplay : public Display {
  public:
    DirectDrawDisplay(os::Window* window, int flags);
    ~DirectDrawDisplay() override;

    bool IsReady() const override { return window_ != nullptr; }
    bool IsFullScreen() const override { return fullScreen_; }
    bool SetMode(int width, int height, int depth, bool fullScreen) override;
    Surface* GetBackBuffer(int /*ignored*/ = 0) override { return backSurface_; }
    void ReleaseSurfaces() override;
    void Present(int /*ignored*/ = 0) override;
    Surface* CreateSurface(int width, int height, int depth, int flags) override;

  private:
    bool fullScreen_ = false;
    os::Window* window_;
    std::unique_ptr<os::VideoOutput> video_;
    Surface* backSurface_ = nullptr;
};

// 0 empty, 1 memory, 3 screen; null for any other kind. Flags bit 0 asks for
// memory surfaces.
Display* CreateDisplay(int kind, os::Window* window, int flags);

}  // namespace velquin
