// The real program started without a display and with arguments: it ends by
// itself, with the exit code and the text each case calls for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/x_server.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::ChildStreams;

// Runs the built Velquin program as a child process with the display variables taken away, and
// checks how it ends and what it writes. The fixture makes a fresh directory for each test; Run
// sends both output streams to files there, waits, and hands back their text with the exit code as
// a Finished. The tests then match that text against fixed phrases or against the program's own
// help. A child still running after this many milliseconds counts as not ended.
constexpr int kPatienceMs = 20000;

struct Finished {
    bool ended = false;
    // Stays -1 unless Wait fills it in, a value that matches neither of the codes expected here, 0
    // and 2.
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators keep spaces and newlines, which the tests count and match. A file
    // that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/velquin-command-line-XXXXXX";
        work_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Runs the program with no display to be had and waits for its end.
    Finished Run(const std::vector<std::string>& arguments,
                 std::vector<std::string> environment = {}) {
        for (const char* removed : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            // An entry without "=" takes the variable out of the child's environment instead of
            // setting it.
            environment.emplace_back(removed);
        }
        environment.push_back("XDG_CONFIG_HOME=" + work_.string());
        ChildStreams streams{(work_ / "out").string(), (work_ / "err").string()};
        Finished finished;
        {
            // The inner block destroys the child object before the files it wrote to are read.
            ChildProcess program(std::string(VELQUIN_GAME_DIR) + "/Velquin", environment, arguments,
                                 streams);
            finished.ended = program.Wait(kPatienceMs, finished.exitCode);
        }
        finished.out = Contents(streams.out);
        finished.err = Contents(streams.err);
        return finished;
    }

    fs::path work_;
};

TEST_F(CommandLineTest, WithoutADisplayEndsAtOnceWithExitCodeZeroAndOneLineSayingWhy) {
    // Without XDG_RUNTIME_DIR no Wayland display can be found either, and
    // nothing but the program's own line may appear.
    fs::create_directory(work_ / "runtime");
    const std::vector<std::string> runtimes = {"XDG_RUNTIME_DIR",
                                               "XDG_RUNTIME_DIR=" + (work_ / "runtime").string()};
    for (const std::string& runtime : runtimes) {
        SCOPED_TRACE(runtime);
        Finished finished = Run({}, {runtime});
        ASSERT_TRUE(finished.ended) << "the program ran on without a display";
        EXPECT_EQ(finished.exitCode, 0);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(std::count(finished.err.begin(), finished.err.end(), '\n'), 1) << finished.err;
        // rfind from position 0 can match only at the very start, so this is a prefix check.
        EXPECT_EQ(finished.err.rfind("Velquin: no display", 0), 0u) << finished.err;
        EXPECT_EQ(finished.err.back(), '\n');
    }
}

TEST_F(CommandLineTest, HelpTellsWhatTheProgramIsWhereItsGameIsAndWhatItReads) {
    Finished finished = Run({"--help"});
    ASSERT_TRUE(finished.ended) << "the program did not end on --help";
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "");
    EXPECT_NE(finished.out.find("game engine"), std::string::npos) << finished.out;
    EXPECT_NE(finished.out.find("Usage: Velquin [--help]"), std::string::npos);
    // The newline pins the end of the path: a longer path that merely begins with this directory
    // does not match.
    EXPECT_NE(finished.out.find(fs::canonical(VELQUIN_GAME_DIR).string() + "\n"), std::string::npos)
        << finished.out;
    // The names below are searched from this heading on, so a mention earlier in the text does not
    // count.
    size_t environment = finished.out.find("Environment:");
    ASSERT_NE(environment, std::string::npos) << finished.out;
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
          "XDG_CONFIG_HOME", "HOME", "VELQUIN_LOG", "VELQUIN_PIXEL_FORMAT", "VELQUIN_FRAME_DUMP"}) {
        EXPECT_NE(finished.out.find(variable, environment), std::string::npos) << variable;
    }
}

TEST_F(CommandLineTest, AnyOtherArgumentIsRefusedWithTheHelpTextAndExitCodeTwo) {
    std::string help = Run({"--help"}).out;
    // An empty string is found in any text, so without this check the search for the help below
    // would prove nothing.
    ASSERT_FALSE(help.empty());
    struct Case {
        std::vector<std::string> arguments;
        std::string refused;
    };
    // --help is accepted only as the sole argument. After a leading --help the second argument is
    // the one named, even another --help; with "maps" first, "maps" is named.
    const Case cases[] = {
        {{"--verbose"}, "--verbose"},
        {{"-h"}, "-h"},
        {{"help"}, "help"},
        {{""}, ""},
        {{"--help", "extra"}, "extra"},
        {{"--help", "--help"}, "--help"},
        {{"maps", "--help"}, "maps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Finished finished = Run(c.arguments);
        ASSERT_TRUE(finished.ended) << "the program did not end";
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err.rfind("Velquin: unknown argument \"" + c.refused + "\"\n", 0), 0u)
            << finished.err;
        EXPECT_NE(finished.err.find(help), std::string::npos) << finished.err;
    }
}

}  // namespace
}  // namespace velquin
