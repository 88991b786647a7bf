// The real program on a private X server: the colours of what it shows, where
// a frame pixel lies on the screen, and a fixture that starts the game,
// photographs its window and types into it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/x_server.h"

namespace velquin::testing {

namespace fs = std::filesystem;

// The intro screen's frame colour, three colours of the intro picture drawn
// at its centre (sample/art/intro.png: the sky inside the ring, the ring, the
// hills), and how far 16-bit pixels may drift from them once widened back to
// 24 bits.
inline constexpr int kFrame[3] = {200, 176, 96};
inline constexpr int kSky[3] = {28, 44, 96};
inline constexpr int kRing[3] = {214, 176, 72};
inline constexpr int kHills[3] = {40, 96, 56};
// The grass tile of the sample map's art (sample/art/town/grass.png).
inline constexpr int kGrass[3] = {64, 136, 56};
// Where a new game shows the heroine: at the frame's centre, in her tunic's
// colour (sample/art/quessa); and a spot of grass left of her.
inline constexpr int kTunic[3] = {112, 64, 172};
inline constexpr int kGrassSpotX = 160;
inline constexpr int kGrassSpotY = 192;
// The panel of the menu over the play screen (sample/art/menu/panel.png).
inline constexpr int kPanel[3] = {56, 40, 88};
// The intro screen's background, inside its corners, and the bands beside a
// scaled frame.
inline constexpr int kBackground[3] = {16, 48, 65};
inline constexpr int kBlack[3] = {0, 0, 0};
inline constexpr int kRingAboveCentre = 34;
inline constexpr int kHillsBelowCentre = 40;
inline constexpr int kTolerance = 8;
// The configured frame of the sample game.
inline constexpr int kFrameWidth = 512;
inline constexpr int kFrameHeight = 384;

inline ::testing::AssertionResult NearColour(const unsigned char* pixel, const int (&expected)[3]) {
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
inline Geometry ParseGeometry(const std::string& text) {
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
inline const unsigned char* FramePixel(const RgbPicture& screen, const Geometry& client,
                                       const Geometry& shown, int x, int y) {
    return screen.At(client.x + shown.x + (2 * x + 1) * shown.width / (2 * kFrameWidth),
                     client.y + shown.y + (2 * y + 1) * shown.height / (2 * kFrameHeight));
}

// Whether the screen shows the whole intro screen scaled into `shown` of the
// window at `client`, with black bands in the rest of the window.
inline ::testing::AssertionResult ShowsIntroFrame(const RgbPicture& screen, const Geometry& client,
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
    // Generous: on a loaded machine the first start of the program and of its
    // graphics libraries can take many seconds.
    static constexpr int kPatienceMs = 60000;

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
        windowManager_ = std::make_unique<WindowManager>(Server(), work_.string());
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
        // The pointer rests in the screen's corner, where the window manager
        // puts no window, so that no button of the intro is lit or clicked by
        // where the pointer happened to be.
        X("xdotool mousemove 0 0");
        std::vector<std::string> environment{"DISPLAY=" + Server().Display(),
                                             "VELQUIN_FRAME_DUMP=" + Dump().string(),
                                             "XDG_CONFIG_HOME=" + work_.string(),
                                             // The X libraries that SDL loads and unloads keep
                                             // memory that no stack can name; the program's own
                                             // leaks are checked by the in-process start-up tests.
                                             "ASAN_OPTIONS=detect_leaks=0"};
        environment.insert(environment.end(), audio_.begin(), audio_.end());
        if (!errorFile.empty()) {
            environment.emplace_back("VELQUIN_LOG=1");
        }
        game_ = std::make_unique<ChildProcess>((gameDirectory / "Velquin").string(), environment,
                                               std::vector<std::string>{},
                                               ChildStreams{.out = "", .err = errorFile});
        window_ = RunWithDisplay(Server(),
                                 "timeout 60 xdotool search --sync --name '^Velquin$' | head -n 1");
        ASSERT_FALSE(window_.empty()) << "no window appeared";
        window_.erase(window_.find_last_not_of("\n") + 1);
        ::testing::AssertionResult intro = WaitForCentre(kSky);
        int exitCode = -1;
        ASSERT_TRUE(intro) << "the intro picture did not appear"
                           << (game_->Wait(0, exitCode)
                                   ? "; the program ended with code " + std::to_string(exitCode)
                                   : "; the program still runs");
    }

    std::string X(const std::string& command) { return RunWithDisplay(Server(), command); }

    // Asks the game to end, as the desktop does when the session closes; it
    // ends with exit code 0.
    void ExpectEndsWhenAskedTo() {
        game_->Terminate();
        int exitCode = -1;
        ASSERT_TRUE(game_->Wait(kPatienceMs, exitCode)) << "the program did not end";
        EXPECT_EQ(exitCode, 0);
    }

    // The window's drawing area now; the start-up and the window manager may
    // still be moving it.
    Geometry ClientGeometry() { return ParseGeometry(X("xwininfo -id " + window_)); }

    RgbPicture Screenshot() {
        fs::path shot = work_ / "screen.ppm";
        X("xwd -root -silent | convert xwd:- " + shot.string());
        RgbPicture screen;
        ReadPpm(shot.string(), screen);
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
    ::testing::AssertionResult WaitForCentre(const int (&colour)[3]) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            int x = window.x + window.width / 2;
            int y = window.y + window.height / 2;
            if (window.width <= 0 || x >= screen.width || y >= screen.height) {
                return ::testing::AssertionFailure() << "no window on the screen";
            }
            return NearColour(screen.At(x, y), colour);
        });
    }

    // Photographs the screen until the frame pixel (x, y) of a frame that
    // fills the window shows the colour.
    ::testing::AssertionResult WaitForFrameColour(int x, int y, const int (&colour)[3]) {
        return WaitForScreen([&](const RgbPicture& screen, const Geometry& window) {
            if (window.width <= 0) {
                return ::testing::AssertionFailure() << "no window on the screen";
            }
            const Geometry shown{0, 0, window.width, window.height};
            return NearColour(FramePixel(screen, window, shown, x, y), colour)
                   << " at the frame's " << x << "," << y;
        });
    }
    // The sample map in the view of a new game: its grass beside the heroine.
    ::testing::AssertionResult WaitForGrass() {
        return WaitForFrameColour(kGrassSpotX, kGrassSpotY, kGrass);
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
    // How the game finds its sound card; a test may choose another before it
    // starts the game.
    std::vector<std::string> audio_{"SDL_AUDIODRIVER=dummy"};
    std::unique_ptr<XServer> server_;
    std::unique_ptr<WindowManager> windowManager_;
    std::unique_ptr<ChildProcess> game_;
    std::string window_;
    Geometry geometry_;
};

}  // namespace velquin::testing
