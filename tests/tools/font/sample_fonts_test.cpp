// The sample game's fonts as the build writes them, loaded as the text writer
// loads them: by name through a sprite cache that searches "Art", on the
// game's 16-bit display.
#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin {
namespace {

// Each sequence holds one frame slot per code from 0 to 127; a slot without a glyph gives a null
// frame.
constexpr int kCodes = 128;
constexpr int kFirstPrintable = 33;
constexpr int kLastPrintable = 126;

// Says which codes must have a frame. Code 9 (tab) gives true, while 10 and 127 give false and so
// must come back null.
bool HasGlyph(int code) {
    return code == 0 || code == '\t' || (code >= ' ' && code <= kLastPrintable);
}

class SampleFontsTest : public testing::SampleArtTest {
  protected:
    void SetUp() override {
        SampleArtTest::SetUp();
        font_ = cache_.LoadSpriteSet("font.npx", false);
        small_ = cache_.LoadSpriteSet("small-font.npx", false);
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_NE(font_, nullptr);
        ASSERT_NE(small_, nullptr);
    }

    // The columns of the glyph that hold the text colour's white.
    std::vector<int> WhiteColumns(Surface& glyph) const {
        // The glyph itself converts the colour, so the comparison is made with the value white has
        // in its own pixel format.
        const uint32_t white = glyph.RgbToPixel(255, 255, 255);
        std::vector<int> columns;
        for (int x = 0; x < glyph.width; ++x) {
            for (int y = 0; y < glyph.height; ++y) {
                if (glyph.GetPixelChecked(x, y) == white) {
                    columns.push_back(x);
                    // One white pixel is enough. Leaving the inner loop here lists a column once,
                    // and the ascending x makes back() the rightmost one.
                    break;
                }
            }
        }
        return columns;
    }

    SpriteSet* font_ = nullptr;
    SpriteSet* small_ = nullptr;
};

TEST_F(SampleFontsTest, BothStylesHaveTheGlyphsOfPrintableAsciiAndTheBreakCharacters) {
    for (SpriteSet* set : {font_, small_}) {
        ASSERT_EQ(set->GetSequenceCount(), 2);
        // The height of code 0 in sequence 0 is the yardstick for both sequences of the set.
        const int lineHeight = set->GetFrame(0, 0)->height;
        for (int sequence = 0; sequence < 2; ++sequence) {
            ASSERT_EQ(set->GetFrameCount(sequence), kCodes);
            for (int code = 0; code < kCodes; ++code) {
                SCOPED_TRACE(::testing::Message() << "sequence " << sequence << " code " << code);
                Surface* glyph = set->GetFrame(sequence, code);
                // Fails both ways: on a missing glyph and on a glyph for a code that should have
                // none.
                ASSERT_EQ(glyph != nullptr, HasGlyph(code));
                if (glyph == nullptr) {
                    continue;
                }
                EXPECT_EQ(glyph->height, lineHeight);
                // Both styles must agree on each code's width, so a text is equally wide in
                // either.
                EXPECT_EQ(glyph->width, set->GetFrame(0, code)->width);
                // Code 0, tab and space have frames but must hold no white.
                const bool drawn = code >= kFirstPrintable;
                EXPECT_EQ(!WhiteColumns(*glyph).empty(), drawn);
            }
        }
    }
}

TEST_F(SampleFontsTest, TheDefaultFontIsTheSmallOneAtTwiceTheSize) {
    for (int code : std::initializer_list<int>{0, '\t', ' ', '-', 'A', 'i', 'm', '~'}) {
        SCOPED_TRACE(code);
        ASSERT_NE(font_->GetFrame(0, code), nullptr);
        ASSERT_NE(small_->GetFrame(0, code), nullptr);
        EXPECT_EQ(font_->GetFrame(0, code)->width, 2 * small_->GetFrame(0, code)->width);
        EXPECT_EQ(font_->GetFrame(0, code)->height, 2 * small_->GetFrame(0, code)->height);
    }
}

TEST_F(SampleFontsTest, WidthsAreProportionalWithASpacingColumn) {
    for (SpriteSet* set : {font_, small_}) {
        // One source column is two pixels wide in the default font. A glyph 10 wide there may have
        // white up to column 7 at most, leaving 8 and 9 free.
        const int scale = set == font_ ? 2 : 1;
        EXPECT_GT(set->GetFrame(0, 'm')->width, set->GetFrame(0, 'i')->width);
        EXPECT_GT(set->GetFrame(0, 'W')->width, set->GetFrame(0, 'l')->width);
        // No regular glyph inks its last source column, which spaces it from the next.
        for (int code = kFirstPrintable; code <= kLastPrintable; ++code) {
            Surface* glyph = set->GetFrame(0, code);
            const std::vector<int> columns = WhiteColumns(*glyph);
            ASSERT_FALSE(columns.empty()) << code;
            EXPECT_LT(columns.back(), glyph->width - scale) << code;
        }
    }
}

TEST_F(SampleFontsTest, GlyphsCarryADarkShadowThatIsNeitherTransparentNorRecoloured) {
    for (SpriteSet* set : {font_, small_}) {
        Surface* glyph = set->GetFrame(0, 'A');
        // Only an exact match counts, so a shadow stored in another colour leaves the count at
        // zero.
        const uint32_t shadow = glyph->RgbToPixel(48, 48, 48);
        int shadowPixels = 0;
        for (int y = 0; y < glyph->height; ++y) {
            for (int x = 0; x < glyph->width; ++x) {
                shadowPixels += glyph->GetPixelChecked(x, y) == shadow ? 1 : 0;
            }
        }
        EXPECT_GT(shadowPixels, 0);
    }
}

}  // namespace
}  // namespace velquin
