// The font, text and text-box services, called through the filled services
// table, with the fonts and text boxes in the program-wide service tables and
// a memory display as the display every mode draws into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/core/program_state.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box_table.h"
#include "tests/program/text/text_box_fixture.h"

namespace velquin::testing {
namespace {

constexpr uint32_t kNoEntry = 999;
constexpr const char* kNarrowFont = "narrow.npx";
constexpr const char* kWideFont = "wide.npx";

// Gives the text services two fonts of known glyph width and a cleared screen, so that widths and
// pixel positions can be worked out by hand. What the services create is looked up directly in the
// program-wide tables.
class TextServicesTest : public TextBoxFixture {
  protected:
    TextServicesTest() : services_(GetEngineServices()) {}

    // The base fixture comes first because the files and the display used here are its own. The
    // fonts are written under Art/ but loaded by bare name. The previous mode manager is
    // remembered so that TearDown can put it back.
    void SetUp() override {
        TextBoxFixture::SetUp();
        WriteFont(std::string("Art/") + kNarrowFont, 3);
        WriteFont(std::string("Art/") + kWideFont, 5);
        savedManager_ = Program().modeManager;
        Program().modeManager = AcquireModeManager(&display_, nullptr);
        Screen().Clear(0);
    }
    // Fonts and text boxes are dropped while the mode manager and the display still exist. The
    // saved manager goes back only after this one is released, and the base fixture is torn down
    // last.
    void TearDown() override {
        FontTables()->Clear();
        TextBoxTables()->Clear();
        ReleaseModeManager();
        Program().modeManager = savedManager_;
        TextBoxFixture::TearDown();
    }

    // Every character code has a solid glyph of that width, 6 pixels high.
    void WriteFont(const std::string& path, int glyphWidth) {
        // With 128 equal glyphs a text's width is its length times glyphWidth: "abcd" is 4 * 3 =
        // 12 in the narrow font and 4 * 5 = 20 in the wide one.
        WriteSet(path, std::vector<TileSpec>(128, TileSpec{glyphWidth, 6, {255, 255, 255}}));
    }
    // The pointer is borrowed from the table's entry. The handle must be live, because the entry
    // is used without a check for null.
    TextWriter* WriterOf(uint32_t font) { return FontTables()->Get(font)->writer.get(); }
    TextBox* BoxOf(uint32_t textBox) { return TextBoxTables()->Get(textBox)->box.get(); }
    // Relies on SetUp having cleared the screen to 0, so any other value is something drawn.
    bool ScreenIsBlank() {
        for (int y = 0; y < Screen().height; ++y) {
            for (int x = 0; x < Screen().width; ++x) {
                if (Pixel(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    EngineServices& services_;

  private:
    ModeManager* savedManager_ = nullptr;
};

TEST_F(TextServicesTest, WithoutTheFontsEntryOrADefaultFontNothingIsDrawnNorMeasured) {
    // Loading a font does not make it the default. The wide font is in the table, yet neither
    // handle below reaches it.
    services_.LoadFont(kWideFont);
    for (uint32_t font : {uint32_t{0}, kNoEntry}) {
        SCOPED_TRACE(font);
        EXPECT_EQ(services_.DrawFontText("Hello", font, 10, 10, 0, 0), 0);
        EXPECT_EQ(services_.GetTextWidth(font, "Hello"), 0);
    }
    // The setting stores only a name. No loaded font is called "Default", so the fallback still
    // finds nothing.
    services_.SetDefaultFont("Default");
    EXPECT_EQ(services_.DrawFontText("Hello", kNoEntry, 10, 10, 0, 0), 0)
        << "no entry of that name";
    EXPECT_TRUE(ScreenIsBlank());
}

TEST_F(TextServicesTest, AHandleWithoutEntryMeansTheDefaultFont) {
    const uint32_t narrow = services_.LoadFont(kNarrowFont);
    services_.LoadFont(kWideFont);
    services_.SetDefaultFont(kWideFont);
    EXPECT_EQ(services_.GetTextWidth(narrow, "abcd"), 12);
    // The answer of 20 rather than 12 shows that the wide default font was measured, for an
    // unknown handle and for 0 alike.
    EXPECT_EQ(services_.GetTextWidth(kNoEntry, "abcd"), 20);
    EXPECT_EQ(services_.GetTextWidth(0, "abcd"), 20);
    // Once deleted, the handle is treated like one that never existed, so the same call goes from
    // 12 to 20.
    services_.DeleteFont(narrow);
    EXPECT_FALSE(FontTables()->IsLive(narrow));
    EXPECT_EQ(services_.GetTextWidth(narrow, "abcd"), 20) << "a deleted font is no entry";
}

TEST_F(TextServicesTest, DrawingTextAnswersWhereItStoppedOnTheModeDisplay) {
    const uint32_t font = services_.LoadFont(kNarrowFont);
    // The result is the 4 characters drawn, not a pixel position. They cover x from 20 to 31 (4 *
    // 3 pixels) and y from 30 to 35, so the two pixels checked next are opposite corners, and (20,
    // 29) lies just above.
    EXPECT_EQ(services_.DrawFontText("abcd", font, 20, 30, 0, 0), 4);
    EXPECT_NE(Pixel(20, 30), 0u);
    EXPECT_NE(Pixel(31, 35), 0u);
    EXPECT_EQ(Pixel(20, 29), 0u);
    EXPECT_EQ(services_.DrawFontText(nullptr, font, 20, 30, 0, 0), 0);
    EXPECT_EQ(services_.GetTextWidth(font, nullptr), 0);
}

TEST_F(TextServicesTest, AFontWithoutNameOrWithoutItsSetDrawsNothing) {
    // A null name still makes an entry with a handle other than 0, and so the default font does
    // not step in. The fallback depends on whether the entry exists, not on whether its font can
    // draw.
    const uint32_t unnamed = services_.LoadFont(nullptr);
    const uint32_t missing = services_.LoadFont("missing.npx");
    ASSERT_NE(unnamed, 0u);
    services_.LoadFont(kWideFont);
    services_.SetDefaultFont(kWideFont);
    for (uint32_t font : {unnamed, missing}) {
        SCOPED_TRACE(font);
        EXPECT_EQ(services_.DrawFontText("abcd", font, 20, 30, 0, 0), 0);
        EXPECT_EQ(services_.GetTextWidth(font, "abcd"), 0);
    }
    EXPECT_TRUE(ScreenIsBlank());
}

TEST_F(TextServicesTest, EveryLoadAddsAnEntryAlsoForANameHeldAlready) {
    // Loads are not shared by name. Each handle has its own writer, so a colour set through one
    // does not reach the other, and each handle has to be deleted for itself.
    const uint32_t first = services_.LoadFont(kNarrowFont);
    const uint32_t second = services_.LoadFont(kNarrowFont);
    EXPECT_NE(first, second);
    EXPECT_EQ(FontTables()->LiveCount(), 2u);
    EXPECT_NE(WriterOf(first), WriterOf(second));
}

TEST_F(TextServicesTest, SetFontColorWithHandleZeroChangesNoWriter) {
    const uint32_t own = services_.LoadFont(kNarrowFont);
    const uint32_t byDefault = services_.LoadFont(kWideFont);
    services_.SetDefaultFont(kWideFont);
    const uint32_t white = Screen().RgbToPixel(255, 255, 255);
    // Handle 0 means the default font when measuring text, but here it means no font at all, and
    // both writers stay white.
    services_.SetFontColor(0, 255, 0, 0);
    EXPECT_EQ(WriterOf(own)->TextColor(), white);
    EXPECT_EQ(WriterOf(byDefault)->TextColor(), white);

    services_.SetFontColor(own, 0, 0, 255);
    EXPECT_EQ(WriterOf(own)->TextColor(), Screen().RgbToPixel(0, 0, 255));
    EXPECT_EQ(WriterOf(byDefault)->TextColor(), white);
    // An unknown handle other than 0 does fall back to the default font. The wide font turns
    // green, while the narrow one keeps the blue it was given.
    services_.SetFontColor(kNoEntry, 0, 255, 0);
    EXPECT_EQ(WriterOf(byDefault)->TextColor(), Screen().RgbToPixel(0, 255, 0));
    EXPECT_EQ(WriterOf(own)->TextColor(), Screen().RgbToPixel(0, 0, 255));
}

TEST_F(TextServicesTest, TheDefaultAndSmallFontNamesAreTextSettings) {
    EXPECT_EQ(services_.GetDefaultFont(), nullptr);
    EXPECT_EQ(services_.GetSmallFont(), nullptr);
    services_.SetDefaultFont("Default");
    services_.SetSmallFont("Small");
    EXPECT_STREQ(services_.GetDefaultFont(), "Default");
    EXPECT_STREQ(services_.GetSmallFont(), "Small");
    // The names live in the settings under these keys, so code that reads the settings directly
    // sees the same values as the services.
    EXPECT_STREQ(static_cast<const char*>(Settings().GetValue("DefaultFont", kTextVariable)),
                 "Default");
    EXPECT_STREQ(static_cast<const char*>(Settings().GetValue("SmallFont", kTextVariable)),
                 "Small");
}

TEST_F(TextServicesTest, ACreatedTextBoxKeepsTheDefaultsThatItsArgumentsLeave) {
    // With style -1 the colour arguments of 7 are not taken over, and the box keeps -1 in all
    // three, which lets the settings decide when it is drawn. Placement 3 gives kExplicit here,
    // while -1 in the next call gives kBottom.
    const uint32_t fromSettings = services_.CreateTextBox(-1, 3, 7, 7, 7);
    const uint32_t ownStyle = services_.CreateTextBox(1, -1, 0, 0, 0);
    ASSERT_NE(fromSettings, 0u);
    ASSERT_NE(ownStyle, 0u);
    const TextBox& first = *BoxOf(fromSettings);
    EXPECT_EQ(first.style, -1);
    EXPECT_EQ(first.placement, TextBox::kExplicit);
    EXPECT_EQ(first.red, -1);
    EXPECT_EQ(first.green, -1);
    EXPECT_EQ(first.blue, -1);
    EXPECT_EQ(first.GetDisplay(), &display_);
    const TextBox& second = *BoxOf(ownStyle);
    EXPECT_EQ(second.style, 1);
    EXPECT_EQ(second.placement, TextBox::kBottom);
}

TEST_F(TextServicesTest, TheRectOfTheLastLayoutIsReported) {
    const uint32_t box = services_.CreateTextBox(0, -1, 0, 0, 0);
    // The right and bottom passed, 40 and 10, lie before the corner at 100, 50. The layout reports
    // 164 and 114, a box of 64 by 64 from that corner, so the rect read back can differ from the
    // one set.
    services_.SetTextBoxRect(box, 100, 50, 40, 10);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    services_.GetTextBoxRect(box, &left, &top, &right, &bottom);
    EXPECT_EQ(std::vector<int32_t>({left, top, right, bottom}),
              std::vector<int32_t>({100, 50, 164, 114}));
    int32_t untouched = -5;
    // Without an entry the outputs are not written, so a caller has to give them a starting value.
    services_.GetTextBoxRect(kNoEntry, &untouched, &untouched, &untouched, &untouched);
    EXPECT_EQ(untouched, -5);
    // Each output may be null on its own, and the others are still filled in.
    services_.GetTextBoxRect(box, nullptr, &top, nullptr, nullptr);
    EXPECT_EQ(top, 50);
}

TEST_F(TextServicesTest, ADrawnTextBoxFillsTheModeDisplayInItsOwnOrTheSettingsColour) {
    Settings().SetInt("TextBoxStyle", 0);
    Settings().SetInt("TextBoxRed", 20);
    Settings().SetInt("TextBoxGreen", 40);
    Settings().SetInt("TextBoxBlue", 80);
    const uint32_t box = services_.CreateTextBox(-1, -1, 0, 0, 0);
    services_.SetTextBoxRect(box, 100, 50, 164, 114);
    // The box's own colour wins over the three settings. The right edge is not part of the fill,
    // so the pixel at x = 164 stays 0.
    services_.SetTextBoxColor(box, 255, 0, 0);
    services_.DrawTextBox(box);
    EXPECT_EQ(Pixel(120, 60), Screen().RgbToPixel(255, 0, 0));
    EXPECT_EQ(Pixel(164, 60), 0u);
    // Setting -1 for each part gives the colour back to the settings, and the next draw uses 20,
    // 40, 80.
    services_.SetTextBoxColor(box, -1, -1, -1);
    services_.DrawTextBox(box);
    EXPECT_EQ(Pixel(120, 60), Screen().RgbToPixel(20, 40, 80));
    // Unlike fonts, text boxes have no default to fall back on. These three calls do nothing, and
    // the pixel keeps its colour.
    services_.SetTextBoxColor(kNoEntry, 255, 0, 0);
    services_.DrawTextBox(kNoEntry);
    services_.SetTextBoxRect(kNoEntry, 0, 0, 10, 10);
    EXPECT_EQ(Pixel(120, 60), Screen().RgbToPixel(20, 40, 80));
}

TEST_F(TextServicesTest, DeletingATextBoxGivesBackItsBorderAndItsCacheUse) {
    // The setting has to be there before the box is created, because the box already holds its
    // border, and one use of the sprite cache, before it is first drawn. Deleting the box brings
    // that count back to 0.
    Settings().SetString("TextBoxBorder", kBorderSet);
    const uint32_t box = services_.CreateTextBox(-1, -1, 0, 0, 0);
    ASSERT_NE(BoxOf(box)->Border(), nullptr);
    EXPECT_EQ(SpriteCacheUseCount(), 1);
    services_.DeleteTextBox(box);
    EXPECT_FALSE(TextBoxTables()->IsLive(box));
    EXPECT_EQ(SpriteCacheUseCount(), 0);
    services_.DeleteTextBox(kNoEntry);
}

TEST_F(TextServicesTest, WithoutTheServiceTablesNothingIsMadeAndNothingBreaks) {
    // Every service has to cope with the tables being gone: those with a result answer 0 or null,
    // and the others return without effect.
    DeleteServiceTables();
    EXPECT_EQ(services_.LoadFont(kNarrowFont), 0u);
    EXPECT_EQ(services_.CreateTextBox(0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(services_.DrawFontText("abcd", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(services_.GetTextWidth(0, "abcd"), 0);
    EXPECT_EQ(services_.GetDefaultFont(), nullptr);
    services_.SetDefaultFont("Default");
    services_.SetFontColor(kNoEntry, 1, 2, 3);
    services_.DeleteFont(kNoEntry);
    services_.DrawTextBox(kNoEntry);
    services_.DeleteTextBox(kNoEntry);
    // The tables must exist again before TearDown, which calls Clear through their pointers. The
    // default font set while they were missing was not kept, so the new settings start without
    // one.
    CreateServiceTables();
    EXPECT_EQ(services_.GetDefaultFont(), nullptr);
}

}  // namespace
}  // namespace velquin::testing
