#include "os/video/video.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "os/video/pixel_widening.h"
#include "os/video/window.h"

namespace os {
namespace {

// The largest picture the screen takes on a side.
constexpr int kMaxSide = 8192;

Pixel16Layout RequestedLayout() {
    const char* format = std::getenv("VELQUIN_PIXEL_FORMAT");
    return format != nullptr && std::strcmp(format, "555") == 0 ? Pixel16Layout::Rgb555
                                                                : Pixel16Layout::Rgb565;
}

uint32_t SdlFormatOf(Pixel16Layout layout) {
    return layout == Pixel16Layout::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
}

constexpr uint32_t kGlVendor = 0x1F00;
constexpr uint32_t kGlRenderer = 0x1F01;
constexpr int kDefaultRefreshHz = 60;

// The renderer's report, with the OpenGL driver's strings read from the
// context that SDL's OpenGL renderers leave current.
RendererReport ReportOf(SDL_Renderer* renderer) {
    RendererReport report;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return report;
    }
    report.name = info.name;
    report.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const unsigned char* (*)(uint32_t);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr) {
            report.glRenderer = reinterpret_cast<const char*>(getString(kGlRenderer));
            report.glVendor = reinterpret_cast<const char*>(getString(kGlVendor));
        }
    }
    return report;
}

// OpenGL on a driver that draws on the processor spends most of a core
// showing a small frame (the driver emulates the graphics card, texture
// sampling and all); SDL's software renderer shows it for a fraction of that.
// A renderer the user names (SDL_RENDER_DRIVER) is taken as named. Either way
// the renderer is asked to wait for the vertical blank where there is one.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer == nullptr || (named != nullptr && named[0] != '\0') ||
        !PrefersSoftwareRenderer(ReportOf(renderer))) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The time between two refreshes of the window's display.
uint64_t RefreshIntervalNs(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    int hz = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                 ? mode.refresh_rate
                 : kDefaultRefreshHz;
    return 1000000000ULL / static_cast<uint64_t>(hz);
}

uint64_t NowNs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool Mentions(const char* text, const char* word) {
    return text != nullptr && std::strstr(text, word) != nullptr;
}

}  // namespace

bool PrefersSoftwareRenderer(const RendererReport& report) {
    if (report.software) {
        return false;
    }
    for (const char* driver : {"llvmpipe", "softpipe", "swrast"}) {
        if (Mentions(report.glRenderer, driver) || Mentions(report.glVendor, driver)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<VideoOutput> VideoOutput::Open(Window& window, int width, int height,
                                               bool fullScreen) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    SDL_Window* sdlWindow = window.Handle();
    std::unique_ptr<VideoOutput> video(new VideoOutput());
    video->window_ = &window;
    video->layout_ = RequestedLayout();
    video->width_ = width;
    video->height_ = height;
    // SDL's software renderer draws straight into the window rather than
    // through an OpenGL texture of the window's picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video->renderer_ = CreateRenderer(sdlWindow);
    if (video->renderer_ == nullptr) {
        return nullptr;
    }
    // Only now: making the renderer may replace the window with a new one at
    // the old place. A window waiting for its video appears here, once. A
    // plain X server has no window manager to carry out the full-screen
    // request, so the window first covers the display by itself.
    SDL_ShowWindow(sdlWindow);
    if (fullScreen) {
        window.CoverDisplay();
    }
    SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(video->renderer_, &info) == 0 &&
        ((info.max_texture_width > 0 && width > info.max_texture_width) ||
         (info.max_texture_height > 0 && height > info.max_texture_height))) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A graphics card widens the 16-bit texture as it draws. The software
    // renderer would widen it pixel by pixel through SDL's general
    // conversion at every copy to the window; a texture in the window's own
    // 32-bit format, widened once per frame here, costs a fraction of that.
    // The software renderer has no vertical blank to wait for either.
    uint32_t textureFormat = SdlFormatOf(video->layout_);
    if (IsSoftwareRenderer(video->renderer_)) {
        video->refreshNs_ = RefreshIntervalNs(sdlWindow);
        if (SDL_GetWindowPixelFormat(sdlWindow) == SDL_PIXELFORMAT_RGB888) {
            textureFormat = SDL_PIXELFORMAT_RGB888;
            video->widens_ = true;
        }
    }
    video->texture_ = SDL_CreateTexture(video->renderer_, textureFormat,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    if (video->texture_ == nullptr) {
        return nullptr;
    }
    if (const char* dump = std::getenv("VELQUIN_FRAME_DUMP")) {
        video->dumpPath_ = dump;
    }
    window.ShowFrame(width, height, [shown = video.get()] { shown->Repaint(); });
    return video;
}

VideoOutput::~VideoOutput() {
    if (texture_ != nullptr) {  // opened: the window shows its frame
        window_->StopShowingFrame();
    }
    if (!dumpPath_.empty()) {
        SaveLastFrame(dumpPath_);
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    // The window keeps its renderer's picture surface until the renderer goes.
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
}

void VideoOutput::Upload(const void* pixels, int pitch) {
    void* texels = nullptr;
    int texturePitch = 0;
    if (!widens_ || SDL_LockTexture(texture_, nullptr, &texels, &texturePitch) != 0) {
        SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
        return;
    }
    auto widen = layout_ == Pixel16Layout::Rgb555 ? WidenRgb555 : WidenRgb565;
    for (int y = 0; y < height_; ++y) {
        widen(reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(y) * pitch),
              reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) +
                                          static_cast<ptrdiff_t>(y) * texturePitch),
              width_);
    }
    SDL_UnlockTexture(texture_);
}

void VideoOutput::WaitForRefresh() {
    if (refreshNs_ == 0) {
        return;
    }
    uint64_t now = NowNs();
    if (now < nextPresentNs_) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nextPresentNs_ - now));
        now = nextPresentNs_;
    }
    nextPresentNs_ = now + refreshNs_;
}

void VideoOutput::Present(const void* pixels, int pitch) {
    Upload(pixels, pitch);
    framePresented_ = true;
    WaitForRefresh();
    Repaint();
    if (!dumpPath_.empty()) {
        lastFrame_.resize(static_cast<size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            std::memcpy(&lastFrame_[static_cast<size_t>(y) * width_],
                        static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<size_t>(width_) * 2);
        }
    }
}

void VideoOutput::Repaint() {
    int areaWidth = 0;
    int areaHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &areaWidth, &areaHeight);
    FrameArea shown = PlaceFrame(areaWidth, areaHeight, width_, height_);
    // The whole window is cleared unless the frame covers it, so the bands
    // beside the frame never keep what an earlier size of the window showed
    // there.
    if (!framePresented_ || shown.width != areaWidth || shown.height != areaHeight) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (framePresented_) {
        SDL_Rect target{shown.x, shown.y, shown.width, shown.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

int DesktopBitsPerPixel() {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

bool VideoOutput::SaveLastFrame(const std::string& path) const {
    if (lastFrame_.empty()) {
        return false;
    }
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(lastFrame_.data()), width_,
                                           height_, 16, width_ * 2, SdlFormatOf(layout_));
    if (frame == nullptr) {
        return false;
    }
    bool saved = SDL_SaveBMP(frame, path.c_str()) == 0;
    SDL_FreeSurface(frame);
    return saved;
}

}  // namespace os
