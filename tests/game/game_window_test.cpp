// Starts the real program in a window on a private X server, looks at what it
// shows (the intro screen with its picture), types Escape to leave the intro screen, and checks
// that it ends well. With a window manager the window is a desktop window that
// scales the frame into whatever size it is given; full screen covers the
// screen with or without one.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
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
// The intro screen's background, inside its corners, and the bands beside a
// scaled frame.
constexpr int kBackground[3] = {16, 48, 65};
constexpr int kBlack[3] = {0, 0, 0};
constexpr int kRingAboveCentre = 34;
constexpr int kHillsBelowCentre = 40;
constexpr int kTolerance = 8;
// The configured frame of the sample game.
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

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

// The drawing area of a window on the screen, from xwininfo's lines
// "Absolute upper-left X:  ..", ".. Y:  ..", "Width: .." and "Height: ..";
// a window manager's frame around it is not counted.
Geometry ParseGeometry(const std::string& text) {
    Geometry g;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        int value = std::atoi(line.c_str() + colon + 1);
        std::string key = line.substr(0, colon);
        key.erase(0, key.find_first_not_of(' '));
        if (key == "Absolute upper-left X")
            g.x = value;
        if (key == "Absolute upper-left Y")
            g.y = value;
        if (key == "Width")
            g.width = value;
        if (key == "Height")
            g.height = value;
    }
    return g;
}

// The screen pixel that shows frame pixel (x, y) of a frame shown at `shown`
// (relative to the window) in a window at `client`.
const unsigned char* FramePixel(const RgbPicture& screen, const Geometry& client,
                                const Geometry& shown, int x, int y) {
    return screen.At(client.x + shown.x + (2 * x + 1) * shown.width / (2 * kFrameWidth),
                     client.y + shown.y + (2 * y + 1) * shown.height / (2 * kFrameHeight));
}

// Whether the screen shows the whole intro screen scaled into `shown` of the
// window at `client`, with black bands in the rest of the window.
::testing::AssertionResult ShowsIntroFrame(const RgbPicture& screen, const Geometry& client,
                                           const Geometry& shown) {
    if (client.x < 0 || client.y < 0 || client.x + client.width > screen.width ||
        client.y + client.height > screen.height) {
        return ::testing::AssertionFailure() << "the window is not wholly on the screen";
    }
    struct Spot {
        const char* name;
        int x, y;
        const int (&colour)[3];
    };
    const int centreX = kFrameWidth / 2;
    const int centreY = kFrameHeight / 2;
    const Spot frameSpots[] = {
        {"sky", centreX, centreY, kSky},
        {"ring", centreX, centreY - kRingAboveCentre, kRing},
        {"hills", centreX, centreY + kHillsBelowCentre, kHills},
        {"left line", 18, centreY, kFrame},
        {"right line", kFrameWidth - 19, centreY, kFrame},
        {"top line", centreX, 18, kFrame},
        {"bottom line", centreX, kFrameHeight - 19, kFrame},
        {"top left corner", 4, 4, kBackground},
        {"bottom right corner", kFrameWidth - 5, kFrameHeight - 5, kBackground},
    };
    for (const Spot& spot : frameSpots) {
        ::testing::AssertionResult near =
            NearColour(FramePixel(screen, client, shown, spot.x, spot.y), spot.colour);
        if (!near) {
            return near << " at the frame's " << spot.name;
        }
    }
    // The bands, half way across each.
    const int middleX = client.x + shown.x + shown.width / 2;
    const int middleY = client.y + shown.y + shown.height / 2;
    const int right = shown.x + shown.width;
    const int bottom = shown.y + shown.height;
    std::vector<std::pair<int, int>> bands;
    if (shown.x > 0) {
        bands.emplace_back(client.x + shown.x / 2, middleY);
        bands.emplace_back(client.x + right + (client.width - right) / 2, middleY);
    }
    if (shown.y > 0) {
        bands.emplace_back(middleX, client.y + shown.y / 2);
        bands.emplace_back(middleX, client.y + bottom + (client.height - bottom) / 2);
    }
    for (const auto& [x, y] : bands) {
        ::testing::AssertionResult near = NearColour(screen.At(x, y), kBlack);
        if (!near) {
            return near << " in the band at " << x << "," << y;
        }
    }
    return ::testing::AssertionSuccess();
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
    void TearDown() override {
        game_.reset();
        windowManager_.reset();
        server_.reset();
        fs::remove_all(work_);
    }

    // The private X server at its size, 1024 by 768 unless a test asks for
    // another before the game starts.
    XServer& Server(int width = 1024, int height = 768) {
        if (server_ == nullptr) {
            server_ = std::make_unique<XServer>(width, height);
        }
        return *server_;
    }
    void StartWindowManager() {
        ASSERT_TRUE(Server().Running()) << "Xvfb did not start";
        windowManager_ = std::make_unique<testing::WindowManager>(Server(), work_.string());
        ASSERT_TRUE(windowManager_->Running())
            << "openbox did not take the screen (scripts/install-deps installs it)";
    }

    // A copy of the sample game whose configuration asks for full screen.
    fs::path FullScreenGame() {
        const fs::path game = work_ / "game";
        fs::copy(VELQUIN_GAME_DIR, game, fs::copy_options::recursive);
        std::ofstream(game / "config" / "config.cfg") << "fullscreen = 1\nscreenx = " << kFrameWidth
                                                      << "\nscreeny = " << kFrameHeight << "\n";
        return game;
    }

    // Starts the game of `gameDirectory` and waits until its window shows the
    // intro picture; with `errorFile`, the debug log is on and goes there.
    void StartGame(const fs::path& gameDirectory = VELQUIN_GAME_DIR,
                   const std::string& errorFile = "") {
        ASSERT_TRUE(Server().Running()) << "Xvfb did not start";
        std::vector<std::string> environment{
            "DISPLAY=" + Server().Display(), "VELQUIN_FRAME_DUMP=" + Dump().string(),
            "XDG_CONFIG_HOME=" + work_.string(), "SDL_AUDIODRIVER=dummy",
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
        window_ = testing::RunWithDisplay(
            Server(), "timeout 20 xdotool search --sync --name '^Velquin$' | head -n 1");
        ASSERT_FALSE(window_.empty()) << "no window appeared";
        window_.erase(window_.find_last_not_of("\n") + 1);
        ASSERT_TRUE(WaitForCentre(kSky)) << "the intro picture did not appear";
    }

    std::string X(const std::string& command) { return testing::RunWithDisplay(Server(), command); }

    // The window's drawing area now; the start-up and the window manager may
    // still be moving it.
    Geometry ClientGeometry() { return ParseGeometry(X("xwininfo -id " + window_)); }

    RgbPicture Screenshot() {
        fs::path shot = work_ / "screen.ppm";
        X("xwd -root -silent | convert xwd:- " + shot.string());
        RgbPicture screen;
        testing::ReadPpm(shot.string(), screen);
        return screen;
    }

    // Photographs the screen until `shows` accepts it with the window's
    // geometry of the moment; answers its last verdict.
    template <typename Check>
    ::testing::AssertionResult WaitForScreen(Check shows) {
        ::testing::AssertionResult verdict = ::testing::AssertionFailure() << "no screenshot";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (std::chrono::steady_clock::now() < deadline) {
            geometry_ = ClientGeometry();
            RgbPicture screen = Screenshot();
            if (screen.width > 0) {
                verdict = shows(screen, geometry_);
                if (verdict) {
                    return verdict;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return verdict;
    }

    // Photographs the screen until the window's centre shows the colour.
    bool WaitForCentre(const int (&colour)[3]) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            int x = window.x + window.width / 2;
            int y = window.y + window.height / 2;
            if (window.width <= 0 || x >= screen.width || y >= screen.height) {
                return ::testing::AssertionFailure() << "no window on the screen";
            }
            return NearColour(screen.At(x, y), colour);
        });
    }

    // Waits until the screen shows the intro frame at `shown` in a window of
    // width by height.
    ::testing::AssertionResult WaitForIntroFrame(int width, int height, const Geometry& shown) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            if (window.width != width || window.height != height) {
                return ::testing::AssertionFailure()
                       << "the window is " << window.width << " by " << window.height;
            }
            return ShowsIntroFrame(screen, window, shown);
        });
    }

    // Types a key with the pointer over the window.
    void Press(const std::string& key) {
        X("xdotool mousemove " + std::to_string(geometry_.x + 100) + " " +
          std::to_string(geometry_.y + 100) + " key " + key);
    }

    int CentreX() const { return geometry_.x + geometry_.width / 2; }
    int CentreY() const { return geometry_.y + geometry_.height / 2; }
    fs::path Dump() const { return work_ / "frame.bmp"; }

    fs::path work_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<testing::WindowManager> windowManager_;
    std::unique_ptr<ChildProcess> game_;
    std::string window_;
    Geometry geometry_;
};

TEST_F(GameWindowTest, EnterOnTheIntroStartsPlayOnTheSampleMap) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Enter is bound to ATTACK1, which starts play on the map "StartMap"
    // names; the sample map's grass then fills the middle of the view.
    Press("Return");
    EXPECT_TRUE(WaitForCentre(kGrass)) << "the sample map did not appear";
    // The town is larger than the frame: its edges and corners show the map,
    // where a map smaller than the frame leaves black bands.
    EXPECT_TRUE(WaitForScreen([](const RgbPicture& screen, const Geometry& window) {
        const Geometry shown{0, 0, window.width, window.height};
        const int right = kFrameWidth - 4;
        const int bottom = kFrameHeight - 4;
        const std::pair<int, int> edges[] = {{4, 4},
                                             {right, 4},
                                             {right, bottom},
                                             {right, bottom / 2},
                                             {kFrameWidth / 2, 4},
                                             {4, bottom / 2},
                                             {kFrameWidth * 3 / 4, bottom}};
        for (const auto& [x, y] : edges) {
            const unsigned char* pixel = FramePixel(screen, window, shown, x, y);
            if (NearColour(pixel, kBlack)) {
                return ::testing::AssertionFailure() << "black at the frame's " << x << "," << y;
            }
        }
        return ::testing::AssertionSuccess();
    }));

    // The play mode stays until the window is asked to close.
    game_->Terminate();
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

// The processor time a process has used so far (user and system, from
// /proc/<pid>/stat), in seconds; negative when it cannot be read.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The command name in parentheses may hold spaces; the fields after it
    // start with the state, and utime and stime are the 12th and 13th.
    size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long user = -1;
    long long system = -1;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12) {
            user = std::atoll(field.c_str());
        } else if (i == 13) {
            system = std::atoll(field.c_str());
        }
    }
    if (user < 0 || system < 0) {
        return -1;
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How much of one processor core the program takes in play: reported, not
// judged, since the machine may be busy with anything else.
TEST_F(GameWindowTest, ReportsTheShareOfOneCoreThatPlayTakes) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForCentre(kGrass)) << "the sample map did not appear";
    constexpr auto kMeasured = std::chrono::seconds(10);
    const double before = ProcessorSeconds(game_->Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);  // the measurement window
    const double after = ProcessorSeconds(game_->Pid());
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    ASSERT_GE(before, 0) << "no processor time for the program";
    ASSERT_GE(after, 0) << "the program ended during play";
    const double share = (after - before) / wall.count();
    RecordProperty("play_cpu_share_of_one_core", std::to_string(share));
    std::printf("play takes %.1f%% of one core over %.1f s\n", share * 100, wall.count());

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

TEST_F(GameWindowTest, IsADesktopWindowWithItsTitleThatScalesTheFrameIntoAnySize) {
    Server(1600, 1200);
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_NE(X("xprop -id " + window_ + " WM_NAME").find("= \"Velquin\""), std::string::npos);
    // The window manager's frame around the window (left, right, top,
    // bottom): a title bar makes its top the thickest side.
    std::string extents = X("xprop -id " + window_ + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left,
                          &right, &top, &bottom),
              4)
        << extents;
    EXPECT_GT(top, bottom) << extents;

    // Twice the frame is the largest multiple within three quarters of the desktop.
    EXPECT_TRUE(WaitForIntroFrame(1024, 768, {0, 0, 1024, 768})) << "first size";

    struct Size {
        const char* name;
        int width, height;
        Geometry shown;
    };
    // The wide window comes before the tall one, whose bands cover where the
    // wide one showed the frame.
    const Size sizes[] = {
        {"wide", 1000, 400, {233, 0, 533, 400}},
        {"tall", 600, 800, {0, 175, 600, 450}},
    };
    for (const Size& size : sizes) {
        X("xdotool windowsize " + window_ + " " + std::to_string(size.width) + " " +
          std::to_string(size.height));
        EXPECT_TRUE(WaitForIntroFrame(size.width, size.height, size.shown)) << size.name;
    }

    game_->Terminate();
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

class FullScreenTest : public GameWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullScreenTest, ShowsTheWholeFrameScaledAcrossTheScreen) {
    Server(1280, 720);
    if (GetParam()) {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
    ASSERT_NO_FATAL_FAILURE(StartGame(FullScreenGame()));
    // 1.875 times the frame fills the height; bands of 160 pixels either side.
    EXPECT_TRUE(WaitForIntroFrame(1280, 720, {160, 0, 960, 720}));

    Press("Escape");
    int exitCode = -1;
    ASSERT_TRUE(game_->Wait(10000, exitCode)) << "the program did not end on Escape";
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FullScreenTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "With" : "Without");
});

}  // namespace
}  // namespace velquin
