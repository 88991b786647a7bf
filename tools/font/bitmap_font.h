// Bitmap fonts drawn as text, and their conversion into the sprite file the
// text writer reads: sequence 0 the regular glyphs, sequence 1 the italic
// ones, frame n the glyph of character code n for n from 0 to 127, named
// "regular-n" and "italic-n".
//
// The glyph source is a text file of lines:
//
//   ; a comment            a line starting with ';' (blank lines are ignored)
//   height 10              the glyph height in rows; once, before any glyph
//   char A                 starts the glyph of the one character after "char "
//   code 32                starts the glyph of a decimal code from 0 to 127,
//                          for space and the control codes
//   .##..                  a row of the current glyph: '#' ink, '.' empty
//
// Trailing spaces and carriage returns are ignored. A glyph's rows all have
// the same length, which is its width, spacing columns included. It may have
// fewer rows than the height: the missing rows at the bottom are empty, so a
// glyph without descenders stops at its baseline and a space can be a single
// row of dots. Every font must have the glyphs of code 0 (its line height),
// TAB, space and '-' (the break characters of word wrapping); a code without
// a glyph gets an empty frame, which the reader loads as no picture.
//
// Ink becomes white, which the text writer draws in the text colour; empty
// pixels are colour 0, transparent. The writer can scale every pixel up, and
// can lay a drop shadow of one source pixel to the lower right in a colour of
// its own, which is drawn as it is, so that text stays legible on light
// backgrounds. The italic glyphs are the regular ones sheared: the upper rows
// move right by up to one source pixel, into the spacing column.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_io/picture_writers.h"

namespace velquin::tools {

inline constexpr int kFontCodes = 128;
inline constexpr int kMaxGlyphSide = 64;
inline constexpr int kMaxFontScale = 8;

struct Glyph {
    std::vector<std::string> rows;  // '.' and '#', top first, all of the width
    int Width() const { return static_cast<int>(rows.front().size()); }
};

struct FontSource {
    int height = 0;
    std::array<std::optional<Glyph>, kFontCodes> glyphs;
};

// The parsed source, or nothing with `error` naming the line and the fault.
std::optional<FontSource> ParseFontSource(std::string_view text, std::string& error);

using Rgb = std::array<uint8_t, 3>;

struct FontOptions {
    int scale = 1;  // from 1 to kMaxFontScale
    std::optional<Rgb> shadow;
};

// The shadow must be neither transparent black nor the white that is recoloured.
bool IsUsableShadow(const Rgb& colour);

// The whole sprite file.
Bytes WriteFont(const FontSource& source, const FontOptions& options);

}  // namespace velquin::tools
