// Menu files read from bytes laid out by write_menu_fixtures.py, refused when
// malformed, and found under the game directory's two names.
#include "program/text/menus/menu_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "tests/captured_run.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = VELQUIN_MENU_FIXTURES;

std::vector<uint8_t> FixtureBytes(const std::string& name) {
    const std::string text = testing::FileContents(kFixtures / name);
    return {text.begin(), text.end()};
}

TEST(MenuFileTest, VersionOneHasNoPluginNamesAndItsButtonsNoCallbacks) {
    const std::optional<MenuFile> menu = ReadMenuFile(FixtureBytes("version1.mnu"), "v1.mnu");
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->version, 1);
    EXPECT_EQ(menu->blue, 1);
    EXPECT_EQ(menu->library, "");
    EXPECT_EQ(menu->midiSong, "title.mid");
    ASSERT_EQ(menu->pictures.size(), 2u);
    EXPECT_EQ(menu->pictures[0].x, -1);
    EXPECT_EQ(menu->pictures[0].image, "title.pcx");
    ASSERT_EQ(menu->buttons.size(), 2u);
    EXPECT_EQ(menu->buttons[1].picture, -1);
    EXPECT_EQ(menu->buttons[1].right, 320);
    ASSERT_EQ(menu->texts.size(), 1u);
    EXPECT_EQ(menu->texts[0].text, "Press a key");
}

TEST(MenuFileTest, VersionTwoStringsComeBackThroughTheSubstitution) {
    const std::optional<MenuFile> menu = ReadMenuFile(FixtureBytes("version2.mnu"), "v2.mnu");
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->library, "Inventory.DLL");
    EXPECT_EQ(menu->enter, "InvEnter");
    EXPECT_EQ(menu->calc, "InvCalc");
    EXPECT_EQ(menu->draw, "InvDraw");
    EXPECT_EQ(menu->exit, "InvExit");
    EXPECT_EQ(menu->pointer, "pointer.pcx");
    EXPECT_EQ(menu->cdTrack, 7u);
    ASSERT_EQ(menu->fonts.size(), 2u);
    EXPECT_EQ(menu->fonts[1].option, 5);
    ASSERT_EQ(menu->texts.size(), 3u);
    EXPECT_EQ(menu->texts[0].text, "#BOLD#Items#ENDBOLD#");
    EXPECT_EQ(menu->texts[2].text, "Caf\xa5 " + std::string(250, 'x'));
    ASSERT_EQ(menu->buttons.size(), 3u);
    EXPECT_EQ(menu->buttons[0].enter, "ItemEnter");
    EXPECT_EQ(menu->buttons[0].during, "ItemDuring");
    EXPECT_EQ(menu->buttons[0].exit, "ItemExit");
}

TEST(MenuFileTest, AVersionAboveTwoReadsAsTwoAndColoursKeepTheirLowByte) {
    const std::optional<MenuFile> menu = ReadMenuFile(FixtureBytes("version7.mnu"), "v7.mnu");
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->version, 7);
    EXPECT_EQ(menu->library, "Menus.dll");
    EXPECT_EQ(menu->midiSong, "theme");
    EXPECT_EQ((std::vector<int>{menu->red, menu->green, menu->blue}), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(menu->texts.size(), 1u);
    const MenuFileText& text = menu->texts[0];
    EXPECT_EQ((std::vector<int>{text.red, text.green, text.blue}),
              (std::vector<int>{0x10, 0x20, 0xff}));
}

TEST(MenuFileTest, AMalformedFileIsRefusedWithOneLineNamingItAndTheReason) {
    const struct {
        const char* fixture;
        const char* line;
    } cases[] = {
        {"long_string.mnu",
         "menu\\bad.mnu: not read as a menu: a string of 256 bytes (at most 255) at byte 44"},
        {"negative_count.mnu",
         "menu\\bad.mnu: not read as a menu: a negative text count -1 at "
         "byte 56"},
        {"huge_count.mnu",
         "menu\\bad.mnu: not read as a menu: 2147483647 buttons cannot fit in "
         "the 32 bytes left at byte 60"},
    };
    for (const auto& each : cases) {
        const os::DebugLogCapture log;
        EXPECT_FALSE(ReadMenuFile(FixtureBytes(each.fixture), "menu\\bad.mnu").has_value())
            << each.fixture;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{each.line}) << each.fixture;
    }
}

// Every field cut short: each shorter prefix of the files is refused, with
// one line that names the file and a byte no further than the cut.
TEST(MenuFileTest, AFileCutShortAnywhereIsRefused) {
    for (const char* fixture : {"version1.mnu", "version2.mnu", "version7.mnu"}) {
        const std::vector<uint8_t> whole = FixtureBytes(fixture);
        ASSERT_TRUE(ReadMenuFile(whole, fixture).has_value()) << fixture;
        for (size_t size = 0; size < whole.size(); ++size) {
            const os::DebugLogCapture log;
            const std::span<const uint8_t> cut(whole.data(), size);
            EXPECT_FALSE(ReadMenuFile(cut, "cut.mnu").has_value()) << fixture << " " << size;
            const std::vector<std::string> lines = log.Lines();
            ASSERT_EQ(lines.size(), 1u) << fixture << " " << size;
            EXPECT_TRUE(lines[0].starts_with("cut.mnu: not read as a menu: ")) << lines[0];
            const size_t at = std::stoul(lines[0].substr(lines[0].rfind(' ') + 1));
            EXPECT_LE(at, size) << lines[0];
        }
    }
    const std::vector<uint8_t> whole = FixtureBytes("version2.mnu");
    const os::DebugLogCapture log;
    ReadMenuFile(std::span<const uint8_t>(whole.data(), whole.size() - 1), "cut.mnu");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"cut.mnu: not read as a menu: it ends early "
                                                    "at byte " +
                                                    std::to_string(whole.size() - 4)});
}

class MenuFileLoadTest : public testing::TempGameDir {
  protected:
    void CopyFixture(const std::string& name, const fs::path& as) {
        fs::create_directories((root_ / as).parent_path());
        fs::copy_file(kFixtures / name, root_ / as);
    }
};

TEST_F(MenuFileLoadTest, TheNameItselfComesFirstThenTheMenuFolder) {
    CopyFixture("version1.mnu", "Menu/TITLE.MNU");
    const std::optional<MenuFile> inFolder = LoadMenuFile("title");
    ASSERT_TRUE(inFolder.has_value());
    EXPECT_EQ(inFolder->version, 1);

    CopyFixture("version2.mnu", "title.mnu");
    const std::optional<MenuFile> beside = LoadMenuFile("title");
    ASSERT_TRUE(beside.has_value());
    EXPECT_EQ(beside->version, 2);
    EXPECT_FALSE(LoadMenuFile("Title2").has_value());
}

TEST_F(MenuFileLoadTest, AMalformedFileIsNotReplacedByTheOtherName) {
    CopyFixture("negative_count.mnu", "help.mnu");
    CopyFixture("version1.mnu", "menu/help.mnu");
    const os::DebugLogCapture log;
    EXPECT_FALSE(LoadMenuFile("help").has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Lines()[0].starts_with("help.mnu: not read as a menu: ")) << log.Lines()[0];
}

// Menu names come from plug-ins and data files: none reaches a file outside
// the game directory, however it is spelt.
TEST_F(MenuFileLoadTest, ANameReachesNothingOutsideTheGameDirectory) {
    const fs::path game = root_ / "game";
    fs::create_directories(game / "menu");
    os::SetGameDirectory(game);
    CopyFixture("version1.mnu", "outside.mnu");
    CopyFixture("version1.mnu", "game/inside.mnu");
    ASSERT_TRUE(LoadMenuFile("inside").has_value());
    for (const std::string& name :
         {std::string("../outside"), std::string("..\\outside"), std::string("..\\..\\outside"),
          (root_ / "outside").string(), "\\" + (root_ / "outside").string(),
          std::string("..\\inside"), std::string("./inside"), std::string("menu\\..\\inside")}) {
        EXPECT_FALSE(LoadMenuFile(name).has_value()) << name;
    }
}

}  // namespace
}  // namespace velquin
