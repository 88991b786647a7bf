/*
 * Implements the displays that CreateDisplay chooses between. Where a display supports it, SetMode
 * drops the old surfaces and makes a back buffer, callers draw into what GetBackBuffer returns,
 * and Present shows it if the display can. Pictures take one path for every kind: a decoder makes
 * a surface, and ConvertPicture draws it into a new one from the virtual CreateSurface, so the
 * derived display decides the format. Surfaces from CreateSurface and the loaders belong to the
 * caller, while the back buffer stays with the display.
 */
#include "program/platform/display/display.h"

#include <memory>

#include "os/video/video.h"
#include "os/video/window.h"
#include "program/platform/display/dib_surface.h"
#include "program/platform/display/direct_draw_surface.h"
#include "program/platform/pictures/pcx_reader.h"
#include "program/platform/pictures/tiff_reader.h"
#include "program/platform/pixels/palette.h"

namespace velquin {
namespace {

// The depth the screen's surfaces have: the back surface is 16 bits.
constexpr int kScreenBits = 16;

// Uses the program-wide layout so that off-screen surfaces match the back surface that set it:
// Pixel16Format 1 gives the 5-5-5 mask, any other value 5-6-5.
ScreenSurfaceDescription ScreenFormat(int width, int height) {
    ScreenSurfaceDescription description;
    description.width = width;
    description.height = height;
    description.bitsPerPixel = kScreenBits;
    description.redMask = Pixel16Format == 1 ? kRedMask555 : kRedMask565;
    return description;
}

}  // namespace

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

void Display::ResizeWindowForClient(os::Window* window, int width, int height) {
    if (window != nullptr) {
        window->SetClientSize(width, height);
    }
}

// Owns the picture from the first line, so it is deleted on each way out, and turns a null one
// into a null result, which lets the loaders hand over theirs unchecked.
Surface* Display::ConvertPicture(Surface* picture) {
    std::unique_ptr<Surface> source(picture);
    if (source == nullptr || !source->valid) {
        return nullptr;
    }
    std::unique_ptr<Surface> converted(CreateSurface(source->width, source->height, depth, 0));
    if (converted == nullptr || !converted->valid) {
        return nullptr;
    }
    if (source->palette != nullptr && converted->bitsPerPixel == 8) {
        converted->SetPalette(source->palette);
    }
    source->Draw(converted.get(), 0, 0, false, 0);
    return converted.release();
}

Surface* Display::LoadPcx(std::string_view path) {
    return ConvertPicture(LoadPcxFile(path));
}

Surface* Display::CreateSurfaceFromPixels(const uint8_t* data, int width, int height, int planes,
                                          int bytesPerLine, size_t size) {
    return ConvertPicture(DecodePcx(data, width, height, planes, bytesPerLine, size));
}

Surface* Display::LoadTiff(std::string_view path) {
    return ConvertPicture(LoadTiffFile(path));
}

RawDisplay::RawDisplay(os::Window* window, int flags) : Display(window, flags), window_(window) {
    kind = kMemoryDisplay;
}

RawDisplay::~RawDisplay() {
    ReleaseSurfaces();
}

// Clearing the pointer keeps a second call, such as the destructor's after a failed SetMode, from
// deleting twice. Pointers fetched earlier from GetBackBuffer are dead afterwards.
void RawDisplay::ReleaseSurfaces() {
    delete backBuffer_;
    backBuffer_ = nullptr;
}

bool RawDisplay::SetMode(int width, int height, int bits, bool /*fullScreen*/) {
    if (!IsReady()) {
        return false;
    }
    ResizeWindowForClient(window_, width, height);
    ReleaseSurfaces();
    backBuffer_ = CreateSurface(width, height, bits, kBackBufferFlags);
    // The depth is read back from the surface because bits may be kCurrentDepth, which is no real
    // depth.
    if (backBuffer_ != nullptr) {
        depth = backBuffer_->bitsPerPixel;
    }
    return backBuffer_ != nullptr;
}

// The first request made while depth is 0 fixes the display's depth: asking for 8 then sets it to
// 8, and a later request for 16 is passed on as 16 but leaves depth at 8.
Surface* RawDisplay::CreateSurface(int width, int height, int bits, int /*flags*/) {
    if (bits == kCurrentDepth) {
        bits = depth;
    }
    if (depth == 0) {
        depth = bits;
    }
    return CreateMemorySurface(width, height, bits);
}

DibDisplay::DibDisplay(os::Window* window, int flags) : RawDisplay(window, flags) {
    kind = kDibDisplay;
    depth = os::DesktopBitsPerPixel();
}

Surface* DibDisplay::CreateSurface(int width, int height, int bits, int flags) {
    if (bits == kCurrentDepth) {
        bits = depth;
    }
    if (memorySurfaces && flags != kBackBufferFlags) {
        return CreateMemorySurface(width, height, bits);
    }
    return CreateDibSurface(width, height, bits);
}

DirectDrawDisplay::DirectDrawDisplay(os::Window* window, int flags)
    : Display(window, flags), screenDepth_(kScreenBits), window_(window) {
    kind = kScreenDisplay;
}

DirectDrawDisplay::~DirectDrawDisplay() {
    ReleaseSurfaces();
}

Surface* DirectDrawDisplay::GetBackBuffer(int) {
    return backSurface_.get();
}

void DirectDrawDisplay::ReleaseSurfaces() {
    backSurface_.reset();
    video_.reset();
}

bool DirectDrawDisplay::SetMode(int width, int height, int /*depth*/, bool fullScreen) {
    if (!IsReady()) {
        return false;
    }
    ReleaseSurfaces();
    fullScreen_ = fullScreen;
    if (!fullScreen) {
        ResizeWindowForClient(window_, width, height);
    }
    video_ = os::VideoOutput::Open(*window_, width, height, fullScreen);
    if (video_ == nullptr) {
        return false;
    }
    ScreenSurfaceDescription description = ScreenFormat(width, height);
    // ScreenFormat's mask may still be that of an earlier mode, so the opened video's layout
    // replaces it. Making the back surface then sets Pixel16Format, and later off-screen surfaces
    // follow it.
    description.redMask = video_->Layout() == os::Pixel16Layout::Rgb555 ? kRedMask555 : kRedMask565;
    backSurface_ = std::make_unique<DirectDrawSurface>(this, description);
    if (!backSurface_->valid) {
        ReleaseSurfaces();
        return false;
    }
    return true;
}

void DirectDrawDisplay::Present(int) {
    if (video_ == nullptr || backSurface_ == nullptr) {
        return;
    }
    const void* pixels = backSurface_->Lock(kLockRead);
    video_->Present(pixels, backSurface_->pitch);
    backSurface_->Unlock();
}

bool DirectDrawDisplay::SaveLastFrame(const char* path) const {
    return video_ != nullptr && video_->SaveLastFrame(path);
}

// Memory surfaces serve two cases: the display was asked for them, or the screen surface came out
// invalid. The requested depth is ignored, kCurrentDepth included, so both cases use 16 bits.
Surface* DirectDrawDisplay::CreateSurface(int width, int height, int /*depth*/, int /*flags*/) {
    std::unique_ptr<Surface> surface;
    if (!memorySurfaces) {
        surface = std::make_unique<DirectDrawSurface>(this, ScreenFormat(width, height));
        if (!surface->valid) {
            surface.reset();
        }
    }
    if (surface == nullptr) {
        surface.reset(CreateMemorySurface(width, height, screenDepth_));
    }
    if (surface != nullptr && backSurface_ != nullptr && backSurface_->palette != nullptr) {
        surface->SetPalette(backSurface_->palette);
    }
    return surface.release();
}

// The caller owns the result. A DIB display is made even without a window, but it is then not
// ready and its SetMode returns false.
Display* CreateDisplay(int kind, os::Window* window, int flags) {
    switch (kind) {
        case kEmptyDisplay:
            return new Display(window, flags);
        case kMemoryDisplay:
            return new RawDisplay(window, flags);
        case kDibDisplay:
            return new DibDisplay(window, flags);
        case kScreenDisplay:
            return window != nullptr ? new DirectDrawDisplay(window, flags) : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace velquin
