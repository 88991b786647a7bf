/*
 * Turns glyph text into a FontSource in one pass and stops at the first fault. Parse cuts the text
 * into lines and strips their ends, and ReadLine picks a handler by how the line begins. The
 * handlers share the font being filled and a pointer to the glyph started last, which receives the
 * rows; so the height must come first, then a glyph start, then its rows. A handler that fails
 * stores its reason, and Parse puts the line number before it. What only the whole text can show
 * is checked after the last line.
 */
#include <algorithm>
#include <charconv>

#include "tools/font/bitmap_font.h"

namespace velquin::tools {
namespace {

// Code 0 gives the line height; the others end words.
constexpr int kRequiredCodes[] = {0, '\t', ' ', '-'};

// Lines are cut at '\n' alone, so the '\r' of a Windows line ending is removed here. It also turns
// "char " followed by a space into plain "char", which is no glyph start; that is why space needs
// "code 32".
std::string_view WithoutTrailingSpace(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

bool IsRow(std::string_view line) {
    return line.find_first_not_of(".#") == std::string_view::npos;
}

// The whole text as a decimal number from `low` to `high`.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses "12x", where only the 12 was read. A number
    // too large for int comes back as an error, not as a wrapped value.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

class SourceParser {
  public:
    std::optional<FontSource> Parse(std::string_view text, std::string& error);

  private:
    bool ReadLine(std::string_view line);
    bool ReadHeight(std::string_view value);
    bool StartGlyph(std::optional<int> code);
    bool AddRow(std::string_view row);
    bool LastGlyphHasRows();
    // Returns false so that a handler can store the reason and leave in one statement.
    bool Fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    FontSource font_;
    // Points into the array inside font_, which stays in place while lines are read. It is null
    // until the first glyph starts.
    Glyph* glyph_ = nullptr;
    std::string problem_;
};

std::optional<FontSource> SourceParser::Parse(std::string_view text, std::string& error) {
    int number = 1;
    for (size_t start = 0; start < text.size(); ++number) {
        // The last line may lack its '\n': find then gives npos, and min turns that into the end
        // of the text. For "a\n" the start goes from 0 to 2, past the end, so no empty line is
        // added.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (!ReadLine(WithoutTrailingSpace(text.substr(start, end - start)))) {
            error = "line " + std::to_string(number) + ": " + problem_;
            return std::nullopt;
        }
        start = end + 1;
    }
    if (font_.height == 0) {
        error = "no height";
        return std::nullopt;
    }
    // A glyph is checked for rows when the next one starts; the last has no successor and is
    // checked here.
    if (!LastGlyphHasRows()) {
        error = problem_;
        return std::nullopt;
    }
    for (int code : kRequiredCodes) {
        if (!font_.glyphs[static_cast<size_t>(code)]) {
            error = "no glyph for code " + std::to_string(code);
            return std::nullopt;
        }
    }
    // The font is moved out of the parser, so a parser serves for one call.
    return std::move(font_);
}

bool SourceParser::ReadLine(std::string_view line) {
    if (line.empty() || line.front() == ';') {
        return true;
    }
    if (line.starts_with("height ")) {
        return ReadHeight(line.substr(7));
    }
    if (line.starts_with("char ")) {
        const std::string_view character = line.substr(5);
        // Without the cast a byte above 127 could be negative where char is signed, pass the
        // comparison and become a bad index.
        const bool single =
            character.size() == 1 && static_cast<unsigned char>(character[0]) < kFontCodes;
        return StartGlyph(single ? std::optional<int>(character[0]) : std::nullopt);
    }
    if (line.starts_with("code ")) {
        return StartGlyph(NumberIn(line.substr(5), 0, kFontCodes - 1));
    }
    if (IsRow(line)) {
        return AddRow(line);
    }
    return Fail("not a comment, height, glyph start or row");
}

bool SourceParser::ReadHeight(std::string_view value) {
    if (font_.height != 0 || glyph_ != nullptr) {
        return Fail("the height comes once, before the glyphs");
    }
    const std::optional<int> height = NumberIn(value, 1, kMaxGlyphSide);
    if (!height) {
        return Fail("the height must be from 1 to " + std::to_string(kMaxGlyphSide));
    }
    font_.height = *height;
    return true;
}

bool SourceParser::StartGlyph(std::optional<int> code) {
    if (!code) {
        return Fail("not one character or a code from 0 to " + std::to_string(kFontCodes - 1));
    }
    if (font_.height == 0) {
        return Fail("a glyph before the height");
    }
    // This must run before glyph_ moves on, since a glyph's width is later read from its first
    // row.
    if (!LastGlyphHasRows()) {
        return false;
    }
    std::optional<Glyph>& slot = font_.glyphs[static_cast<size_t>(*code)];
    if (slot) {
        return Fail("a second glyph for code " + std::to_string(*code));
    }
    glyph_ = &slot.emplace();
    return true;
}

bool SourceParser::AddRow(std::string_view row) {
    if (glyph_ == nullptr) {
        return Fail("a row before the first glyph");
    }
    if (row.size() > static_cast<size_t>(kMaxGlyphSide)) {
        return Fail("a row wider than " + std::to_string(kMaxGlyphSide));
    }
    if (!glyph_->rows.empty() && row.size() != glyph_->rows.front().size()) {
        return Fail("a row of another width than the glyph's first");
    }
    // Tested before the row is added: with a height of 10, the eleventh row is refused.
    if (glyph_->rows.size() == static_cast<size_t>(font_.height)) {
        return Fail("more rows than the height");
    }
    glyph_->rows.emplace_back(row);
    return true;
}

bool SourceParser::LastGlyphHasRows() {
    // Fail is reached only for a glyph that was started and has no rows; it stores the reason and
    // makes the whole expression false.
    return glyph_ == nullptr || !glyph_->rows.empty() || Fail("a glyph without rows");
}

}  // namespace

std::optional<FontSource> ParseFontSource(std::string_view text, std::string& error) {
    return SourceParser().Parse(text, error);
}

}  // namespace velquin::tools
