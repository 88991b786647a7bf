// Pictures of a timed notice, a text input with a face and a choice box with
// its pointer, drawn with the test game's font, border and pointer into a
// memory display on a black screen. Each is written as a PNG into the
// build's tests folder for a person to look at.
#include "tests/program/text/modes/box_mode_fixture.h"

namespace velquin::testing {
namespace {

// Settings of the text: near white on a dark blue blend.
constexpr uint8_t kText[3] = {255, 248, 220};

class BoxModePictureTest : public BoxModeTest {
  protected:
    void SetUp() override {
        BoxModeTest::SetUp();
        VariableTable& settings = *SettingsVariables();
        settings.SetString("TextBoxBorder", "defaultbox.npx");
        settings.SetInt("TextBoxStyle", 1);
        settings.SetInt("TextBoxRed", 24);
        settings.SetInt("TextBoxGreen", 40);
        settings.SetInt("TextBoxBlue", 88);
        settings.SetInt("TextRed", kText[0]);
        settings.SetInt("TextGreen", kText[1]);
        settings.SetInt("TextBlue", kText[2]);
    }
    // The frame after the ones that entered the mode, on a black screen.
    void DrawOnBlack() {
        Frame();
        Frame();
        Screen().Clear(0);
        Frame();
    }
    int CountText(int left, int top, int right, int bottom) {
        return CountColour(left, top, right, bottom, kText[0], kText[1], kText[2]);
    }
};

TEST_F(BoxModePictureTest, ATimedNoticeShowsItsTextAtTheTopAndNothingBelow) {
    NoticeMode* notice = manager_->OpenTimedNotice("Game saved.");
    DrawOnBlack();
    WriteScreenPicture(Screen(), "notice_timed.png");
    const TextBox& box = notice->Box();
    EXPECT_EQ(box.top, 11);
    EXPECT_GT(CountText(box.left + 10, box.top + 10, box.right, box.bottom), 0);
    EXPECT_EQ(CountColour(0, box.bottom + 16, 320, 240, 0, 0, 0), 320 * (240 - box.bottom - 16))
        << "below the box the screen stays black";
}

TEST_F(BoxModePictureTest, ATextInputShowsItsFaceThePromptTheLineAndTheCursor) {
    const std::string face = WriteFace(24, 32, 30, 200, 90);
    char buffer[16] = "Ada";
    TextInputMode* input = manager_->OpenTextInput("Name:", buffer, 12, nullptr, face.c_str());
    DrawOnBlack();
    WriteScreenPicture(Screen(), "text_input.png");
    const TextBox& box = input->Box();
    EXPECT_EQ(CountColour(box.left, box.bottom - 32, box.left + 24, box.bottom, 30, 200, 90),
              24 * 32);
    TextWriter& font = *GetDefaultFontWriter();
    const int x = box.left + 24 + 15;
    const int lineY = box.top + 15 + 2 * font.GetLineHeight();
    EXPECT_GT(CountText(x, box.top + 15, box.right, box.top + 15 + font.GetLineHeight()), 0)
        << "the prompt";
    EXPECT_EQ(CountText(x, lineY + font.GetLineHeight(), box.right - 15,
                        lineY + font.GetLineHeight() + 1),
              box.right - 15 - x)
        << "the line under the typed text";
    const int cursorX = x + font.MeasureText("Ada");
    EXPECT_EQ(CountText(cursorX, lineY, cursorX + 1, lineY + font.GetLineHeight()),
              font.GetLineHeight())
        << "the cursor after the text";
    os::AdvanceClock(600);
    Screen().Clear(0);
    Frame();
    EXPECT_LT(CountText(cursorX, lineY, cursorX + 1, lineY + font.GetLineHeight()),
              font.GetLineHeight())
        << "the cursor hides after 500 ms";
}

TEST_F(BoxModePictureTest, AChoiceBoxFramesEachAnswerInWhiteAndShowsThePointerWhileActive) {
    const char* const choices[] = {"Stay", "Go"};
    int32_t result = 0;
    ChoiceBox* box = manager_->OpenChoiceBox("Leave the town?", 2, choices, &result, nullptr);
    input_->SetMousePos(150, 150);
    DrawOnBlack();
    WriteScreenPicture(Screen(), "choice_box.png");
    TextWriter& font = *GetDefaultFontWriter();
    const int lineHeight = font.GetLineHeight();
    for (int i = 0; i < 2; ++i) {
        const int left = box->ChoiceCentre(i) - font.MeasureText(choices[i]) / 2 - 3;
        EXPECT_EQ(CountColour(left, box->RowY() - 3, left + 1, box->RowY() + lineHeight + 3, 255,
                              255, 255),
                  lineHeight + 6)
            << "the left edge of answer " << i << "'s frame";
        EXPECT_GT(CountText(left + 3, box->RowY(), left + 3 + font.MeasureText(choices[i]),
                            box->RowY() + lineHeight),
                  0);
    }
    EXPECT_GT(CountColour(150, 150, 162, 166, 48, 48, 64), 0) << "the pointer's outline";

    OpenBeneath();  // the box is no longer active
    Screen().Clear(0);
    Frame();
    EXPECT_EQ(CountColour(150, 150, 162, 166, 48, 48, 64), 0);
}

}  // namespace
}  // namespace velquin::testing
