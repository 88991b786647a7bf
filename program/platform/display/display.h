// Displays: the drivers that own the back buffer a frame is drawn into and
// show it, and that make the surfaces suited to them, blank or loaded from
// pictures. Kind 0 is the empty display, 1 the memory display (shows nothing),
// 2 the DIB display (DIB-section surfaces; there is no GDI to show them, so it
// shows nothing either), 3 the screen display, which presents in the main window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "program/platform/surfaces/surface.h"

namespace os {
class Window;
class VideoOutput;
}  // namespace os

namespace velquin {

class DirectDrawSurface;

// Depth argument meaning "the display's current depth".
inline constexpr int kCurrentDepth = 666;
// Surface flags that ask for a back buffer.
inline constexpr int kBackBufferFlags = 69;
// Surface flags bit asking the screen for a surface in system memory.
inline constexpr int kSystemMemoryFlag = 2;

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

    // Pictures converted to the display's depth; null for a missing or
    // unreadable picture or when the display makes no surface.
    virtual Surface* LoadPcx(std::string_view path);
    // From PCX-coded data in memory, as sprite frames hold them.
    virtual Surface* CreateSurfaceFromPixels(const uint8_t* data, int width, int height, int planes,
                                             int bytesPerLine, size_t size);
    virtual Surface* LoadTiff(std::string_view path);
    virtual Surface* CreateSurface(int width, int height, int depth, int flags);

    // Resizes the window, without moving it, so that its client area is width
    // by height; the window manager's frame, if any, comes around it. Nothing
    // without a window.
    static void ResizeWindowForClient(os::Window* window, int width, int height);

    int32_t depth = 0;
    bool memorySurfaces;
    int32_t kind = kEmptyDisplay;

  private:
    // A surface of the display's depth holding the picture, which is deleted.
    Surface* ConvertPicture(Surface* picture);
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

  protected:
    os::Window* Window() const { return window_; }

  private:
    Surface* backBuffer_ = nullptr;
    os::Window* window_;
};

// A memory display whose surfaces carry bitmap headers, starting at the
// desktop's depth. Ready when it has a window.
class DibDisplay : public RawDisplay {
  public:
    DibDisplay(os::Window* window, int flags);

    bool IsReady() const override { return Window() != nullptr; }
    const char* GetName() const override { return "DIB"; }
    // Memory surfaces when asked for them, except for the back buffer.
    Surface* CreateSurface(int width, int height, int depth, int flags) override;
};

// The screen: a 16-bit back surface presented in the main window, windowed or
// full screen in the desktop's mode. Its back surface sets the program-wide
// 16-bit layout.
class DirectDrawDisplay : public Display {
  public:
    DirectDrawDisplay(os::Window* window, int flags);
    ~DirectDrawDisplay() override;

    bool IsReady() const override { return window_ != nullptr; }
    bool IsFullScreen() const override { return fullScreen_; }
    // The depth asked for is not used: the screen is 16 bits deep.
    bool SetMode(int width, int height, int depth, bool fullScreen) override;
    Surface* GetBackBuffer(int /*ignored*/ = 0) override;
    void ReleaseSurfaces() override;
    void Present(int /*ignored*/ = 0) override;
    // Off-screen surfaces in the screen's format, or memory surfaces of the
    // screen depth when the display was asked for memory surfaces.
    Surface* CreateSurface(int width, int height, int depth, int flags) override;

    int32_t ScreenDepth() const { return screenDepth_; }
    // The last presented frame as a picture file; false when there is none.
    bool SaveLastFrame(const char* path) const;

  private:
    bool fullScreen_ = false;
    int32_t screenDepth_;
    os::Window* window_;
    std::unique_ptr<os::VideoOutput> video_;
    std::unique_ptr<DirectDrawSurface> backSurface_;
};

// 0 empty, 1 memory, 2 DIB, 3 screen; null for any other kind, and for the
// screen without a window. Flags bit 0 asks for memory surfaces.
Display* CreateDisplay(int kind, os::Window* window, int flags);

}  // namespace velquin
