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
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/game_window_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(GameWindowTest, EnterOnTheIntroStartsPlayOnTheSampleMap) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Enter is bound to ATTACK1, which starts play on the map "StartMap"
    // names: the heroine in the middle of the view, the town's grass beside her.
    Press("Return");
    EXPECT_TRUE(WaitForGrass()) << "the sample map did not appear";
    EXPECT_TRUE(WaitForFrameColour(kFrameWidth / 2, kFrameHeight / 2, kTunic)) << "no heroine";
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
    ExpectEndsWhenAskedTo();
}

// Escape in play opens "replay_menu": its panel over the play screen, the map
// still around it; Escape again closes it and play goes on.
TEST_F(GameWindowTest, EscapeInPlayOpensTheReplayMenuAndEscapeClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    Press("Escape");
    EXPECT_TRUE(WaitForScreen([](const RgbPicture& screen, const Geometry& window) {
        const Geometry shown{0, 0, window.width, window.height};
        ::testing::AssertionResult panel = NearColour(
            FramePixel(screen, window, shown, kFrameWidth / 2, kFrameHeight / 2), kPanel);
        if (!panel) {
            return panel << " at the centre";
        }
        // Over the play screen the menu clears nothing: the map shows there.
        const unsigned char* corner = FramePixel(screen, window, shown, 4, 4);
        if (NearColour(corner, kBlack) || NearColour(corner, kPanel)) {
            return ::testing::AssertionFailure() << "the map does not show at a corner";
        }
        return ::testing::AssertionSuccess();
    })) << "the replay menu did not appear over the map";
    Press("Escape");
    EXPECT_TRUE(WaitForGrass()) << "the replay menu did not close";

    ExpectEndsWhenAskedTo();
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
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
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

    ExpectEndsWhenAskedTo();
}

// The whole text of a file, empty when there is none.
std::string TextOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits until the file holds the text; answers whether it does.
bool WaitForText(const fs::path& path, const std::string& text, int patienceMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (TextOf(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The windows that xev saw mapped as children of the root, in the order seen.
std::vector<unsigned long> MappedWindows(const std::string& events) {
    std::vector<unsigned long> windows;
    std::istringstream in(events);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MapNotify", 0) != 0 || !std::getline(in, line)) {
            continue;
        }
        size_t at = line.find(" window 0x");
        if (at != std::string::npos) {
            windows.push_back(std::strtoul(line.c_str() + at + 8, nullptr, 16));
        }
    }
    return windows;
}

// Making the renderer can replace the program's first window with a new one.
// The first must never reach the screen: a window manager, or a tool looking
// for the game's window, would take it for the game and lose it.
TEST_F(GameWindowTest, PutsOnTheScreenOnlyTheWindowItKeeps) {
    ASSERT_TRUE(Server().Running()) << "Xvfb did not start";
    const fs::path events = work_ / "events.txt";
    ChildProcess watcher("xev", {"DISPLAY=" + Server().Display()},
                         {"-root", "-event", "substructure", "-event", "property"},
                         ChildStreams{.out = events.string(), .err = ""});
    // A property set on the root once xev listens shows that it does.
    auto watching = [&] {
        X("xprop -root -f VELQUIN_WATCH 8s -set VELQUIN_WATCH 1");
        return TextOf(events).find("PropertyNotify") != std::string::npos;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!watching() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(watching()) << "xev did not start";

    ASSERT_NO_FATAL_FAILURE(StartGame());
    const unsigned long shown = std::stoul(window_);
    // The intro is on the screen, so its window's mapping has been reported;
    // xev prints each event as it comes.
    ASSERT_TRUE(WaitForText(events, "MapNotify", kPatienceMs)) << TextOf(events);
    EXPECT_EQ(MappedWindows(TextOf(events)), std::vector<unsigned long>{shown}) << TextOf(events);
}

TEST_F(GameWindowTest, ATruncatedMapWithTheLogOnWritesTheLineThatNamesIt) {
    const fs::path game = work_ / "game";
    fs::copy(VELQUIN_GAME_DIR, game, fs::copy_options::recursive);
    const fs::path map = game / "maps" / "town.map";
    fs::resize_file(map, fs::file_size(map) / 2);
    const fs::path errors = work_ / "errors.txt";
    ASSERT_NO_FATAL_FAILURE(StartGame(game, errors.string()));
    Press("Return");  // play starts on the map "StartMap" names
    EXPECT_TRUE(WaitForText(errors, "town.map: damaged at byte ", kPatienceMs)) << TextOf(errors);

    ExpectEndsWhenAskedTo();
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
    ASSERT_TRUE(game_->Wait(kPatienceMs, exitCode)) << "the program did not end on Escape";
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
    // The window manager frames the window in its own time.
    std::string extents;
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(WaitForScreen([&](const RgbPicture&, const Geometry&) {
        extents = X("xprop -id " + window_ + " _NET_FRAME_EXTENTS");
        const bool framed =
            std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left,
                        &right, &top, &bottom) == 4 &&
            top > 0;
        return framed ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << extents;
    }));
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

    ExpectEndsWhenAskedTo();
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
    ASSERT_TRUE(game_->Wait(kPatienceMs, exitCode)) << "the program did not end on Escape";
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FullScreenTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "With" : "Without");
});

}  // namespace
}  // namespace velquin::testing
