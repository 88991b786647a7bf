// Packs frames drawn as PNG pictures into a ".npx" sprite file. Paletted
// pictures become 8-bit frames with their palette, all others 24-bit frames.
//
// Usage: make_npx OUTPUT.npx FRAME_MS [-s] NAME=PICTURE.png ...
// Frames go into the current sequence; -s starts the next one.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/picture_io/png_files.h"

namespace {

using velquin::tools::NpxFrameSource;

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
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_npx OUTPUT.npx FRAME_MS [-s] NAME=PICTURE.png ...\n");
        return 2;
    }
    const float frameTime = std::strtof(argv[2], nullptr);
    std::vector<std::vector<NpxFrameSource>> sequences(1);
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-s") {
            sequences.emplace_back();
        } else if (!AddFrame(argument, sequences.back())) {
            return 1;
        }
    }
    if (!velquin::tools::SaveFile(argv[1], velquin::tools::WriteNpx(frameTime, sequences))) {
        std::fprintf(stderr, "make_npx: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
