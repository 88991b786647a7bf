// Packs frames drawn as PNG pictures into a ".npx" sprite file. Paletted
// pictures become 8-bit frames with their palette, all others 24-bit frames.
//
// Usage: make_npx OUTPUT.npx FRAME_MS [-s] NAME=PICTURE.png ...
// Frames go into the current sequence; -s starts the next one.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/picture_io/png_files.h"

namespace {

using velquin::tools::NpxFrameSource;

constexpr const char* kUsage =
    "usage: make_npx OUTPUT.npx FRAME_MS [-s] NAME=PICTURE.png ...\n"
    "  FRAME_MS  the time each frame shows, in milliseconds (0 to 60000)\n"
    "  -s        starts the next sequence\n";
// A minute: far above any animation's frame, and a typo's guard.
constexpr double kMaxFrameTime = 60000;

bool AddFrame(const std::string& argument, std::vector<NpxFrameSource>& sequence) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        std::fprintf(stderr, "make_npx: %s is not NAME=PICTURE.png\n", argument.c_str());
        return false;
    }
    const std::string name = argument.substr(0, equals);
    const std::string path = argument.substr(equals + 1);
    velquin::tools::PngPicture picture;
    if (!velquin::tools::ReadPng(path, picture)) {
        std::fprintf(stderr, "make_npx: cannot read %s\n", path.c_str());
        return false;
    }
    sequence.push_back(picture.indexed ? velquin::tools::MakeNpxFrame(name, picture.indexedPicture)
                                       : velquin::tools::MakeNpxFrame(name, picture.rgbPicture));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "make_npx", kUsage, {"-s"});
    const std::vector<std::string>& arguments = line.Arguments();
    line.ExpectCount(2, arguments.size());
    const std::string& output = line.Operand(0);
    const auto frameTime =
        static_cast<float>(line.Number("FRAME_MS", line.Operand(1), 0, kMaxFrameTime));
    std::vector<std::vector<NpxFrameSource>> sequences(1);
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-s") {
            sequences.emplace_back();
        } else if (!AddFrame(argument, sequences.back())) {
            return 1;
        }
    }
    if (!velquin::tools::SaveFile(output, velquin::tools::WriteNpx(frameTime, sequences))) {
        std::fprintf(stderr, "make_npx: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
