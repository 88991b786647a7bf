// Writes a font sprite file from a glyph source (see bitmap_font.h).
//
// Usage: make_font [--scale N] [--shadow R,G,B] SOURCE OUTPUT.npx

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/command_line/command_line.h"
#include "tools/font/bitmap_font.h"

namespace {

using velquin::tools::CommandLine;
using velquin::tools::FontOptions;
using velquin::tools::Rgb;

// The limit of 8 is written out by hand and has to follow kMaxFontScale.
constexpr const char* kUsage =
    "usage: make_font [--scale N] [--shadow R,G,B] SOURCE OUTPUT.npx\n"
    "  --scale N       every source pixel becomes N by N pixels (1 to 8, default 1)\n"
    "  --shadow R,G,B  a drop shadow in this colour, neither 0,0,0 nor 255,255,255\n";

int ReadScale(const CommandLine& line, const std::string& text) {
    return static_cast<int>(line.Integer("--scale", text, 1, velquin::tools::kMaxFontScale));
}

// Three components from 0 to 255, separated by commas.
Rgb ReadShadow(const CommandLine& line, const std::string& text) {
    Rgb shadow{};
    size_t start = 0;
    for (size_t i = 0; i < shadow.size(); ++i) {
        // The first two components end at a comma, the last at the end of the text. For "10,20,30"
        // the pieces start at 0, 3 and 6. In "1,2,3,4" the last piece is "3,4", so the surplus
        // reaches the number check and is not dropped here.
        const size_t comma = i + 1 < shadow.size() ? text.find(',', start) : text.size();
        if (comma == std::string::npos) {
            // The lines below count on Refuse not returning, as comma is no position here.
            line.Refuse("--shadow \"" + text + "\" is not R,G,B");
        }
        shadow[i] = static_cast<uint8_t>(
            line.Integer("--shadow component", text.substr(start, comma - start), 0, 255));
        start = comma + 1;
    }
    if (!velquin::tools::IsUsableShadow(shadow)) {
        line.Refuse("--shadow may be neither 0,0,0 nor 255,255,255");
    }
    return shadow;
}

// Binary mode leaves line endings as they are; the font parser removes the '\r' itself. An empty
// file counts as read and is refused later for having no height.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line(argc, argv, "make_font", kUsage, {"--scale", "--shadow"});
    const std::vector<std::string>& arguments = line.Arguments();
    FontOptions options;
    size_t next = 0;
    // Options stand before the file names, each followed by its value, hence the step of two. For
    // "--scale 2 a b" next ends at 2, which leaves the two names. A repeated option overrides the
    // earlier one.
    for (; next < arguments.size() && arguments[next].starts_with("--"); next += 2) {
        if (arguments[next] == "--scale") {
            options.scale = ReadScale(line, line.Operand(next + 1));
        } else {
            // Whatever is not --scale is taken as --shadow, so a new option needs a branch here as
            // well as an entry in the list given to CommandLine.
            options.shadow = ReadShadow(line, line.Operand(next + 1));
        }
    }
    if (arguments.size() - next != 2) {
        line.Refuse("wanted SOURCE and OUTPUT.npx after the options");
    }
    const std::string& sourcePath = line.Operand(next);
    const std::string& outputPath = line.Operand(next + 1);
    std::string text;
    if (!ReadText(sourcePath, text)) {
        std::fprintf(stderr, "make_font: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    std::string error;
    const std::optional<velquin::tools::FontSource> source =
        velquin::tools::ParseFontSource(text, error);
    if (!source) {
        std::fprintf(stderr, "make_font: %s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    // The output is first touched here, after the source has been read and parsed, so a faulty
    // source leaves an existing file as it was.
    if (!velquin::tools::SaveFile(outputPath, velquin::tools::WriteFont(*source, options))) {
        std::fprintf(stderr, "make_font: cannot write %s\n", outputPath.c_str());
        return 1;
    }
    return 0;
}
