// The menu source parser and the whole-file writer in the test's own process:
// the writer against files laid out by write_menu_fixtures.py, the parser's
// refusals by line.
#include "tools/menu/menu_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/captured_run.h"
#include "tools/menu/menu_file_writer.h"

namespace velquin::tools {
namespace {

namespace fs = std::filesystem;

// Goes through a string, whose chars become unsigned bytes one by one: a char of value -1 becomes
// 255.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
    const std::string text = velquin::testing::FileContents(fs::path(VELQUIN_MENU_FIXTURES) / name);
    return {text.begin(), text.end()};
}

// Reading a file and writing it back must give the same bytes. The files come from a separate
// script, so a mistake shared by this reader and writer would still show up.
TEST(MenuFileWriterTest, TheWriterReproducesFilesLaidOutByHand) {
    for (const char* name : {"version1.mnu", "version2.mnu", "empty.mnu"}) {
        const std::vector<uint8_t> bytes = FixtureBytes(name);
        const std::optional<MenuFile> menu = ReadMenuFile(bytes, name);
        ASSERT_TRUE(menu.has_value()) << name;
        std::string error;
        // Writes in the version just read, since the other version's layout would give different
        // bytes.
        const std::optional<std::vector<uint8_t>> written =
            EncodeMenuFile(*menu, menu->version, error);
        ASSERT_TRUE(written.has_value()) << name << ": " << error;
        EXPECT_EQ(*written, bytes) << name;
    }
}

TEST(MenuFileWriterTest, VersionOneLeavesOutThePluginNamesAndRefusesThem) {
    std::optional<MenuFile> menu = ReadMenuFile(FixtureBytes("version1.mnu"), "version1.mnu");
    ASSERT_TRUE(menu.has_value());
    std::string error;
    // The argument chooses the layout, not the version held in the menu, which is still 1 here.
    const std::optional<std::vector<uint8_t>> two = EncodeMenuFile(*menu, 2, error);
    ASSERT_TRUE(two.has_value()) << error;
    const std::optional<MenuFile> again = ReadMenuFile(*two, "two.mnu");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->version, 2);
    // The version is the one expected difference. Once it is set to 2, equality covers all the
    // other fields that the comparison looks at.
    menu->version = 2;
    EXPECT_EQ(*again, *menu);

    // A callback name has no place in version 1, so writing must fail instead of dropping it. The
    // same menu then goes through as version 2, which shows that the name was the sole obstacle.
    menu->buttons[1].during = "Hover";
    EXPECT_FALSE(EncodeMenuFile(*menu, 1, error).has_value());
    EXPECT_EQ(error, "button 1's during callback cannot be stored in version 1");
    EXPECT_TRUE(EncodeMenuFile(*menu, 2, error).has_value());
    // One byte over the limit of 255. The text is set after the successful write, so the failure
    // can come from nothing else.
    menu->texts[0].text = std::string(256, 't');
    EXPECT_FALSE(EncodeMenuFile(*menu, 2, error).has_value());
    EXPECT_EQ(error, "text 0 is longer than 255 bytes");
}

TEST(MenuSourceTest, EachRefusalNamesItsLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"version = 3\n", "line 1: version 1 or 2 expected, not \"3\""},
        {"\nbackground = 1 2\n", "line 2: red, green and blue from 0 to 255 expected, not \"1 2\""},
        {"background = 1 2 256\n",
         "line 1: red, green and blue from 0 to 255 expected, not \"1 2 256\""},
        {"cd-track = -1\n", "line 1: a number from 0 to 4294967295 expected, not \"-1\""},
        {"colour = 1 2 3\n", "line 1: unknown key \"colour\""},
        {"[picture]\nx = 2147483648\n",
         "line 2: a number from -2147483648 to 2147483647 expected, not \"2147483648\""},
        {"[picture]\ndraw = glowing\n",
         "line 2: opaque, transparent, half, shadow, additive, subtractive or a number "
         "expected, not \"glowing\""},
        {"[font a]\n[font a]\n", "line 2: the label \"a\" is already used at line 1"},
        {"[picture 3]\n", "line 1: a label cannot be a number: \"3\""},
        {"[text title]\n", "line 1: [font LABEL], [picture LABEL], [text] or [button] expected"},
        {"[sound]\n", "line 1: [font LABEL], [picture LABEL], [text] or [button] expected"},
        {"[font]\ntinted = maybe\n", "line 2: yes or no expected, not \"maybe\""},
        {"[text]\n\nfont = big\n", "line 3: no font labelled \"big\""},
        {"[button]\npicture = panel\n[picture panel]\n[button]\npicture = back\n",
         "line 5: no picture labelled \"back\""},
        {"[button]\nleft 3\n", "line 2: \"key = value\" or a [section] expected"},
        {"[button]\nwidth = 3\n", "line 2: unknown button key \"width\""},
        {"pointer = x\nlibrary = Menus.dll\nversion = 1\n",
         "line 2: version 1 holds no library, function or callback names"},
    };
    for (const auto& each : cases) {
        MenuFile menu;
        std::string error;
        EXPECT_FALSE(ParseMenuSource(each.source, menu, error)) << each.source;
        EXPECT_EQ(error, each.error) << each.source;
    }
    MenuFile menu;
    std::string error;
    // Stands outside the table because the table holds plain pointers, and a string built with +
    // would be destroyed before the loop could read it.
    EXPECT_FALSE(ParseMenuSource("[text]\ntext = " + std::string(256, 'a') + "\n", menu, error));
    EXPECT_EQ(error, "line 2: longer than 255 bytes");
}

// The first button names a picture declared after it, which works only if labels are resolved once
// the sections have been read.
TEST(MenuSourceTest, ALabelNamesWhatComesLaterAndAnIndexStandsAsWritten) {
    MenuFile menu;
    std::string error;
    ASSERT_TRUE(
        ParseMenuSource("[button]\npicture = panel\n[button]\npicture = -7\n[button]\n"
                        "[picture]\n[picture panel]\n",
                        menu, error))
        << error;
    ASSERT_EQ(menu.buttons.size(), 3u);
    // "panel" is the second picture, so its index is 1.
    EXPECT_EQ(menu.buttons[0].picture, 1);
    // A number is kept as written, even one that no picture could have.
    EXPECT_EQ(menu.buttons[1].picture, -7);
    // A button without a picture key gets -1, and a source without a version line gets version 2.
    EXPECT_EQ(menu.buttons[2].picture, -1);
    EXPECT_EQ(menu.version, 2);
}

}  // namespace
}  // namespace velquin::tools
