// Starts the real program in a window on a private X server, looks at what it
// shows (the intro screen with its picture), types Escape to leave the intro screen, and checks
// that it ends well.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "x_server.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::RgbPicture;
using testing::XServer;

// The intro screen's frame colour, three colours of the intro picture drawn
// at its centre (sample/art/intro.png: the sky inside the ring, the ring, the
// hills), and how far 16-bit pixels may drift from them once widened back to
// 24 bits.
constexpr int kFrame[3] = {200, 176, 96};
constexpr int kSky[3] = {28, 44, 96};
constexpr int kRing[3] = {214, 176, 72};
constexpr int kHills[3] = {40, 96, 56};
// The grass tile of the sample map's art (sample/art/town/grass.png).
constexpr int kGrass[3] = {64, 136, 56};
constexpr int kRingAboveCentre = 34;
constexpr int kHillsBelowCentre = 40;
constexpr int kTolerance = 8;

::testing::AssertionResult NearColour(const unsigned char* pixel, const int (&expected)[3]) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - expected[i]) > kTolerance) {
            return ::testing::AssertionFailure()
                   << "pixel " << int{pixel[0]} << "," << int{pixel[1]} << "," << int{pixel[2]}
                   << " is not near " << expected[0] << "," << expected[1] << "," << expected[2];
        }
    }
    return ::testing::AssertionSuccess();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// xdotool's shell form: "WINDOW=..\nX=..\nY=..\nWIDTH=..\nHEIGHT=..".
Geometry ParseGeometry(const std::string& text) {
    Geometry g;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        int value = std::atoi(line.c_str() + eq + 1);
        std::string key = line.substr(0, eq);
        if (key == "X")
            g.x = value;
        if (key == "Y")
            g.y = value;
        if (key == "WIDTH")
            g.width = value;
        if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-window-XXXXXX";
        work_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(work_); }
    fs::path work_;
};

TEST_F(GameWindowTest, EnterOnTheIntroStartsPlayOnTheSampleMap) {
    XServer server(1024, 768);
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    ChildProcess game(
        std::string(VELQUIN_GAME_DIR) + "/Velquin",
        {"DISPLAY=" + server.Display(), "XDG_CONFIG_HOME=" + work_.string(),
         "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "ASAN_OPTIONS=detect_leaks=0"});
    std::string window = testing::RunWithDisplay(
        server, "timeout 20 xdotool search --sync --name '^Velquin$' | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window appeared";
    window.erase(window.find_last_not_of("\n") + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Geometry g = ParseGeometry(
        testing::RunWithDisplay(server, "xdotool getwindowgeometry --shell " + window));

    // Enter is bound to ATTACK1, which starts play on the map "StartMap" names.
    testing::RunWithDisplay(server, "xdotool mousemove " + std::to_string(g.x + 100) + " " +
                                        std::to_string(g.y + 100) + " key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    fs::path shot = work_ / "map.ppm";
    testing::RunWithDisplay(server, "xwd -root -silent | convert xwd:- " + shot.string());
    RgbPicture screen;
    ASSERT_TRUE(testing::ReadPpm(shot.string(), screen)) << "no screenshot";
    // The sample map's grass fills the middle of the view.
    EXPECT_TRUE(NearColour(screen.At(g.x + g.width / 2, g.y + g.height / 2), kGrass));

    // The play mode stays until the window is asked to close.
    game.Terminate();
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(10000, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

TEST_F(GameWindowTest, ShowsTheIntroScreenAndEndsWithExitCodeZeroOnEscape) {
    XServer server(1024, 768);
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    fs::path dump = work_ / "frame.bmp";
    ChildProcess game(
        std::string(VELQUIN_GAME_DIR) + "/Velquin",
        {"DISPLAY=" + server.Display(), "VELQUIN_FRAME_DUMP=" + dump.string(),
         "XDG_CONFIG_HOME=" + work_.string(), "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
         // The X libraries that SDL loads and unloads keep memory
         // that no stack can name; the program's own leaks are
         // checked by the in-process start-up tests.
         "ASAN_OPTIONS=detect_leaks=0"});

    int status = 0;
    std::string window = testing::RunWithDisplay(
        server, "timeout 20 xdotool search --sync --name '^Velquin$' | head -n 1", &status);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    window.erase(window.find_last_not_of("\n") + 1);

    // Give it time to present frames, then photograph the whole screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Geometry g = ParseGeometry(
        testing::RunWithDisplay(server, "xdotool getwindowgeometry --shell " + window));
    EXPECT_EQ(g.width, 512);
    EXPECT_EQ(g.height, 384);
    fs::path shot = work_ / "screen.ppm";
    testing::RunWithDisplay(server, "xwd -root -silent | convert xwd:- " + shot.string(), &status);
    RgbPicture screen;
    ASSERT_TRUE(testing::ReadPpm(shot.string(), screen)) << "no screenshot";
    int centreX = g.x + g.width / 2;
    int centreY = g.y + g.height / 2;
    EXPECT_TRUE(NearColour(screen.At(centreX, centreY), kSky));
    EXPECT_TRUE(NearColour(screen.At(centreX, centreY - kRingAboveCentre), kRing));
    EXPECT_TRUE(NearColour(screen.At(centreX, centreY + kHillsBelowCentre), kHills));
    EXPECT_TRUE(NearColour(screen.At(g.x + 18, centreY), kFrame));
    EXPECT_TRUE(NearColour(screen.At(centreX, g.y + 18), kFrame));

    // Escape is bound to the ESCAPE action in the sample's bindings; the action
    // closes the intro screen, and with no mode left the program ends.
    testing::RunWithDisplay(server, "xdotool mousemove " + std::to_string(g.x + 100) + " " +
                                        std::to_string(g.y + 100) + " key Escape");
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(10000, exitCode)) << "the program did not end on Escape";
    EXPECT_EQ(exitCode, 0);

    // The last presented frame is the intro screen at the configured size.
    SDL_Surface* frame = SDL_LoadBMP(dump.c_str());
    ASSERT_NE(frame, nullptr) << "no frame dump";
    EXPECT_EQ(frame->w, 512);
    EXPECT_EQ(frame->h, 384);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_NE(rgb, nullptr);
    auto* pixels = static_cast<unsigned char*>(rgb->pixels);
    EXPECT_TRUE(NearColour(pixels + 192 * rgb->pitch + 256 * 3, kSky));
    EXPECT_TRUE(NearColour(pixels + (192 - kRingAboveCentre) * rgb->pitch + 256 * 3, kRing));
    EXPECT_TRUE(NearColour(pixels + 192 * rgb->pitch + 18 * 3, kFrame));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(frame);
}

}  // namespace
}  // namespace velquin
