// Text in a bitmap font on a display's back buffer. The font is a sprite set:
// sequence 0 holds the regular glyphs and sequence 1 the italic ones, the
// frame number of a glyph being its character's code. Texts may carry
// mark-up tags between '#' characters ("#BOLD#", "#COLOR=r,g,b#", ...) that
// switch the writer's flags and colours; they stay in force for the texts
// drawn or measured after them until changed again.
#pragma once

#include <cstdint>
#include <string_view>

namespace velquin {

class Display;
class SpriteCache;
class SpriteSet;
class Surface;

class TextWriter {
  public:
    // All flags off, white text, grey shadow, no font. Holds one use of the
    // sprite cache for its life.
    explicit TextWriter(Display* display);
    virtual ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // The cache's shared sprite set of that name becomes the font (none when
    // it does not load).
    void SetFont(std::string_view name);
    // A negative component is taken from the setting "TextRed", "TextGreen"
    // or "TextBlue"; unchanged without a display.
    void SetColor(int32_t red, int32_t green, int32_t blue);

    // Draws the text with its mark-up at (x, y), wrapping at word breaks
    // inside width x height (width 0: one line, no wrapping). Returns -1
    // without display or font, 0 for an empty text, the index of the break
    // character after which the next word no longer fits, or the text's
    // length when all of it was drawn. A '#' followed by a space is drawn.
    //
    // A caller showing a text page by page draws again from the answer. An
    // answer of 0 for a text that is not empty means no progress: the text
    // starts with a break after which no line fits the box, and drawing it
    // again would answer 0 again. ReadPageAnswer tells the cases apart.
    int32_t DrawMarkupText(std::string_view text, int32_t x, int32_t y, int32_t width,
                           int32_t height);
    // The width of the text's glyphs without its tags, a '#' followed by a
    // space counted as drawn; the tags met still take effect. 0 without a
    // font.
    int32_t MeasureText(std::string_view text);

    // What DrawMarkupText's answer for one page means to a pager: the text
    // is all shown (an empty page included), the rest from the answer is
    // still to come, or nothing could be shown (no progress, or no font), so
    // that paging must stop.
    enum class Page { kFinished, kContinues, kStuck };
    static Page ReadPageAnswer(std::string_view page, int32_t answer);
    // The height of the glyph of code 0; 0 without a font.
    int32_t GetLineHeight() const;
    int32_t GetCharWidth(char character) const;

    // Applies the tag at the head of `rest` (which starts at a '#') and
    // returns how many characters after that '#' it spans, up to and
    // including its closing '#'; 0 when no tag starts there.
    int32_t ParseTag(std::string_view rest);
    static bool IsBreakChar(char character);

    Display* GetDisplay() const { return display_; }
    SpriteSet* GetFont() const { return font_; }
    uint32_t TextColor() const { return textColor_; }
    uint32_t ShadowColor() const { return shadowColor_; }

    // Owners set the tint flag directly; the others follow the tags.
    bool tinted = false;
    bool bold = false;
    bool underline = false;
    bool shadow = false;
    bool italic = false;

  private:
    // The pen's place while one text is drawn, and the box it wraps in. Wide
    // enough that no advance over any text overflows.
    struct Pen {
        int64_t x;
        int64_t y;
        int64_t boxX;
        int64_t boxY;
        int64_t boxWidth;
        int64_t boxHeight;
    };

    // After a break character: measures the next word of `rest`, moves the
    // pen to the next line when the word does not fit on this one, and
    // answers whether the pen's line still fits the box.
    bool FitNextWord(std::string_view rest, Pen& pen) const;
    Surface* Glyph(char character, bool italicGlyph) const;
    void DrawGlyph(Surface& glyph, Surface& target, const Pen& pen) const;
    void DrawFace(Surface& glyph, Surface& target, int x, int y) const;
    void SetShadowColor(int32_t red, int32_t green, int32_t blue);
    Surface* BackBuffer() const;

    Display* display_;
    SpriteCache* spriteCache_;
    SpriteSet* font_ = nullptr;
    uint32_t textColor_ = 0;
    uint32_t shadowColor_ = 0;
};

}  // namespace velquin
