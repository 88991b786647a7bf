// The text input: characters typed into the caller's buffer up to its
// maximum length, only those fit for a file name that the font draws; enter
// ends it, escape puts the line back; the done flag is set when the mode is
// deleted.
#include <array>
#include <string>
#include <string_view>

#include "tests/program/text/modes/box_mode_fixture.h"

namespace velquin::testing {
namespace {

class TextInputModeTest : public BoxModeTest {
  protected:
    // Opens the input on the buffer and enters it.
    TextInputMode* OpenInput(int32_t maxLength, const char* face = nullptr) {
        TextInputMode* input =
            manager_->OpenTextInput("Name the game:", buffer_.data(), maxLength, &done_, face);
        Frame();
        return input;
    }
    std::string Line() const { return buffer_.data(); }

    std::array<char, 64> buffer_{};
    uint8_t done_ = 0;
};

TEST_F(TextInputModeTest, TheLineTakesCharactersUpToItsMaximumLengthAndBackspaceRemovesThem) {
    OpenInput(20);
    Type("\b");
    EXPECT_EQ(Line(), "") << "backspace on an empty line does nothing";
    Type("abcdefghij#klmnopqrs");
    EXPECT_EQ(Line(), "abcdefghijklmnopqrs") << "'#' is never taken";
    Type("tu");
    EXPECT_EQ(Line(), "abcdefghijklmnopqrst") << "the 20th is taken, the 21st refused";
    Type("\b\bX");
    EXPECT_EQ(Line(), "abcdefghijklmnopqrX");
}

TEST_F(TextInputModeTest, OnlyCharactersFitForAFileNameAreTaken) {
    OpenInput(60);
    Type("Az09 -_'!(),&+");
    const std::string refused = std::string("/\\:.*?\"<>|%#\t\n\r\x01\x1b\x7f\x80\xe9\xff", 22);
    Type(refused);
    EXPECT_EQ(Line(), "Az09 -_'!(),&+");
}

TEST_F(TextInputModeTest, ACharacterTheFontDoesNotDrawIsRefused) {
    // A font whose glyphs stop at 'a': it draws no 'b' and no 'z'.
    const std::string name = WriteSet("narrow", std::vector<std::array<int, 2>>('a' + 1, {4, 10}));
    FontTables()->CreateFont(name.c_str());
    SettingsVariables()->SetString("DefaultFont", name.c_str());
    OpenInput(10);
    Type("abzA9");
    EXPECT_EQ(Line(), "aA9");
}

TEST_F(TextInputModeTest, EscapePutsBackTheLineAsItWasWhenTheInputStarted) {
    struct Case {
        const char* before;
        const char* typed;
    };
    for (const Case& c : {Case{"", "abc"}, Case{"Ann", "\b\bbel"}}) {
        SCOPED_TRACE(c.before);
        buffer_ = {};
        std::string_view(c.before).copy(buffer_.data(), buffer_.size() - 1);
        TextInputMode* input = OpenInput(10);
        Type(c.typed);
        ASSERT_NE(Line(), c.before);
        Tap(kEscapeKey);
        EXPECT_FALSE(IsOpen(input));
        EXPECT_EQ(Line(), c.before);
        Frame();
    }
}

TEST_F(TextInputModeTest, TheDoneFlagIsSetOnlyWhenTheClosedModeIsDeleted) {
    input_->PushTypedChar('z');
    TextInputMode* input = OpenInput(10);
    Type("ok");
    EXPECT_EQ(Line(), "ok") << "a character typed before the input started is thrown away";
    Frame(kEnterKey);
    EXPECT_TRUE(IsOpen(input)) << "the key is released in the next frame";
    Frame();
    EXPECT_FALSE(IsOpen(input));
    EXPECT_TRUE(IsListed(input));
    EXPECT_EQ(done_, 0) << "in the frame in which enter was released";
    Frame();
    EXPECT_FALSE(IsListed(input));
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(Line(), "ok");
}

}  // namespace
}  // namespace velquin::testing
