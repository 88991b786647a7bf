#include "program/text/writer/text_writer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

constexpr int32_t kRegularSequence = 0;
constexpr int32_t kItalicSequence = 1;
constexpr int kShadowOffset = 2;
// Glyphs whose pen lies farther out than this are off every surface and are
// not drawn, which keeps the draw coordinates well inside int.
constexpr int64_t kFarthestPen = int64_t{1} << 24;

struct FlagTag {
    std::string_view text;
    bool TextWriter::*flag;
    bool on;
};

constexpr std::array<FlagTag, 7> kFlagTags = {{
    {"#BOLD#", &TextWriter::bold, true},
    {"#ENDBOLD#", &TextWriter::bold, false},
    {"#ITALIC#", &TextWriter::italic, true},
    {"#ENDITALIC#", &TextWriter::italic, false},
    {"#UNDERLINE#", &TextWriter::underline, true},
    {"#ENDUNDERLINE#", &TextWriter::underline, false},
    {"#ENDSHADOW#", &TextWriter::shadow, false},
}};
constexpr std::string_view kColorTag = "#COLOR=";
constexpr std::string_view kShadowTag = "#SHADOW=";

using Components = std::array<int32_t, 3>;

uint8_t ToByte(int32_t value) {
    return static_cast<uint8_t>(value);
}

uint8_t ComponentOrSetting(int32_t value, const char* setting) {
    return ToByte(value < 0 ? services::GetIntVariable(kSettingsScope, setting) : value);
}

int32_t WidthOf(const Surface* glyph) {
    return glyph != nullptr ? glyph->width : 0;
}

int32_t HeightOf(const Surface* glyph) {
    return glyph != nullptr ? glyph->height : 0;
}

// The rest up to its second '#' (all of it when there is none), upper-cased
// between '#' pairs. What follows that '#' takes no part in matching a tag.
std::string UpperCasedHead(std::string_view rest) {
    const size_t closing = rest.find('#', 1);
    std::string head(rest.substr(0, closing == std::string_view::npos ? closing : closing + 1));
    bool inTag = false;
    for (char& character : head) {
        if (character == '#') {
            inTag = !inTag;
        } else if (inTag && character >= 'a' && character <= 'z') {
            character = static_cast<char>(character - 'a' + 'A');
        }
    }
    return head;
}

// A decimal integer as "%d" reads it: blanks, an optional sign, digits. The
// value is left alone when none can be read.
bool ReadInteger(std::string_view& text, int32_t& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return false;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

// Up to three integers as "%d,%d,%d" reads them. Reading stops at the first
// that cannot be read (or does not fit); the components not read are 0.
Components ReadComponents(std::string_view text) {
    Components values{};
    for (size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            if (text.empty() || text.front() != ',') {
                break;
            }
            text.remove_prefix(1);
        }
        if (!ReadInteger(text, values[index])) {
            break;
        }
    }
    return values;
}

// A '#' followed by a space is an ordinary character, drawn and measured like
// any other; every other '#' is where a tag may start.
bool MayStartTag(std::string_view text, size_t index) {
    return text[index] == '#' && !(index + 1 < text.size() && text[index + 1] == ' ');
}

// A colour tag spans up to the next '#'; without one it spans nothing.
int32_t ColourTagLength(const std::string& head) {
    const size_t closing = head.find('#', 1);
    return closing == std::string::npos ? 0 : static_cast<int32_t>(closing);
}

}  // namespace

TextWriter::TextWriter(Display* display)
    : display_(display), spriteCache_(AcquireSpriteCache(display)) {
    if (Surface* target = BackBuffer()) {
        textColor_ = target->RgbToPixel(255, 255, 255);
        shadowColor_ = target->RgbToPixel(127, 127, 127);
    }
}

TextWriter::~TextWriter() {
    spriteCache_->ReleaseSpriteSet(font_);
    ReleaseSpriteCache();
}

// The previous font is given back after the new one is taken, so that setting
// the same font again keeps the loaded set.
void TextWriter::SetFont(std::string_view name) {
    SpriteSet* previous = font_;
    font_ = spriteCache_->LoadSpriteSet(name, false);
    spriteCache_->ReleaseSpriteSet(previous);
}

void TextWriter::SetColor(int32_t red, int32_t green, int32_t blue) {
    if (Surface* target = BackBuffer()) {
        textColor_ = target->RgbToPixel(ComponentOrSetting(red, "TextRed"),
                                        ComponentOrSetting(green, "TextGreen"),
                                        ComponentOrSetting(blue, "TextBlue"));
    }
}

void TextWriter::SetShadowColor(int32_t red, int32_t green, int32_t blue) {
    if (Surface* target = BackBuffer()) {
        shadowColor_ = target->RgbToPixel(ToByte(red), ToByte(green), ToByte(blue));
    }
}

int32_t TextWriter::DrawMarkupText(std::string_view text, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
    Surface* target = BackBuffer();
    if (target == nullptr || font_ == nullptr) {
        return -1;
    }
    Pen pen{x, y, x, y, width, height};
    size_t index = 0;
    for (; index < text.size(); ++index) {
        const char character = text[index];
        if (MayStartTag(text, index)) {
            index += static_cast<size_t>(ParseTag(text.substr(index)));
            continue;
        }
        Surface* glyph = Glyph(character, italic);
        if (glyph == nullptr) {
            continue;
        }
        DrawGlyph(*glyph, *target, pen);
        pen.x += glyph->width + (bold ? 1 : 0);
        if (width != 0 && IsBreakChar(character) && !FitNextWord(text.substr(index + 1), pen)) {
            return static_cast<int32_t>(index);
        }
    }
    return static_cast<int32_t>(index);
}

int32_t TextWriter::MeasureText(std::string_view text) {
    if (font_ == nullptr) {
        return 0;
    }
    int64_t total = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        if (MayStartTag(text, index)) {
            index += static_cast<size_t>(ParseTag(text.substr(index)));
        } else {
            total += WidthOf(Glyph(text[index], false));
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// Line height, character widths and the wrapping steps are measured with the
// regular glyphs, whatever the italic flag says; a missing glyph measures 0.
int32_t TextWriter::GetLineHeight() const {
    return HeightOf(Glyph('\0', false));
}

int32_t TextWriter::GetCharWidth(char character) const {
    return WidthOf(Glyph(character, false));
}

int32_t TextWriter::ParseTag(std::string_view rest) {
    const std::string head = UpperCasedHead(rest);
    for (const FlagTag& tag : kFlagTags) {
        if (head.starts_with(tag.text)) {
            this->*tag.flag = tag.on;
            return static_cast<int32_t>(tag.text.size() - 1);
        }
    }
    if (head.starts_with(kColorTag)) {
        const Components rgb = ReadComponents(std::string_view(head).substr(kColorTag.size()));
        SetColor(rgb[0], rgb[1], rgb[2]);
        return ColourTagLength(head);
    }
    if (head.starts_with(kShadowTag)) {
        const Components rgb = ReadComponents(std::string_view(head).substr(kShadowTag.size()));
        SetShadowColor(rgb[0], rgb[1], rgb[2]);
        shadow = true;
        return ColourTagLength(head);
    }
    return 0;
}

TextWriter::Page TextWriter::ReadPageAnswer(std::string_view page, int32_t answer) {
    if (answer >= 0 && static_cast<size_t>(answer) >= page.size()) {
        return Page::kFinished;
    }
    return answer > 0 ? Page::kContinues : Page::kStuck;
}

bool TextWriter::IsBreakChar(char character) {
    return character == ' ' || character == '\t' || character == '-' || character == '\0';
}

bool TextWriter::FitNextWord(std::string_view rest, Pen& pen) const {
    int64_t wordWidth = 0;
    bool counting = true;
    size_t end = 0;
    for (; end < rest.size() && !IsBreakChar(rest[end]); ++end) {
        if (MayStartTag(rest, end)) {
            counting = !counting;
        } else if (counting) {
            wordWidth += WidthOf(Glyph(rest[end], false));
        }
    }
    // A word that runs to the end of the text is ended by its terminating 0.
    const char ending = end < rest.size() ? rest[end] : '\0';
    const int32_t step = HeightOf(Glyph(ending, false));
    if (pen.x + wordWidth > pen.boxX + pen.boxWidth) {
        pen.x = pen.boxX;
        pen.y += step;
    }
    return pen.y + step <= pen.boxY + pen.boxHeight;
}

Surface* TextWriter::Glyph(char character, bool italicGlyph) const {
    if (font_ == nullptr) {
        return nullptr;
    }
    // Codes 128 to 255 are negative here, and no frame has a negative number.
    const int32_t code = static_cast<signed char>(character);
    return font_->GetFrame(italicGlyph ? kItalicSequence : kRegularSequence, code);
}

void TextWriter::DrawGlyph(Surface& glyph, Surface& target, const Pen& pen) const {
    if (std::abs(pen.x) > kFarthestPen || std::abs(pen.y) > kFarthestPen) {
        return;
    }
    const auto x = static_cast<int>(pen.x);
    const auto y = static_cast<int>(pen.y);
    const int boldExtra = bold ? 1 : 0;
    if (shadow) {
        glyph.DrawTinted(&target, x + kShadowOffset, y + kShadowOffset, false, shadowColor_);
    }
    if (underline) {
        target.DrawHorizontalLine(x, x + glyph.width + boldExtra - 1, y + glyph.height - 1,
                                  textColor_);
    }
    DrawFace(glyph, target, x, y);
    if (bold) {
        DrawFace(glyph, target, x + 1, y);
    }
}

// Tinted: a half tint of the text colour over the background. Otherwise the
// glyph's pure white pixels take the text colour and its others stay as they are.
void TextWriter::DrawFace(Surface& glyph, Surface& target, int x, int y) const {
    if (tinted) {
        glyph.DrawTinted(&target, x, y, false, textColor_);
    } else {
        glyph.DrawRecoloured(&target, x, y, false, target.RgbToPixel(255, 255, 255), textColor_);
    }
}

Surface* TextWriter::BackBuffer() const {
    return display_ != nullptr ? display_->GetBackBuffer() : nullptr;
}

}  // namespace velquin
