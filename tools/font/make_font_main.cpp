// Writes a font sprite file from a glyph source (see bitmap_font.h).
//
// Usage: make_font [--scale N] [--shadow R,G,B] SOURCE OUTPUT.npx

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/font/bitmap_font.h"

namespace {

using velquin::tools::FontOptions;
using velquin::tools::Rgb;

constexpr const char* kUsage =
    "usage: make_font [--scale N] [--shadow R,G,B] SOURCE OUTPUT.npx\n"
    "  --scale N       every source pixel becomes N by N pixels (1 to 8, default 1)\n"
    "  --shadow R,G,B  a drop shadow in this colour, neither 0,0,0 nor 255,255,255\n";

bool ReadScale(const std::string& text, FontOptions& options) {
    int scale = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c", &scale, &extra) != 1 || scale < 1 ||
        scale > velquin::tools::kMaxFontScale) {
        return false;
    }
    options.scale = scale;
    return true;
}

bool ReadShadow(const std::string& text, FontOptions& options) {
    int red = 0, green = 0, blue = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &red, &green, &blue, &extra) != 3) {
        return false;
    }
    for (int component : {red, green, blue}) {
        if (component < 0 || component > 255) {
            return false;
        }
    }
    const Rgb shadow = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                        static_cast<uint8_t>(blue)};
    if (!velquin::tools::IsUsableShadow(shadow)) {
        return false;
    }
    options.shadow = shadow;
    return true;
}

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
    FontOptions options;
    int next = 1;
    for (; next + 1 < argc && argv[next][0] == '-'; next += 2) {
        const std::string option = argv[next];
        const bool read = option == "--scale"    ? ReadScale(argv[next + 1], options)
                          : option == "--shadow" ? ReadShadow(argv[next + 1], options)
                                                 : false;
        if (!read) {
            std::fprintf(stderr, "make_font: bad option %s %s\n%s", argv[next], argv[next + 1],
                         kUsage);
            return 2;
        }
    }
    if (argc - next != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string sourcePath = argv[next];
    const std::string outputPath = argv[next + 1];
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
    if (!velquin::tools::SaveFile(outputPath, velquin::tools::WriteFont(*source, options))) {
        std::fprintf(stderr, "make_font: cannot write %s\n", outputPath.c_str());
        return 1;
    }
    return 0;
}
