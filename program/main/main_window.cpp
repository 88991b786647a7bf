/*
 * Runs the program from the first video call to the last. WinMain brings up video, makes the
 * window, starts the game and loops between messages and frames, then releases the game before the
 * window and the window before video. A missing window or a failed start still ends with exit code
 * 0.
 */
#include "program/main/main_window.h"

#include <cstdio>

#include "os/audio/mixer.h"
#include "os/video/window.h"
#include "program/main/startup.h"

namespace velquin {

namespace {

// Without a window there is nothing to play in: the program ends at once,
// with exit code 0 and this one line.
void ReportNoWindow() {
    std::fprintf(stderr, "Velquin: no display to open a window on (%s); ending.\n",
                 os::VideoFailure());
}

}  // namespace

std::unique_ptr<os::Window> CreateMainWindow() {
    int desktopWidth = 0;
    int desktopHeight = 0;
    os::GetDesktopSize(desktopWidth, desktopHeight);
    // With no usable desktop size, 1024 by 768 gives a 512 by 384 window at 128, 96.
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        desktopWidth = 1024;
        desktopHeight = 768;
    }
    std::unique_ptr<os::Window> window =
        os::Window::Create("Velquin", desktopWidth / 8, desktopHeight / 8, desktopWidth / 2,
                           desktopHeight / 2, os::Appearance::WithItsVideo);
    if (window != nullptr) {
        window->SetIcon("Res\\velquin.ico");
    }
    return window;
}

int RunMessageLoop(os::Window& window) {
    for (;;) {
        os::WindowMessage message;
        while (window.PeekMessage(message)) {
            // The quit message ends the loop at once, without another frame.
            if (message.kind == os::MessageKind::Quit) {
                return static_cast<int>(message.wParam);
            }
            MainWndProc(message);
        }
        RunFrame();
    }
}

int WinMain() {
    if (!os::InitVideo()) {
        ReportNoWindow();
        return 0;
    }
    int exitCode = 0;
    {
        // The block destroys the window before ShutdownVideo runs.
        std::unique_ptr<os::Window> window = CreateMainWindow();
        if (window == nullptr) {
            ReportNoWindow();
        } else {
            if (StartGame(window.get())) {
                exitCode = RunMessageLoop(*window);
            }
            // Also reached after a failed start; if a message or frame in the loop already ran it,
            // this call does nothing.
            Shutdown();
            os::InstallSharedMixer(nullptr);
            Platform().mainWindow = nullptr;
        }
    }
    os::ShutdownVideo();
    return exitCode;
}

}  // namespace velquin
