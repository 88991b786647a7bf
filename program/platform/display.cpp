/*
 * Implements three displays behind one interface: one that does nothing, one that draws into
 * memory, and one that shows a 16-bit memory surface through a window's video output. For the
 * latter two, SetMode replaces the back surface that callers then draw into. On the screen display
 * it also sets the program-wide 16-bit layout, and Present passes the finished pixels to the video
 * output.
 */
#include "program/platform/display.h"

#include "os/video.h"
#include "os/window.h"

namespace velquin {

Display::Display(os::Window* /*window*/, int flags) : memorySurfaces((flags & 1) != 0) {}

bool Display::SetMode(int, int, int, bool) {
    return false;
}

Surface* Display::GetBackBuffer(int) {
    return nullptr;
}

void Display::Present(int) {}

Surface* Display::CreateSurface(int, int, int, int) {
    return nullptr;
}

RawDisplay::RawDisplay(os::Window* window, int flags) : Display(window, flags), window_(window) {
    kind = kMemoryDisplay;
}

RawDisplay::~RawDisplay() {
    // The base destructor frees no surfaces, so each display with a back buffer does it here.
    ReleaseSurfaces();
}

void RawDisplay::ReleaseSurfaces() {
    delete backBuffer_;
    backBuffer_ = nullptr;
}

bool RawDisplay::SetMode(int width, int height, int bits, bool /*fullScreen*/) {
    ReleaseSurfaces();
    backBuffer_ = CreateSurface(width, height, bits, kBackBufferFlags);
    if (backBuffer_ != nullptr) {
        depth = backBuffer_->bitsPerPixel;
    }
    return backBuffer_ != nullptr;
}

Surface* RawDisplay::CreateSurface(int width, int height, int bits, int /*flags*/) {
    // The placeholder is resolved before the display adopts a depth. With depth still 0, a request
    // for 32 bits sets it to 32, and kCurrentDepth means 32 from then on.
    if (bits == kCurrentDepth) {
        bits = depth;
    }
    if (depth == 0) {
        depth = bits;
    }
    return CreateMemorySurface(width, height, bits);
}

DirectDrawDisplay::DirectDrawDisplay(os::Window* window, int flags)
    : Display(window, flags), window_(window) {
    kind = kScreenDisplay;
    depth = 16;
}

DirectDrawDisplay::~DirectDrawDisplay() {
    ReleaseSurfaces();
}

void DirectDrawDisplay::ReleaseSurfaces() {
    delete backSurface_;
    backSurface_ = nullptr;
    video_.reset();
}

// The screen is always 16 bits deep, whatever depth is asked for.
bool DirectDrawDisplay::SetMode(int width, int height, int /*depth*/, bool fullScreen) {
    if (!IsReady()) {
        return false;
    }
    // The old output is closed before a new one opens. A failure after this leaves the display
    // with no back surface.
    ReleaseSurfaces();
    fullScreen_ = fullScreen;
    video_ = os::VideoOutput::Open(*window_, width, height, fullScreen);
    if (video_ == nullptr) {
        return false;
    }
    // Set before the surface is made, because a 16-bit surface picks its layout from this global.
    Pixel16Format = static_cast<int32_t>(video_->Layout());
    backSurface_ = CreateMemorySurface(width, height, 16);
    return backSurface_ != nullptr;
}

void DirectDrawDisplay::Present(int) {
    if (video_ == nullptr || backSurface_ == nullptr) {
        return;
    }
    const void* pixels = backSurface_->Lock(1);
    video_->Present(pixels, backSurface_->pitch);
    backSurface_->Unlock();
}

Surface* DirectDrawDisplay::CreateSurface(int width, int height, int /*depth*/, int /*flags*/) {
    // The parameter is unnamed, so `depth` is the display's own field: 16 at first, and whatever
    // SetDepth last stored.
    return CreateMemorySurface(width, height, depth);
}

// The caller owns the display returned. The screen kind gives null without a window, as it could
// never become ready.
Display* CreateDisplay(int kind, os::Window* window, int flags) {
    switch (kind) {
        case kEmptyDisplay:
            return new Display(window, flags);
        case kMemoryDisplay:
            return new RawDisplay(window, flags);
        case kScreenDisplay:
            return window != nullptr ? new DirectDrawDisplay(window, flags) : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace velquin
