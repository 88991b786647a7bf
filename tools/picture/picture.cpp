// Converts between the game's pictures and PNG, through the game's own
// readers, so that an author can look at any picture of the game:
//
//   convert_picture IN.pcx|IN.tif OUT.png          a picture
//   convert_picture IN.npx OUT.png SEQUENCE FRAME  one frame of a sprite file
//   convert_picture IN.png OUT.pcx|OUT.tif         8-bit PCX from a paletted PNG,
//                                          else 24-bit PCX; TIFF is 24-bit

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/pictures/pcx_reader.h"
#include "program/platform/pictures/tiff_reader.h"
#include "program/platform/sprites/sprite_set.h"
#include "tools/command_line/command_line.h"
#include "tools/picture_io/png_files.h"

namespace {

namespace fs = std::filesystem;
using velquin::tools::Bytes;
using velquin::tools::CommandLine;
using velquin::tools::RgbPicture;

constexpr const char* kUsage =
    "usage: convert_picture IN.pcx|IN.tif OUT.png\n"
    "       convert_picture IN.npx OUT.png SEQUENCE FRAME\n"
    "       convert_picture IN.png OUT.pcx|OUT.tif\n";
constexpr int64_t kMaxIndex = std::numeric_limits<int32_t>::max();

// Which frame of a sprite file is wanted, counted from 0.
struct FrameChoice {
    int sequence = 0;
    int frame = 0;
};

std::string Extension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

RgbPicture RgbOf(velquin::Surface& surface) {
    RgbPicture picture{surface.width, surface.height, {}};
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            uint8_t red = 0, green = 0, blue = 0;
            surface.PixelToRgb(surface.GetPixelChecked(x, y), red, green, blue);
            picture.rgb.insert(picture.rgb.end(), {red, green, blue});
        }
    }
    return picture;
}

// The named picture, or one frame of a sprite file, as 24-bit surfaces.
std::unique_ptr<velquin::Surface> ReadGamePicture(const std::string& path,
                                                  const std::optional<FrameChoice>& choice) {
    // The readers open game names, which never leave the game directory: the
    // file's own folder serves as one.
    const fs::path absolute = fs::absolute(path);
    os::SetGameDirectory(absolute.parent_path());
    const std::string name = absolute.filename().string();
    const std::string extension = Extension(path);
    if (extension == ".pcx") {
        return std::unique_ptr<velquin::Surface>(velquin::LoadPcxFile(name));
    }
    if (extension == ".tif" || extension == ".tiff") {
        return std::unique_ptr<velquin::Surface>(velquin::LoadTiffFile(name));
    }
    if (extension != ".npx" || !choice) {
        return nullptr;
    }
    velquin::RawDisplay display(nullptr, 0);
    display.SetDepth(24);
    velquin::SpriteSet set;
    if (!set.ReadNpx(name, &display)) {
        return nullptr;
    }
    std::unique_ptr<velquin::Surface> wanted;
    for (int s = 0; s < set.GetSequenceCount(); ++s) {
        for (int f = 0; f < set.GetFrameCount(s); ++f) {
            std::unique_ptr<velquin::Surface> picture(set.GetFrame(s, f));
            if (s == choice->sequence && f == choice->frame) {
                wanted = std::move(picture);
            }
        }
    }
    return wanted;
}

int FromGamePicture(const std::string& in, const std::string& out,
                    const std::optional<FrameChoice>& choice) {
    std::unique_ptr<velquin::Surface> picture = ReadGamePicture(in, choice);
    if (picture == nullptr) {
        std::fprintf(stderr, "convert_picture: cannot read %s\n", in.c_str());
        return 1;
    }
    return velquin::tools::WritePng(out, RgbOf(*picture)) ? 0 : 1;
}

int FromPng(const std::string& in, const std::string& out) {
    velquin::tools::PngPicture png;
    if (!velquin::tools::ReadPng(in, png)) {
        std::fprintf(stderr, "convert_picture: cannot read %s\n", in.c_str());
        return 1;
    }
    const std::string extension = Extension(out);
    Bytes bytes;
    if (extension == ".pcx") {
        bytes = png.indexed ? velquin::tools::WritePcx8(png.indexedPicture)
                            : velquin::tools::WritePcx24(png.rgbPicture);
    } else if ((extension == ".tif" || extension == ".tiff") && !png.indexed) {
        bytes = velquin::tools::WriteTiff(png.rgbPicture);
    } else {
        std::fprintf(stderr, "convert_picture: cannot write %s from %s\n", out.c_str(), in.c_str());
        return 1;
    }
    return velquin::tools::SaveFile(out, bytes) ? 0 : 1;
}

// SEQUENCE and FRAME when the command line has them.
std::optional<FrameChoice> ReadFrameChoice(const CommandLine& line) {
    if (line.Arguments().size() != 4) {
        return std::nullopt;
    }
    return FrameChoice{static_cast<int>(line.Integer("SEQUENCE", line.Operand(2), 0, kMaxIndex)),
                       static_cast<int>(line.Integer("FRAME", line.Operand(3), 0, kMaxIndex))};
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line(argc, argv, "convert_picture", kUsage);
    const size_t count = line.Arguments().size();
    if (count != 2 && count != 4) {
        line.Refuse("wanted 2 or 4 arguments");
    }
    const std::string& in = line.Operand(0);
    const std::string& out = line.Operand(1);
    const std::optional<FrameChoice> choice = ReadFrameChoice(line);
    if (choice && Extension(in) != ".npx") {
        line.Refuse("SEQUENCE and FRAME belong to a sprite file");
    }
    return Extension(in) == ".png" ? FromPng(in, out) : FromGamePicture(in, out, choice);
}
