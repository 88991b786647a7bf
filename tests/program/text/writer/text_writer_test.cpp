/*
 * Draws and measures marked-up text with fonts built for the purpose and reads the result back
 * from the pixels of a 320 x 240 display. Each glyph has a white column at its left edge, so the
 * text-coloured pixels of one row give the start of every glyph, and ExpectedColumns works out the
 * same positions from the width rules. SetUp writes the font files before the writer loads one;
 * TearDown frees the writer before it checks the sprite cache. Tags such as bold stay on in the
 * writer from one call to the next, so a test with several cases calls Restart between them.
 */
#include "program/text/writer/text_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin {
namespace {

using tools::NpxFrameSource;
using tools::RgbPicture;

constexpr int kX = 10;
constexpr int kY = 20;
// A row through every glyph's ink, clear of the underline and of the mark
// in row 0.
constexpr int kInkRow = kY + 2;
constexpr int kLineHeight = 8;
// Taller than the other regular glyphs, so that a test can see which character's height moved the
// text down.
constexpr int kHyphenHeight = 10;
// Differs from the regular line height of 8, so a line height wrongly taken from the italic code 0
// would show as 12.
constexpr int kItalicZeroHeight = 12;
constexpr char kMissingGlyph = '~';

// The test font's regular glyphs: distinct widths, a taller '-', none for '~'
// nor for the codes below the space other than 0 and TAB.
int RegularWidth(char character) {
    switch (character) {
        case '\0':
            return 1;
        case '\t':
        case ' ':
            return 3;
        case '-':
            return 2;
        default:
            // Gives 'A' (65) a width of 2 + 1 = 3, 'B' 4, 'C' 5 and 'D' 2. As neighbours differ, a
            // wrong, missing or swapped glyph shifts the columns after it.
            return 2 + character % 4;
    }
}

bool HasRegularGlyph(char character) {
    return character == '\0' || character == '\t' ||
           (character >= ' ' && character < 127 && character != kMissingGlyph);
}

// The italic glyphs are two pixels wider and stop before 'Z'.
int ItalicWidth(char character) {
    return RegularWidth(character) + 2;
}

bool HasItalicGlyph(char character) {
    // 'Z' has a regular glyph but no italic one, which lets a test see whether italic falls back
    // to the regular set.
    return character == '\0' || character == ' ' || (character >= 'A' && character < 'Z');
}

// Column 0 is pure white, pixel (1, 0) blue, the rest transparent.
RgbPicture GlyphPicture(int width, int height) {
    // Zero bytes are black, which the font treats as transparent.
    RgbPicture picture{width, height, std::vector<uint8_t>(3u * width * height, 0)};
    for (int row = 0; row < height; ++row) {
        std::memset(&picture.rgb[3u * row * width], 255, 3);
    }
    if (width > 1) {
        // Byte 5 is the blue of pixel 1 in row 0, at 3 * 1 + 2. In a picture one pixel wide it
        // would belong to the next row, hence the check on the width.
        picture.rgb[5] = 255;
    }
    return picture;
}

// A frame that does not decode: the set has no glyph there.
NpxFrameSource NoGlyph(int code) {
    return tools::MakeNpxFrame("none" + std::to_string(code), RgbPicture{});
}

// Frames 0 to count - 1; `has` tells which codes get a glyph.
std::vector<NpxFrameSource> Sequence(int count, const std::string& prefix, auto&& has, auto&& width,
                                     auto&& height) {
    // A frame's index is its character code, so a code without a glyph still needs an entry;
    // leaving it out would shift every later glyph.
    std::vector<NpxFrameSource> frames;
    for (int code = 0; code < count; ++code) {
        // Where char is signed, codes from 128 on turn negative here. The check for a glyph
        // therefore gets the int code, and only the size functions get the character.
        const auto character = static_cast<char>(code);
        frames.push_back(
            has(code) ? tools::MakeNpxFrame(prefix + std::to_string(code),
                                            GlyphPicture(width(character), height(character)))
                      : NoGlyph(code));
    }
    return frames;
}

std::string FontFile() {
    // Frames 128 to 255 exist too: the writer must not reach them.
    auto regular = Sequence(
        256, "r", [](int code) { return code >= 128 || HasRegularGlyph(static_cast<char>(code)); },
        [](char character) { return character < 0 ? 3 : RegularWidth(character); },
        [](char character) { return character == '-' ? kHyphenHeight : kLineHeight; });
    // The count 'Z' stops at frame 89, so the italic sequence ends before 'Z' itself. It is the
    // second sequence of the set, after the regular one.
    auto italic = Sequence(
        'Z', "i", [](int code) { return HasItalicGlyph(static_cast<char>(code)); }, ItalicWidth,
        [](char character) { return character == '\0' ? kItalicZeroHeight : kLineHeight; });
    const tools::Bytes bytes = tools::WriteNpx(100, {regular, italic});
    return std::string(bytes.begin(), bytes.end());
}

// Only ' ' and 'A': no glyph for code 0.
std::string BareFontFile() {
    // The count 'B' makes frames 0 to 65, so 'A' is the last one and 'B' lies past the end of the
    // set.
    auto frames = Sequence(
        'B', "b", [](int code) { return code == ' ' || code == 'A'; }, RegularWidth,
        [](char) { return kLineHeight; });
    const tools::Bytes bytes = tools::WriteNpx(100, {frames});
    return std::string(bytes.begin(), bytes.end());
}

class TextWriterTest : public testing::TempGameDir {
  protected:
    TextWriterTest() : display_(nullptr, 0) {}

    void SetUp() override {
        TempGameDir::SetUp();
        WriteFile("testfont.npx", FontFile());
        WriteFile("bare.npx", BareFontFile());
        ASSERT_TRUE(display_.SetMode(320, 240, 16, false));
        Target().Clear(Background());
        writer_ = std::make_unique<TextWriter>(&display_);
        writer_->SetFont("testfont.npx");
        ASSERT_NE(writer_->GetFont(), nullptr);
    }
    void TearDown() override {
        // The writer holds a use of the sprite cache until it is destroyed, so it has to go before
        // the count is checked.
        writer_.reset();
        DeleteServiceTables();
        EXPECT_EQ(SpriteCacheUseCount(), 0) << "the writer gives its use of the cache back";
        TempGameDir::TearDown();
    }

    Surface& Target() { return *display_.GetBackBuffer(); }
    uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
        return Target().RgbToPixel(red, green, blue);
    }
    // Grey and not black, so that transparent pixels can be told from text painted in colour 0, 0,
    // 0.
    uint32_t Background() { return Rgb(64, 64, 64); }
    uint32_t Pixel(int x, int y) { return Target().GetPixelChecked(x, y); }

    TextWriter& Writer() { return *writer_; }
    int32_t Draw(std::string_view text, int32_t width = 0, int32_t height = 0) {
        return writer_->DrawMarkupText(text, kX, kY, width, height);
    }
    // Clears the screen and the four style flags only. Text colour, shadow colour and tinted keep
    // their values, so a test that changes those has to set them again itself.
    void Restart() {
        Target().Clear(Background());
        writer_->bold = writer_->italic = writer_->underline = writer_->shadow = false;
    }

    // The x of every pixel of the row in the colour, by default the text colour.
    std::vector<int> InkColumns(int row, std::optional<uint32_t> colour = std::nullopt) {
        // The colour is read at the time of the call. After a text that changes colour midway,
        // only the glyphs in the last colour are found.
        const uint32_t ink = colour.value_or(writer_->TextColor());
        std::vector<int> columns;
        for (int x = 0; x < Target().width; ++x) {
            if (Pixel(x, row) == ink) {
                columns.push_back(x);
            }
        }
        return columns;
    }

    // The rows of the column in the text colour.
    std::vector<int> InkRows(int column) {
        std::vector<int> rows;
        for (int y = 0; y < Target().height; ++y) {
            if (Pixel(column, y) == writer_->TextColor()) {
                rows.push_back(y);
            }
        }
        return rows;
    }

    // The rows of lines of glyphs as tall as the line height, starting at `tops`.
    static std::vector<int> LineRows(std::initializer_list<int> tops) {
        std::vector<int> rows;
        for (int top : tops) {
            for (int row = top; row < top + kLineHeight; ++row) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // Where the glyphs' white columns land when drawn from `x` on one line.
    static std::vector<int> ExpectedColumns(std::string_view glyphs, int x = kX, bool bold = false,
                                            bool italic = false) {
        // Builds the list in rising x, the order in which InkColumns scans. Bold draws a glyph at
        // x and x + 1 and moves on one pixel further, so bold "AB" from 10 gives 10, 11, 14, 15. A
        // character without a glyph adds no column and takes no width.
        std::vector<int> columns;
        for (char character : glyphs) {
            if (!(italic ? HasItalicGlyph(character) : HasRegularGlyph(character))) {
                continue;
            }
            columns.push_back(x);
            if (bold) {
                columns.push_back(x + 1);
            }
            x += (italic ? ItalicWidth(character) : RegularWidth(character)) + (bold ? 1 : 0);
        }
        return columns;
    }

    // Counts regular widths whatever the writer's flags, as MeasureText does: "AB" is 3 + 4 = 7,
    // and a missing glyph adds 0.
    static int Width(std::string_view glyphs) {
        int width = 0;
        for (char character : glyphs) {
            width += HasRegularGlyph(character) ? RegularWidth(character) : 0;
        }
        return width;
    }

    RawDisplay display_;
    std::unique_ptr<TextWriter> writer_;
};

TEST_F(TextWriterTest, ANewWriterIsPlainWhiteOnGreyShadow) {
    EXPECT_EQ(Writer().TextColor(), Rgb(255, 255, 255));
    EXPECT_EQ(Writer().ShadowColor(), Rgb(127, 127, 127));
    EXPECT_FALSE(Writer().tinted || Writer().bold || Writer().underline || Writer().shadow ||
                 Writer().italic);
    EXPECT_EQ(Writer().GetLineHeight(), kLineHeight);
    EXPECT_EQ(Writer().GetCharWidth('C'), RegularWidth('C'));
    EXPECT_EQ(Writer().GetCharWidth(kMissingGlyph), 0);
    EXPECT_EQ(Writer().GetCharWidth('\xC9'), 0) << "codes of 128 and more have no glyph";
}

TEST_F(TextWriterTest, WithoutDisplayOrFontNothingIsDrawnNorMeasured) {
    TextWriter noFont(&display_);
    // -1 tells that drawing was impossible, even for an empty text. With a display and a font an
    // empty text gives 0, so the two results must not be mixed up.
    EXPECT_EQ(noFont.DrawMarkupText("AB", kX, kY, 0, 0), -1);
    EXPECT_EQ(noFont.DrawMarkupText("", kX, kY, 0, 0), -1);
    EXPECT_EQ(noFont.MeasureText("AB"), 0);
    EXPECT_EQ(noFont.GetLineHeight(), 0);
    EXPECT_EQ(noFont.GetCharWidth('A'), 0);
    noFont.SetFont("missing.npx");
    // A set that cannot be loaded leaves the writer without a font, which then behaves like one
    // that never had any.
    EXPECT_EQ(noFont.GetFont(), nullptr);

    TextWriter noDisplay(nullptr);
    noDisplay.SetFont("testfont.npx");
    EXPECT_EQ(noDisplay.DrawMarkupText("AB", kX, kY, 0, 0), -1);
    noDisplay.SetColor(255, 0, 0);
    // Without a display the colour stays 0 even after SetColor.
    EXPECT_EQ(noDisplay.TextColor(), 0u);
    EXPECT_EQ(InkColumns(kInkRow), std::vector<int>{});
}

TEST_F(TextWriterTest, WritersShareTheFontAndGiveItBack) {
    SpriteCache* cache = AcquireSpriteCache(&display_);
    {
        TextWriter other(&display_);
        other.SetFont("TestFont.npx");
        // The same set is found although the case of the name differs, so both writers count as
        // users of one cache entry.
        EXPECT_EQ(other.GetFont(), Writer().GetFont());
        EXPECT_EQ(cache->UseCountOf("testfont.npx"), 2);
        other.SetFont("testfont.npx");
        // Setting the same font again takes a new use and gives the old one back; without the
        // second step the count would be 3.
        EXPECT_EQ(cache->UseCountOf("testfont.npx"), 2) << "the previous font is given back";
        other.SetFont("bare.npx");
        EXPECT_EQ(cache->UseCountOf("testfont.npx"), 1);
    }
    // The other writer went out of scope, and its destructor gave back the last font it held.
    EXPECT_EQ(cache->UseCountOf("bare.npx"), 0);
    ReleaseSpriteCache();
}

TEST_F(TextWriterTest, WhiteGlyphPixelsTakeTheTextColourAndOthersStay) {
    Writer().SetColor(255, 0, 0);
    EXPECT_EQ(Draw("AB"), 2);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB"));
    // The blue pixel keeps its own colour: only pure white in the glyph stands for the text
    // colour.
    EXPECT_EQ(Pixel(kX + 1, kY), Rgb(0, 0, 255));
    EXPECT_EQ(Pixel(kX + 2, kY), Background()) << "colour 0 is transparent";
    EXPECT_EQ(Pixel(kX, kY + kLineHeight), Background());
    EXPECT_EQ(Draw(""), 0);
}

TEST_F(TextWriterTest, TintedGlyphsAreAHalfTintOverTheBackground) {
    Writer().tinted = true;
    Draw("A");
    const uint32_t tint = Pixel(kX, kInkRow);
    EXPECT_NE(tint, Background());
    EXPECT_NE(tint, Writer().TextColor());
    // This pixel is blue in the glyph and would stay blue in untinted text.
    EXPECT_EQ(Pixel(kX + 1, kY), tint) << "every glyph pixel but 0 is tinted alike";
    EXPECT_EQ(Pixel(kX + 2, kInkRow), Background());
}

TEST_F(TextWriterTest, TagsAndHashesDrawOnlyTheirText) {
    struct Case {
        std::string_view text;
        std::string_view drawn;
    };
    // A '#' that opens no tag disappears, except before a space, where it is drawn. "#BOLDER#" is
    // not a tag although it begins like one, so its letters remain. The literal with \xFF is split
    // in two because a hex escape would otherwise swallow the 'B' that follows.
    const Case cases[] = {
        {"A#Underline#B#endUNDERLINE#C", "ABC"},
        {"#iTaLiC##EndItalic#AB", "AB"},
        {"#bold##ENDbold#AB", "AB"},
        {"A# B", "A# B"},
        {"A#word", "Aword"},
        {"A#BOLDER#", "ABOLDER"},
        {"AB#", "AB"},
        {"#", ""},
        {"A\xC9\xFF"
         "B",
         "AB"},
        {"A~B", "AB"},
        {"#COLOR=255,255,255#AB", "AB"},
        {"#ENDSHADOW#A", "A"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        Restart();
        // The answer counts characters read, not glyphs drawn: tags, dropped hashes and codes
        // without a glyph are included.
        EXPECT_EQ(Draw(test.text), static_cast<int32_t>(test.text.size()));
        EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns(test.drawn));
        EXPECT_FALSE(Writer().bold || Writer().italic || Writer().underline || Writer().shadow);
    }
}

// The count leaves out the leading '#': "#BOLD#x" gives 5, for "BOLD#". A result of 0 does not
// always mean that nothing happened, since a shadow tag without its closing '#' still switches the
// shadow on.
TEST_F(TextWriterTest, ParseTagAppliesTheTagAndCountsItsCharacters) {
    struct Case {
        std::string_view rest;
        int32_t consumed;
        // A pointer to member lets each case name the flag that it watches.
        bool TextWriter::*flag;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"#BOLD#x", 5, &TextWriter::bold, false, true},
        {"#bold#", 5, &TextWriter::bold, false, true},
        {"#EndBold#", 8, &TextWriter::bold, true, false},
        {"#Italic#x", 7, &TextWriter::italic, false, true},
        {"#enditalic#", 10, &TextWriter::italic, true, false},
        {"#UnderLine#", 10, &TextWriter::underline, false, true},
        {"#endunderline#", 13, &TextWriter::underline, true, false},
        {"#shadow=1,2,3#x", 13, &TextWriter::shadow, false, true},
        {"#SHADOW=1,2,3", 0, &TextWriter::shadow, false, true},
        {"#EndShadow#", 10, &TextWriter::shadow, true, false},
        {"#BOLDLY#", 0, &TextWriter::bold, false, false},
        {"#BOLD", 0, &TextWriter::bold, false, false},
        {"# BOLD#", 0, &TextWriter::bold, false, false},
        {"#ENDBOLD", 0, &TextWriter::bold, true, true},
        {"#", 0, &TextWriter::bold, false, false},
        {"", 0, &TextWriter::bold, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.rest));
        Restart();
        // The flag is preset per case, so an end tag has something to switch off and a rejected
        // tag can be seen to leave the flag as it was.
        Writer().*test.flag = test.before;
        EXPECT_EQ(Writer().ParseTag(test.rest), test.consumed);
        EXPECT_EQ(Writer().*test.flag, test.after);
    }
    // "COLOR=1,2,3#" has 12 characters. Without the closing '#' the next call gives 0, so the rest
    // is then drawn as text.
    EXPECT_EQ(Writer().ParseTag("#COLOR=1,2,3#AB"), 12);
    EXPECT_EQ(Writer().ParseTag("#color=1,2,3"), 0);
}

TEST_F(TextWriterTest, ColourTagsSetTheTextColourAndNegativeComponentsTakeTheSettings) {
    // Negative components are looked up in the settings table, which exists only after this call.
    // TearDown deletes it again.
    CreateServiceTables();
    SettingsVariables()->AddInt("TextRed", 10);
    SettingsVariables()->AddInt("TextGreen", 200);
    SettingsVariables()->AddInt("TextBlue", 30);
    struct Case {
        std::string_view text;
        uint8_t red, green, blue;
        std::string_view drawn;
    };
    // Each negative component is replaced on its own, so -1,0,-1 becomes 10, 0, 30, and -5 counts
    // like -1. Reading stops at the first number that is absent or too large, which is why the
    // 255s after it are not taken and the colour is black.
    const Case cases[] = {
        {"#COLOR=255,0,0#AB", 255, 0, 0, "AB"},
        {"#color=-1,-1,-1#AB", 10, 200, 30, "AB"},
        {"#Color=-1,0,-1#AB", 10, 0, 30, "AB"},
        {"#COLOR= +0,255,-5#AB", 0, 255, 30, "AB"},
        // Components that a tag does not give are 0.
        {"#COLOR=0,255#AB", 0, 255, 0, "AB"},
        {"#COLOR=#AB", 0, 0, 0, "AB"},
        {"#COLOR=99999999999,255,255#AB", 0, 0, 0, "AB"},
        {"#COLOR=,255,255#AB", 0, 0, 0, "AB"},
        // Without its closing '#' the colour is set and the rest is text.
        {"#COLOR=255,0,0 AB", 255, 0, 0, "COLOR=255,0,0 AB"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        Restart();
        // Restart leaves the colour alone. Starting from white keeps a case from passing on the
        // colour that the previous one set.
        Writer().SetColor(255, 255, 255);
        EXPECT_EQ(Draw(test.text), static_cast<int32_t>(test.text.size()));
        const uint32_t colour = Rgb(test.red, test.green, test.blue);
        EXPECT_EQ(Writer().TextColor(), colour);
        EXPECT_EQ(InkColumns(kInkRow, colour), ExpectedColumns(test.drawn));
    }
    Writer().SetColor(-1, 7, -1);
    EXPECT_EQ(Writer().TextColor(), Rgb(10, 7, 30));
    Writer().ParseTag("#SHADOW=-1,0,0#");
    // Shadow components do not fall back to the settings: -1 ends up as 255, its low eight bits.
    EXPECT_EQ(Writer().ShadowColor(), Rgb(255, 0, 0)) << "shadow values are taken as they are";
}

TEST_F(TextWriterTest, ShadowIsATintTwoPixelsRightAndDown) {
    Draw("#SHADOW=0,0,255#A");
    EXPECT_TRUE(Writer().shadow);
    EXPECT_EQ(Writer().ShadowColor(), Rgb(0, 0, 255));
    EXPECT_EQ(Pixel(kX, kInkRow), Writer().TextColor()) << "the glyph lies over its shadow";
    // The shadow starts two rows down, at kY + 2, so this row is still untouched.
    EXPECT_EQ(Pixel(kX + 2, kY + 1), Background());
    uint8_t red = 0, green = 0, blue = 0;
    // Row kY + 9 holds the last row of the shadow, kY + 7 moved down by 2. It lies below the
    // glyph, so nothing covers it.
    Target().PixelToRgb(Pixel(kX + 2, kY + kLineHeight + 1), red, green, blue);
    // Only the order of the components is compared, with a margin, because the exact half of a
    // 16-bit colour depends on rounding.
    EXPECT_GT(blue, red + 60);
    EXPECT_GT(red, 0) << "half of the background shows through";

    Restart();
    Draw("#SHADOW=0,0,255##ENDSHADOW#A");
    EXPECT_EQ(Pixel(kX + 2, kY + kLineHeight + 1), Background());
}

TEST_F(TextWriterTest, UnderlineRunsAlongTheLastRowOfTheGlyphs) {
    struct Case {
        std::string_view text;
        int length;
    };
    // Bold widens each glyph by one pixel, and the line follows the drawn width: 7 for "AB" and 7
    // + 2 = 9 in bold.
    const Case cases[] = {
        {"#UNDERLINE#AB", Width("AB")},
        {"#BOLD##UNDERLINE#AB", Width("AB") + 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        Restart();
        Draw(test.text);
        std::vector<int> line;
        for (int x = kX; x < kX + test.length; ++x) {
            line.push_back(x);
        }
        // The glyphs' white columns also cross this row, but they lie within the line and so do
        // not disturb the comparison.
        EXPECT_EQ(InkColumns(kY + kLineHeight - 1), line);
    }
}

TEST_F(TextWriterTest, BoldDrawsTwiceAndStaysOnForTheNextTexts) {
    EXPECT_EQ(Draw("#BOLD#AB"), 8);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB", kX, true));
    Target().Clear(Background());
    Draw("CD");
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("CD", kX, true));
    // The measure stays at 7 although the drawn text takes 9, so a caller that needs the bold
    // width has to add one pixel per glyph.
    EXPECT_EQ(Writer().MeasureText("CD"), Width("CD")) << "bold does not widen a measure";
    // Measuring reads the tags as drawing does and changes the writer's flags. A caller that
    // measures first must expect the state to have moved on.
    EXPECT_EQ(Writer().MeasureText("#EndBold#"), 0);
    EXPECT_FALSE(Writer().bold);
    Writer().MeasureText("#bold#AB");
    EXPECT_TRUE(Writer().bold) << "measuring applies the tags too";
}

TEST_F(TextWriterTest, ItalicDrawsFromTheItalicGlyphsWithoutFallBack) {
    Draw("#ITALIC#AZB");
    // 'Z' has no italic glyph. It is skipped without taking any width and is not replaced by the
    // regular one, so 'B' follows directly after 'A'.
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB", kX, false, true));
    EXPECT_TRUE(Writer().italic);
    // Italic is still on here, yet the measure is the regular 7 and not the italic 5 + 6 = 11.
    EXPECT_EQ(Writer().MeasureText("AB"), Width("AB"));
    // Font metrics come from the regular glyphs whatever the flag says.
    EXPECT_EQ(Writer().GetLineHeight(), kLineHeight);
    EXPECT_EQ(Writer().GetCharWidth('A'), RegularWidth('A'));
}

TEST_F(TextWriterTest, MeasuresRegularGlyphsWithoutTagsNorHashes) {
    struct Case {
        std::string_view text;
        int width;
    };
    // The measure follows what is drawn: tags, lone hashes and missing glyphs add nothing, while a
    // '#' before a space and a colour tag that never closes count as text.
    const Case cases[] = {
        {"AB", Width("AB")},
        // Drawn, so measured.
        {"A# B", Width("A# B")},
        {"#bold#A#endbold#B", Width("AB")},
        {"#ITALIC#AB#ENDITALIC#", Width("AB")},
        {"A\xC9~B", Width("AB")},
        {"#COLOR=1,2,3#AB", Width("AB")},
        {"#COLOR=1,2,3 AB", Width("COLOR=1,2,3 AB")},
        {"AB#", Width("AB")},
        {"", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        EXPECT_EQ(Writer().MeasureText(test.text), test.width);
    }
}

TEST_F(TextWriterTest, AHashBeforeASpaceIsMeasuredWhereItIsDrawn) {
    for (std::string_view text : {"A# B", "# AB", "A #ENDBOLD# B#", "A# #ENDBOLD#B"}) {
        SCOPED_TRACE(std::string(text));
        Restart();
        Draw(text);
        const std::vector<int> ink = InkColumns(kInkRow);
        // Needed because back() on an empty vector is undefined.
        ASSERT_FALSE(ink.empty());
        // The last glyph's white column is its first; it ends at the measure.
        const char last = text.back() == '#' ? 'B' : text.back();
        Restart();
        // For "A# B" the 'B' starts at 10 + 3 + 5 + 3 = 21 and is 4 wide, so it ends at 25. The
        // measure of 15 added to kX gives the same.
        EXPECT_EQ(kX + Writer().MeasureText(text), ink.back() + RegularWidth(last));
    }
}

TEST_F(TextWriterTest, AWordEndingInAHashBeforeASpaceWrapsByItsDrawnWidth) {
    // "AB#" fits beside "CD " only when its '#' is left out of the measure.
    const std::string_view text = "CD AB# EF";
    // The box is 22 - 1 = 21 wide. "CD AB" takes only 17 and would fit, so a measure without the
    // '#' would keep the word on the first line. "AB# EF" takes 22 as well, which puts "EF" on a
    // third line.
    EXPECT_EQ(Draw(text, Width("CD AB#") - 1, 3 * kLineHeight), static_cast<int32_t>(text.size()));
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("CD "));
    EXPECT_EQ(InkColumns(kInkRow + kLineHeight), ExpectedColumns("AB# "));
    EXPECT_EQ(InkColumns(kInkRow + 2 * kLineHeight), ExpectedColumns("EF"));
}

TEST_F(TextWriterTest, APagerTellsTheEndOfATextFromAPageThatShowsNothing) {
    using Page = TextWriter::Page;
    EXPECT_EQ(Draw(""), 0);
    EXPECT_EQ(TextWriter::ReadPageAnswer("", Draw("")), Page::kFinished);
    // An answer of 0 for a text that is not empty means that asking again would give the same page
    // forever, so the pager has to stop.
    EXPECT_EQ(TextWriter::ReadPageAnswer(" AB", Draw(" AB", 100, 0)), Page::kStuck);
    EXPECT_EQ(TextWriter::ReadPageAnswer("AB", Draw("AB", 100, kLineHeight)), Page::kFinished);
    EXPECT_EQ(TextWriter::ReadPageAnswer("AB CD", Draw("AB CD", 100, kLineHeight - 1)),
              Page::kContinues);
    EXPECT_EQ(TextWriter::ReadPageAnswer("AB", -1), Page::kStuck);
}

// Draws the text page by page from each answer, as a conversation does, until
// the pager says stop; the pages' first characters.
std::vector<size_t> PageStarts(TextWriter& writer, std::string_view text, int32_t width,
                               int32_t height) {
    std::vector<size_t> starts;
    for (size_t start = 0;;) {
        starts.push_back(start);
        const std::string_view page = text.substr(start);
        const int32_t answer = writer.DrawMarkupText(page, kX, kY, width, height);
        // The second condition bounds the loop: more pages than characters can only mean that the
        // answers no longer move forward.
        if (TextWriter::ReadPageAnswer(page, answer) != TextWriter::Page::kContinues ||
            starts.size() > text.size()) {
            return starts;
        }
        // The answer counts from the start of the page, so it is added to the position and does
        // not replace it.
        start += static_cast<size_t>(answer);
    }
}

TEST_F(TextWriterTest, PagingEndsBothWhenTheTextIsShownAndWhenAPageShowsNothing) {
    // Every page but the first begins with the space that ended the word before. " CD" takes 3 + 7
    // = 10, just the width of "AB ", so each answer after the first moves on by 3.
    const std::string_view text = "AB CD EF GH";
    // One line a page: every word gets its page.
    EXPECT_EQ(PageStarts(Writer(), text, Width("AB "), kLineHeight),
              (std::vector<size_t>{0, 2, 5, 8}));
    // No line fits: the first page shows its first word, the second nothing.
    EXPECT_EQ(PageStarts(Writer(), text, 100, kLineHeight - 1), (std::vector<size_t>{0, 2}));
}

TEST_F(TextWriterTest, WrapsAtBreaksAndReportsWhereTheBoxFilledUp) {
    const std::string_view text = "AB CD EF GH AB CD";
    const int boxWidth = Width("AB CD");
    const int twoLines = 2 * kLineHeight;
    // The answer 11 points at the space after "GH". That space is drawn at the end of this page
    // and again at the start of the next one.
    EXPECT_EQ(Draw(text, boxWidth, twoLines), 11);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB CD "));
    EXPECT_EQ(InkColumns(kInkRow + kLineHeight), ExpectedColumns("EF GH "));
    EXPECT_EQ(InkColumns(kInkRow + twoLines), std::vector<int>{});

    Restart();
    const std::string_view rest = text.substr(11);
    EXPECT_EQ(Draw(rest, boxWidth, twoLines), static_cast<int32_t>(rest.size()));
    // The leading space takes 3 of the 17 pixels, so " AB CD" at 20 no longer fits and "CD" wraps,
    // although "AB CD" filled one line on the first page.
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns(" AB "));
    EXPECT_EQ(InkColumns(kInkRow + kLineHeight), ExpectedColumns("CD"));
}

TEST_F(TextWriterTest, TheNextLineIsTheHeightOfTheCharacterThatEndedTheWord) {
    EXPECT_EQ(Draw("AB-CD-EF", Width("AB-"), 100), 8);
    // The step down comes from the word that is moved, not from the line that is left. "CD-" ends
    // in '-', 10 high, so the second line starts at 30. "EF" ends at the end of the text, which
    // counts as code 0, 8 high, so the third starts at 38.
    const int second = kY + kHyphenHeight;
    const int third = second + kLineHeight;
    EXPECT_EQ(InkRows(kX), LineRows({kY, second, third}));
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB-"));
    EXPECT_EQ(InkColumns(second + 2), ExpectedColumns("CD-"));
    EXPECT_EQ(InkColumns(third + 2), ExpectedColumns("EF"));
}

TEST_F(TextWriterTest, WordsAndLinesAreMeasuredWithTheRegularGlyphsWhileItalic) {
    const int italicLead = ItalicWidth('A') + ItalicWidth('B') + ItalicWidth(' ');
    // "CD" fits after "AB " by its regular width, not by its italic one.
    EXPECT_EQ(Draw("#ITALIC#AB CD EF", italicLead + Width("CD"), 100), 16);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB CD ", kX, false, true));
    // The second line lies 8 down, the height of the regular code 0; the italic one would give 12.
    EXPECT_EQ(InkRows(kX), LineRows({kY, kY + kLineHeight}));
}

TEST_F(TextWriterTest, AWordIsMeasuredWithoutItsTags) {
    const std::string_view text = "AB CD#endshadow#EF GH";
    // The tag stands inside the word, so the word is "CDEF", 14 wide, which with "AB " just fills
    // the 24. Counting the tag's letters would push the word to the next line.
    EXPECT_EQ(Draw(text, Width("AB CDEF"), 2 * kLineHeight), static_cast<int32_t>(text.size()));
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB CDEF "));
    EXPECT_EQ(InkColumns(kInkRow + kLineHeight), ExpectedColumns("GH"));
}

TEST_F(TextWriterTest, WrapResults) {
    struct Case {
        std::string_view text;
        int32_t width;
        int32_t height;
        int32_t result;
    };
    // In " AB" the leading space ends an empty first word at position 0. That empty word is what
    // stands when no line fits, so the answer is 0, while "AB CD" gives 2 under the same
    // condition.
    const Case cases[] = {
        // Width 0: one line, the height never tested.
        {"AB CD EF GH AB CD EF GH", 0, 0, 23},
        // A word wider than the box stands whole on the first line.
        {"ABCDEFGH", 5, kLineHeight, 8},
        {"ABCDEFGH IJ", 5, kLineHeight, 8},
        // The first word stands even when no line fits.
        {"AB CD", 100, kLineHeight - 1, 2},
        {" AB", 100, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        Restart();
        EXPECT_EQ(Draw(test.text, test.width, test.height), test.result);
    }
    Restart();
    Draw("AB CD EF GH AB CD EF GH", 0, 0);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("AB CD EF GH AB CD EF GH"));
}

TEST_F(TextWriterTest, AFontWithoutCodeZeroWrapsWithoutMovingDown) {
    Writer().SetFont("bare.npx");
    EXPECT_EQ(Writer().GetLineHeight(), 0);
    EXPECT_EQ(Writer().GetCharWidth('B'), 0);
    // The last word is ended by the terminating 0, whose glyph is missing.
    EXPECT_EQ(Draw("A A", 1, 0), 3);
    EXPECT_EQ(InkColumns(kInkRow), ExpectedColumns("A "));
    EXPECT_EQ(InkColumns(kInkRow + kLineHeight), std::vector<int>{});
}

TEST_F(TextWriterTest, TextsWithoutTerminatorAreReadOnlyToTheirEnd) {
    const std::string_view texts[] = {"#COLOR=255,0,0", "#COLOR=1,", "#SHADOW=-", "AB#",
                                      "#BOLD",          "AB -",      "AB-#END"};
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        Restart();
        // Exactly as long as the text, so that reading past it is caught.
        auto buffer = std::make_unique<char[]>(text.size());
        std::memcpy(buffer.get(), text.data(), text.size());
        const std::string_view exact(buffer.get(), text.size());
        // A tag cut off by the end of the text is still read completely, so the answer is the full
        // length even where the box would allow wrapping.
        EXPECT_EQ(Draw(exact, 300, 200), static_cast<int32_t>(text.size()));
        Writer().MeasureText(exact);
        Writer().ParseTag(exact);
    }
}

TEST_F(TextWriterTest, GlyphsFarOutsideTheTargetAreNotDrawn) {
    // Adding glyph widths to this x would pass INT32_MAX, so the position must not overflow. The
    // answer is still all 16 characters, 11 for the tag and 5 for the text, though no pixel is
    // reached.
    EXPECT_EQ(Writer().DrawMarkupText("#UNDERLINE#AB CD", INT32_MAX - 2, INT32_MIN, 5, INT32_MAX),
              16);
    EXPECT_EQ(InkColumns(kInkRow), std::vector<int>{});
}

}  // namespace
}  // namespace velquin
