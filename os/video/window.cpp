#include "os/video/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "os/files/icon_file.h"
#include "os/input/key_map.h"
#include "os/input/keyboard.h"

namespace os {
namespace {

// Virtual keys of the game's button numbers: 1 left, 2 right, 3 middle.
constexpr uint32_t kVirtualKeyForButton[] = {0, 0x01, 0x02, 0x04};

// Keys whose press also types a control character.
uint32_t ControlCharacterOf(uint32_t virtualKey) {
    switch (virtualKey) {
        case 0x08:
        case 0x09:
        case 0x0D:
        case 0x1B:
            return virtualKey;
        default:
            return 0;
    }
}

// The game's button numbers: 1 left, 2 right, 3 middle.
uint32_t GameButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

// A keypad key's number follows Num Lock, which may change while the key is
// held: its release lets go of both of its numbers, so neither sticks down.
void RecordKeyRelease(SDL_Keycode key) {
    RecordKeyEvent(VirtualKeyFromSdl(key, true), false);
    RecordKeyEvent(VirtualKeyFromSdl(key, false), false);
}

// Code points of a UTF-8 text; bytes that do not decode are skipped.
template <typename Sink>
void ForEachCodePoint(const char* text, Sink sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        uint32_t code = *p;
        int extra = code < 0x80 ? 0 : (code & 0xE0) == 0xC0 ? 1 : (code & 0xF0) == 0xE0 ? 2 : 3;
        code &= extra == 0 ? 0x7F : (0x3F >> extra);
        ++p;
        bool complete = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
        }
        if (complete) {
            sink(code);
        }
    }
}

// SDL's drivers that show nothing. SDL falls back to them when no display
// answers, and the game would then run on unseen, with no way to end it.
bool ShowsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// libwayland finds the display through XDG_RUNTIME_DIR unless WAYLAND_DISPLAY
// is a full path; without either it cannot connect and only complains on
// standard error.
bool WaylandReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (runtime != nullptr && runtime[0] != '\0') || (display != nullptr && display[0] == '/');
}

// The drivers that can reach a real display here, in SDL's order, as SDL's
// comma list.
std::string DisplayDrivers() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (ShowsNothing(driver) || (std::strcmp(driver, "wayland") == 0 && !WaylandReachable())) {
            continue;
        }
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    return drivers;
}

// The frame pixel, along one side, under a window position: positions before
// or past the shown frame read as its first or last pixel.
int ToFramePixel(int position, int shownStart, int shownLength, int frameLength) {
    int inside = std::clamp(position - shownStart, 0, shownLength - 1);
    return static_cast<int>(static_cast<int64_t>(inside) * frameLength / shownLength);
}

}  // namespace

bool InitVideo() {
    // A driver named by the caller (headless runs name "dummy") is taken as
    // named; otherwise only a real display will do.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named == nullptr || named[0] == '\0') {
        std::string drivers = DisplayDrivers();
        if (drivers.empty()) {
            SDL_SetError("no video driver that shows a window");
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) == 0;
}

const char* VideoFailure() {
    return SDL_GetError();
}

void ShutdownVideo() {
    SDL_Quit();
}

FrameArea PlaceFrame(int areaWidth, int areaHeight, int frameWidth, int frameHeight) {
    if (areaWidth <= 0 || areaHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        return {};
    }
    FrameArea shown;
    // Whichever side of the area is relatively shorter sets the scale.
    if (static_cast<int64_t>(areaWidth) * frameHeight <=
        static_cast<int64_t>(areaHeight) * frameWidth) {
        shown.width = areaWidth;
        shown.height = static_cast<int>(static_cast<int64_t>(frameHeight) * areaWidth / frameWidth);
    } else {
        shown.height = areaHeight;
        shown.width = static_cast<int>(static_cast<int64_t>(frameWidth) * areaHeight / frameHeight);
    }
    shown.x = (areaWidth - shown.width) / 2;
    shown.y = (areaHeight - shown.height) / 2;
    return shown;
}

std::unique_ptr<Window> Window::Create(const char* title, int x, int y, int width, int height,
                                       Appearance appearance) {
    uint32_t flags = SDL_WINDOW_RESIZABLE;
    if (appearance == Appearance::WithItsVideo) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (window == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    SDL_DestroyWindow(window_);
}

bool Window::PeekMessage(WindowMessage& message) {
    SDL_Event event;
    while (pending_.empty() && SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
    if (pending_.empty()) {
        return false;
    }
    message = pending_.front();
    pending_.pop_front();
    return true;
}

void Window::PostMessage(const WindowMessage& message) {
    pending_.push_back(message);
}

void Window::PostQuitMessage(int exitCode) {
    PostMessage({MessageKind::Quit, static_cast<uint32_t>(exitCode), 0});
}

void Window::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (!destroyed_) {
                destroyed_ = true;
                PostMessage({MessageKind::Destroy});
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE && !destroyed_) {
                destroyed_ = true;
                PostMessage({MessageKind::Destroy});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                PostMessage({MessageKind::ActivateApp, 1});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                PostMessage({MessageKind::ActivateApp, 0});
            } else if ((event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        event.window.event == SDL_WINDOWEVENT_EXPOSED) &&
                       repaint_) {
                repaint_();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
            uint32_t virtualKey = VirtualKeyFromSdl(event.key.keysym.sym, numLock);
            if (virtualKey == 0) {
                break;
            }
            if (down) {
                RecordKeyEvent(virtualKey, true);
            } else {
                RecordKeyRelease(event.key.keysym.sym);
            }
            PostMessage({down ? MessageKind::KeyDown : MessageKind::KeyUp, virtualKey});
            if (down && ControlCharacterOf(virtualKey) != 0) {
                PostMessage({MessageKind::Char, ControlCharacterOf(virtualKey)});
            }
            break;
        }
        case SDL_TEXTINPUT:
            ForEachCodePoint(event.text.text, [this](uint32_t code) {
                if (code >= 0x20 && code < 0x100) {
                    PostMessage({MessageKind::Char, code});
                }
            });
            break;
        case SDL_MOUSEMOTION: {
            int x = event.motion.x;
            int y = event.motion.y;
            FramePoint(x, y);
            PostMessage({MessageKind::MouseMove, 0,
                         static_cast<int32_t>((x & 0xFFFF) | (static_cast<uint32_t>(y) << 16))});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint32_t button = GameButtonOf(event.button.button);
            if (button == 0) {
                break;
            }
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            RecordKeyEvent(kVirtualKeyForButton[button], down);
            PostMessage({MessageKind::MouseButton, button, down ? 1 : 0});
            break;
        }
        default:
            break;
    }
}

void Window::SetClientSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::SizeForFrame(int width, int height) {
    SDL_DisplayMode desktop;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (width <= 0 || height <= 0 || display < 0 ||
        SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        return;
    }
    int scale = std::max(1, std::min(desktop.w * 3 / 4 / width, desktop.h * 3 / 4 / height));
    SetClientSize(width * scale, height * scale);
}

void Window::CoverDisplay() {
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
}

void Window::ShowFrame(int width, int height, std::function<void()> repaint) {
    frameWidth_ = width;
    frameHeight_ = height;
    repaint_ = std::move(repaint);
}

void Window::StopShowingFrame() {
    ShowFrame(0, 0, nullptr);
}

void Window::FramePoint(int& x, int& y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    FrameArea shown = PlaceFrame(width, height, frameWidth_, frameHeight_);
    if (shown.width <= 0 || shown.height <= 0) {
        return;
    }
    x = ToFramePixel(x, shown.x, shown.width, frameWidth_);
    y = ToFramePixel(y, shown.y, shown.height, frameHeight_);
}

void Window::SetIcon(const char* icoPath) {
    SDL_Surface* icon = LoadIconFile(icoPath);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = 0;
        height = 0;
    }
}

void ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace os
