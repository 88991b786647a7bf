// The screen's renderer on a private X server, whose OpenGL is always one of
// Mesa's drivers that draw on the processor: SDL's software renderer takes its
// place unless the user names a renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "os/video/video.h"
#include "os/video/window.h"
#include "tests/game/x_server.h"

// The X libraries, D-Bus and Mesa that SDL loads into this process keep
// memory that no stack can name; the program's own leaks are checked by the
// in-process start-up tests. Read by AddressSanitizer only.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace velquin {
namespace {

struct RendererCase {
    const char* name;
    const char* namedDriver;  // SDL_RENDER_DRIVER, or null for none
    const char* expected;
};

class ScreenRenderer : public ::testing::TestWithParam<RendererCase> {};

TEST_P(ScreenRenderer, IsTheSoftwareRendererUnlessOneIsNamed) {
    testing::XServer server(640, 480);
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (GetParam().namedDriver != nullptr) {
        setenv("SDL_RENDER_DRIVER", GetParam().namedDriver, 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    ASSERT_TRUE(os::InitVideo()) << os::VideoFailure();
    std::string name;
    {
        std::unique_ptr<os::Window> window = os::Window::Create("Velquin", 0, 0, 64, 48);
        ASSERT_NE(window, nullptr) << os::VideoFailure();
        std::unique_ptr<os::VideoOutput> video = os::VideoOutput::Open(*window, 64, 48, false);
        ASSERT_NE(video, nullptr) << os::VideoFailure();
        SDL_RendererInfo info;
        SDL_Renderer* renderer = SDL_GetRenderer(window->Handle());
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        name = info.name;
    }
    os::ShutdownVideo();
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ScreenRenderer,
                         ::testing::Values(RendererCase{"NoneNamed", nullptr, "software"},
                                           RendererCase{"OpenGlNamed", "opengl", "opengl"},
                                           RendererCase{"SoftwareNamed", "software", "software"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin
