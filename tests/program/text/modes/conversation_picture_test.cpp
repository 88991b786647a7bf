// Pictures of the conversation mode: a line with a face, a line with the
// speaker's name, and a list of five answers with its arrows, drawn with the
// test game's font, border and arrows into a memory display. Each is written
// as a PNG into the build's tests folder for a person to look at.
#include <algorithm>
#include <string>

#include "program/text/writer/text_box.h"
#include "tests/program/text/modes/conversation_fixture.h"
#include "tools/picture_io/picture_writers.h"
#include "tools/picture_io/png_files.h"

namespace velquin::testing {
namespace {

// Draws whole conversations into a memory surface and checks the result by counting pixels in
// rectangles. The fixture fixes the box's look in the settings before a test opens a conversation.
// Show then opens the entry, sends keys and redraws on black, after which the test saves the
// picture and measures areas placed relative to the box. CountColour, CountInk and Block all read
// the screen through Count, so they see whatever was drawn last; a test that draws again must take
// its measurements first.
struct Area {
    int left, top, right, bottom;  // right and bottom exclusive
};

class ConversationPictureTest : public ConversationModeTest {
  protected:
    void SetUp() override {
        ConversationModeTest::SetUp();
        VariableTable& settings = *SettingsVariables();
        settings.SetString("TextBoxBorder", "defaultbox.npx");
        settings.SetInt("TextBoxStyle", 1);
        settings.SetInt("TextBoxRed", 24);
        settings.SetInt("TextBoxGreen", 40);
        settings.SetInt("TextBoxBlue", 88);
        settings.SetInt("TextRed", 255);
        settings.SetInt("TextGreen", 248);
        settings.SetInt("TextBlue", 220);
    }

    Surface& Screen() { return *display_.GetBackBuffer(); }

    // Shows the conversation from that entry after the keys, on a black screen.
    ConversationMode& Show(uint32_t start, const std::vector<uint32_t>& keys = {}) {
        ConversationMode* mode = Open(start);
        Frame();
        // The keys come after a first frame and before the clear, so what the earlier frames drew
        // is wiped and the measured screen holds only the last frame.
        Press(keys);
        Screen().Clear(0);
        Frame();
        return *mode;
    }

    void WritePicture(const std::string& name) { WriteScreenPicture(Screen(), name); }

    // The colour is converted by the surface itself, so the comparison is between stored pixel
    // values. Colours that the surface's format rounds to the same value count as equal.
    int CountColour(const Area& area, uint8_t red, uint8_t green, uint8_t blue) {
        const uint32_t colour = Screen().RgbToPixel(red, green, blue);
        return Count(area, [colour](uint32_t pixel) { return pixel == colour; });
    }

    // Pixels that differ from the box's fill, sampled at the box's centre row
    // end, where nothing is written.
    int CountInk(const Area& area, const TextBox& box) {
        // The sample lies 30 pixels in from the right edge and 20 up from the bottom. Text
        // reaching that point would become the "fill", and the true background would then count as
        // ink.
        const uint32_t fill = Screen().GetPixelChecked(box.right - 30, box.bottom - 20);
        return Count(area, [fill](uint32_t pixel) { return pixel != fill; });
    }

    // Calls the test once for each pixel, row by row from the left, and counts the true results.
    // An empty area gives 0. Block depends on this order.
    template <typename Test>
    int Count(const Area& area, Test&& test) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += test(Screen().GetPixelChecked(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    std::vector<uint32_t> Block(const Area& area) {
        std::vector<uint32_t> pixels;
        // Count serves only as the walk here, so the lambda returns false and the total is
        // ignored. Two blocks compare equal only if the pixels match in the same order.
        Count(area, [&pixels](uint32_t pixel) {
            pixels.push_back(pixel);
            return false;
        });
        return pixels;
    }
};

TEST_F(ConversationPictureTest, AFaceSitsAtTheBoxsBottomLeftAndNoNameIsWritten) {
    const std::filesystem::path face =
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "art" / "faces" / "conversation_face.pcx";
    std::filesystem::create_directories(face.parent_path());
    // Called before the file is written, because a failed ASSERT_TRUE leaves the test at once and
    // would skip a later call.
    RemoveAfterTest(face);
    tools::RgbPicture picture{24, 32, {}};
    // Three bytes are appended per pixel, so the 24 by 32 picture holds 768 pixels in 2304 bytes,
    // all of one colour.
    for (int i = 0; i < 24 * 32; ++i) {
        picture.rgb.insert(picture.rgb.end(), {30, 200, 90});
    }
    ASSERT_TRUE(tools::SaveFile(face.string(), tools::WritePcx24(picture)));
    talk_->Speakers().AddSpeakerWithId(3, "Ada", true, "conversation_face.pcx");
    AddLine(1, "The face speaks, and its name stays unwritten.", 2);

    const TextBox& box = Show(1).Box();
    WritePicture("conversation_face.png");
    // All 768 pixels must show the face's colour, so the face is flush with the corner, unscaled,
    // and nothing is written over it.
    EXPECT_EQ(CountColour({box.left, box.bottom - 32, box.left + 24, box.bottom}, 30, 200, 90),
              24 * 32);
    EXPECT_EQ(CountColour({box.left, box.top, box.right, box.bottom - 32}, 30, 200, 90), 0);
    // Without a face, writing starts 10 pixels inside the box. This strip, 14 pixels wide and
    // above the face, would catch a name or a line that was not moved aside.
    EXPECT_EQ(CountInk({box.left + 10, box.top + 10, box.left + 24, box.bottom - 32}, box), 0)
        << "no name where the text would start without a face";
    EXPECT_GT(CountInk({box.left + 24, box.top + 10, box.right, box.top + 30}, box), 0)
        << "the text starts right of the face";
}

TEST_F(ConversationPictureTest, AShownNameIsWrittenInBoldAboveTheText) {
    talk_->Speakers().AddSpeakerWithId(3, "Ada", true, "");
    AddLine(1, "The name is written above me.", 2);

    const TextBox& box = Show(1).Box();
    WritePicture("conversation_name.png");
    TextWriter& font = *GetDefaultFontWriter();
    // A row is one and a half line heights, rounded down: a line height of 11 gives 33 / 2 = 16.
    const int32_t rowHeight = font.GetLineHeight() * 3 / 2;
    const Area nameRow{box.left + 10, box.top + 10, box.right - 10,
                       box.top + 10 + font.GetLineHeight()};
    // Copied now, because drawName below clears the screen and draws over it.
    const std::vector<uint32_t> shown = Block(nameRow);
    const Area textRow{box.left + 10, box.top + 10 + rowHeight, box.right - 10, box.bottom - 10};
    const int textInk = CountInk(textRow, box);
    EXPECT_GT(textInk, 0);
    // The first column, one space wide, must stay empty. The ink found just before shows that the
    // row does hold text, so the emptiness is an indent.
    EXPECT_EQ(CountInk({box.left + 10, textRow.top, box.left + 10 + font.GetCharWidth(' '),
                        box.bottom - 10},
                       box),
              0)
        << "the text is indented by a space";

    // The same name drawn in bold, and plainly, on the box alone.
    auto drawName = [&](const char* name) {
        Screen().Clear(0);
        OpenMode()->Box().Draw();
        font.SetColor(-1, -1, -1);
        font.DrawMarkupText(name, box.left + 10, box.top + 10, box.right - box.left - 20, 86);
        return Block(nameRow);
    };
    EXPECT_EQ(shown, drawName("#BOLD#Ada#ENDBOLD#"));
    // Guards the check above: if the bold markup made no difference to the pixels, the equality
    // would prove nothing about bold.
    EXPECT_NE(shown, drawName("Ada"));
}

TEST_F(ConversationPictureTest, TheListMarksTheSelectedAnswerAndItsArrowsShowWhatLiesBeyond) {
    AddAnswers(AddChoice(10, {}), 5);
    struct Case {
        std::vector<uint32_t> keys;
        int selectedRow;
        bool up;
        bool down;
        const char* picture;
    };
    // Five answers share three rows. Up from the first answer wraps to the last, so answers 2 to 4
    // (counted from 0) show and nothing lies below. Three times down selects answer 3 in the last
    // row, so answers 1 to 3 show, with one hidden on either side.
    const std::vector<Case> cases = {
        {{}, 0, false, true, "conversation_choice_top.png"},
        {{kUpKey}, 2, true, false, "conversation_choice_bottom.png"},
        {{kDownKey, kDownKey, kDownKey}, 2, true, true, "conversation_choice_middle.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ConversationMode& mode = Show(10, c.keys);
        const TextBox& box = mode.Box();
        WritePicture(c.picture);
        const int32_t rowHeight = GetDefaultFontWriter()->GetLineHeight() * 3 / 2;
        for (int row = 0; row < 3; ++row) {
            const int rowTop = box.top + 10 + row * rowHeight;
            // The marker is looked for in the first 8 pixels of the row, while the label's ink is
            // counted from 30 pixels in, so a marker alone cannot pass for a label.
            const Area marker{box.left + 10, rowTop, box.left + 18, rowTop + 11};
            EXPECT_EQ(CountColour(marker, 255, 120, 40) > 0, row == c.selectedRow) << row;
            EXPECT_GT(CountInk({box.left + 30, rowTop, box.right - 30, rowTop + rowHeight}, box), 0)
                << "label of row " << row;
        }
        const Area upArrow{box.right - 25, box.top - 13, box.right - 14, box.top - 7};
        // The arrow's area reaches one row below the box, so it is cut at the screen's height for
        // a box that ends at the bottom edge.
        const Area downArrow{box.right - 25, box.bottom - 5, box.right - 14,
                             std::min(box.bottom + 1, Screen().height)};
        EXPECT_EQ(CountColour(upArrow, 240, 200, 80) > 0, c.up);
        EXPECT_EQ(CountColour(downArrow, 240, 200, 80) > 0, c.down);
        // The next case needs a freshly opened list with its first answer selected. Neither mode
        // nor box may be used after this.
        manager_->CloseMode(&mode);
        Frame();
    }
}

}  // namespace
}  // namespace velquin::testing
