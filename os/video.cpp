#include "os/video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "os/window.h"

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

}  // namespace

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
    video->renderer_ = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (video->renderer_ == nullptr) {
        return nullptr;
    }
    // Only now: making the renderer may replace the window with a new one at
    // the old place. A plain X server has no window manager to carry out the
    // full-screen request, so the window first covers the display by itself.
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
    video->texture_ = SDL_CreateTexture(video->renderer_, SdlFormatOf(video->layout_),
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

void VideoOutput::Present(const void* pixels, int pitch) {
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
    framePresented_ = true;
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole window is cleared, so the bands beside the frame never keep
    // what an earlier size of the window showed there.
    SDL_RenderClear(renderer_);
    if (framePresented_) {
        int areaWidth = 0;
        int areaHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &areaWidth, &areaHeight);
        FrameArea shown = PlaceFrame(areaWidth, areaHeight, width_, height_);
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
