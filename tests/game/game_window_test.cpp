// Starts the real program in a window on a private X server, looks at what it
// shows (the intro screen with its picture), types Escape to leave the intro screen, and checks
// that it ends well.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/game/x_server.h"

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

// The real program on a private X server, with helpers to photograph its
// window and type into it.
class GameWindowTest : public ::testing::Test {
  protected:
    static constexpr int kPatienceMs = 20000;

    void SetUp() override {
        char pattern[] = "/tmp/velquin-window-XXXXXX";
        work_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Starts the game of `gameDirectory` and waits until its window shows the
    // intro picture; with `errorFile`, the debug log is on and goes there.
    void StartGame(const fs::path& gameDirectory = VELQUIN_GAME_DIR,
                   const std::string& errorFile = "") {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        std::vector<std::string> environment{"DISPLAY=" + server_.Display(),
                                             "VELQUIN_FRAME_DUMP=" + Dump().string(),
                                             "XDG_CONFIG_HOME=" + work_.string(),
                                             "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                             // The X libraries that SDL loads and unloads keep
                                             // memory that no stack can name; the program's own
                                             // leaks are checked by the in-process start-up tests.
                                             "ASAN_OPTIONS=detect_leaks=0"};
        if (!errorFile.empty()) {
            environment.emplace_back("VELQUIN_LOG=1");
        }
        game_ = std::make_unique<ChildProcess>((gameDirectory / "Velquin").string(), environment,
                                               std::vector<std::string>{},
                                               testing::ChildStreams{.out = "", .err = errorFile});
        std::string window = testing::RunWithDisplay(
            server_, "timeout 20 xdotool search --sync --name '^Velquin$' | head -n 1");
        ASSERT_FALSE(window.empty()) << "no window appeared";
        window.erase(window.find_last_not_of("\n") + 1);
        geometry_ = ParseGeometry(
            testing::RunWithDisplay(server_, "xdotool getwindowgeometry --shell " + window));
        ASSERT_TRUE(WaitForCentre(kSky)) << "the intro picture did not appear";
    }

    RgbPicture Screenshot() {
        fs::path shot = work_ / "screen.ppm";
        testing::RunWithDisplay(server_, "xwd -root -silent | convert xwd:- " + shot.string());
        RgbPicture screen;
        testing::ReadPpm(shot.string(), screen);
        return screen;
    }

    // Photographs the screen until the window's centre shows the colour.
    bool WaitForCentre(const int (&colour)[3]) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (std::chrono::steady_clock::now() < deadline) {
            RgbPicture screen = Screenshot();
            if (screen.width > CentreX() && screen.height > CentreY() &&
                NearColour(screen.At(CentreX(), CentreY()), colour)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Types a key with the pointer over the window.
    void Press(const std::string& key) {
        testing::RunWithDisplay(server_, "xdotool mousemove " + std::to_string(geometry_.x + 100) +
                                             " " + std::to_string(geometry_.y + 100) + " key " +
                                             key);
    }

    int CentreX() const { return geometry_.x + geometry_.width / 2; }
    int CentreY() const { return geometry_.y + geometry_.height / 2; }
    fs::path Dump() const { return work_ / "frame.bmp"; }

    fs::path work_;
    XServer server_{1024, 768};
    std::unique_ptr<ChildProcess> game_;
    Geometry geometry_;
};

TEST_F(GameWindowTest, EnterOnTheIntroStartsPlayOnTheSampleMap) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Enter is bound to ATTACK1, which starts play on the map "StartMap"
    // names; the sample map's grass then fills the middle of the view.
    Press("Return");
    EXPECT_TRUE(WaitForCentre(kGrass)) << "the sample map did not appear";

    // The play mode stays until the window is asked to close.
    game_->Terminate();
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

// The whole text of a file, empty when there is none.
std::string TextOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(GameWindowTest, ATruncatedMapWithTheLogOnWritesTheLineThatNamesIt) {
    const fs::path game = work_ / "game";
    fs::copy(VELQUIN_GAME_DIR, game, fs::copy_options::recursive);
    const fs::path map = game / "maps" / "town.map";
    fs::resize_file(map, fs::file_size(map) / 2);
    const fs::path errors = work_ / "errors.txt";
    ASSERT_NO_FATAL_FAILURE(StartGame(game, errors.string()));
    Press("Return");  // play starts on the map "StartMap" names
    const std::string expected = "town.map: damaged at byte ";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (TextOf(errors).find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(TextOf(errors).find(expected), std::string::npos) << TextOf(errors);

    game_->Terminate();
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

TEST_F(GameWindowTest, ShowsTheIntroScreenAndEndsWithExitCodeZeroOnEscape) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(geometry_.width, 512);
    EXPECT_EQ(geometry_.height, 384);
    RgbPicture screen = Screenshot();
    ASSERT_GT(screen.width, 0) << "no screenshot";
    EXPECT_TRUE(NearColour(screen.At(CentreX(), CentreY() - kRingAboveCentre), kRing));
    EXPECT_TRUE(NearColour(screen.At(CentreX(), CentreY() + kHillsBelowCentre), kHills));
    EXPECT_TRUE(NearColour(screen.At(geometry_.x + 18, CentreY()), kFrame));
    EXPECT_TRUE(NearColour(screen.At(CentreX(), geometry_.y + 18), kFrame));

    // Escape is bound to the ESCAPE action in the sample's bindings; the action
    // closes the intro screen, and with no mode left the program ends.
    Press("Escape");
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end on Escape";
    EXPECT_EQ(exitCode, 0);

    // The last presented frame is the intro screen at the configured size.
    SDL_Surface* frame = SDL_LoadBMP(Dump().c_str());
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
