/*
 * Writes small config files into a temporary game directory and checks what ReadConfig makes of
 * them. The outcome is judged two ways: by the display settings returned and, through a log
 * capture, by the line written when something was wrong. A missing or damaged file yields the
 * defaults of 512 by 384, windowed, while a bad single entry leaves the rest of the file in use.
 */
#include "program/core/config.h"

#include <gtest/gtest.h>

#include "os/system/debug_log.h"

#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

class ConfigTest : public testing::TempGameDir {};

struct ConfigCase {
    const char* text;
    bool fullScreen;
    int width;
    int height;
};

// An entry is three words, split at any white space, and the middle one may be anything. Keys are
// case-sensitive, nonzero numbers mean true, and a last entry without its value leaves the
// default: "screenx = 800 screeny =" gives 800 by 384.
TEST_F(ConfigTest, ReadsTheThreeWordEntries) {
    const std::string longWord(256, 'x');
    const std::string longestWord(255, 'x');
    const ConfigCase cases[] = {
        {"fullscreen = 1\nscreenx = 800\nscreeny = 600\n", true, 800, 600},
        {"fullscreen is -1", true, 512, 384},
        {"fullscreen = 0 screenx = 640", false, 640, 384},
        {"screeny\t:\t480\nunknown = 3\nscreenx = 320", false, 320, 480},
        {"FULLSCREEN = 1", false, 512, 384},
        {"screenx = 800 screeny =", false, 800, 384},
        {"", false, 512, 384},
    };
    for (const ConfigCase& c : cases) {
        WriteFile("config/config.cfg", c.text);
        DisplayConfig config = ReadConfig("config\\config.cfg");
        EXPECT_EQ(config.fullScreen, c.fullScreen) << c.text;
        EXPECT_EQ(config.screenWidth, c.width) << c.text;
        EXPECT_EQ(config.screenHeight, c.height) << c.text;
    }
}

TEST_F(ConfigTest, MissingFileGivesTheDefaults) {
    DisplayConfig config = ReadConfig("config\\config.cfg");
    EXPECT_FALSE(config.fullScreen);
    EXPECT_EQ(config.screenWidth, 512);
    EXPECT_EQ(config.screenHeight, 384);
}

TEST_F(ConfigTest, WordsOverTheLimitMakeTheFileDamaged) {
    WriteFile("config/config.cfg", "screenx = 800\n" + std::string(100000, 'y') + " = 1\n");
    DisplayConfig config = ReadConfig("config\\config.cfg");
    // The 800 read before the overlong word is dropped too: damage discards the whole file.
    EXPECT_EQ(config.screenWidth, 512);
    // Exactly 255 characters still pass, even as the ignored middle word.
    WriteFile("config/config.cfg", "screenx " + std::string(255, 'i') + " 800\n");
    EXPECT_EQ(ReadConfig("config\\config.cfg").screenWidth, 800);
}

TEST_F(ConfigTest, EachQuietFailureWritesOneLineNamingTheFile) {
    // The first line takes 14 bytes and "screeny = " another 10, so the overlong word begins at
    // byte 24.
    const std::string damaged = "screenx = 800\nscreeny = " + std::string(256, 'w');
    const struct {
        const char* text;  // null: no file
        std::string line;
        int width;
    } cases[] = {
        {nullptr, "config\\config.cfg: missing, the defaults apply", 512},
        {damaged.c_str(),
         "config\\config.cfg: damaged at byte 24, a word longer than 255 characters; the "
         "defaults apply",
         512},
        {"screenx = big",
         "config\\config.cfg: value \"big\" of screenx at byte 10 is not a number, "
         "read as 0",
         0},
        {"screnx = 800", "config\\config.cfg: unknown key \"screnx\" at byte 0, ignored", 512},
    };
    // The case without a file must stay first, since later cases leave theirs in the directory.
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            WriteFile("config/config.cfg", c.text);
        }
        // Made anew for each case, so it holds the lines of this one read.
        os::DebugLogCapture log;
        EXPECT_EQ(ReadConfig("config\\config.cfg").screenWidth, c.width) << c.line;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(ConfigTest, AGoodFileWritesNoLine) {
    WriteFile("config/config.cfg", "fullscreen = 0\nscreenx = 512\nscreeny = 384\n");
    os::DebugLogCapture log;
    ReadConfig("config\\config.cfg");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace velquin
