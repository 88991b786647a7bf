// Converts between the game's pictures and PNG, through the game's own
// readers, so that an author can look at any picture of the game:
//
//   convert_picture IN.pcx|IN.tif OUT.png          a picture
//   convert_picture IN.npx OUT.png SEQUENCE FRAME  one frame of a sprite file
//   convert_picture IN.png OUT.pcx|OUT.tif         8-bit PCX from a paletted PNG,
//                                          else 24-bit PCX; TIFF is 24-bit

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "program/platform/display/display.h"
#include "program/platform/pictures/pcx_reader.h"
#include "program/platform/pictures/tiff_reader.h"
#include "program/platform/sprites/sprite_set.h"
#include "tools/picture_io/png_files.h"

namespace {

namespace fs = std::filesystem;
using velquin::tools::Bytes;
using velquin::tools::RgbPicture;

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
std::unique_ptr<velquin::Surface> ReadGamePicture(const std::string& path, int argc, char** argv) {
    const std::string absolute = fs::absolute(path).string();
    const std::string extension = Extension(path);
    if (extension == ".pcx") {
        return std::unique_ptr<velquin::Surface>(velquin::LoadPcxFile(absolute));
    }
    if (extension == ".tif" || extension == ".tiff") {
        return std::unique_ptr<velquin::Surface>(velquin::LoadTiffFile(absolute));
    }
    if (extension != ".npx" || argc != 5) {
        return nullptr;
    }
    velquin::RawDisplay display(nullptr, 0);
    display.SetDepth(24);
    velquin::SpriteSet set;
    if (!set.ReadNpx(absolute, &display)) {
        return nullptr;
    }
    const int sequence = std::atoi(argv[3]);
    const int frame = std::atoi(argv[4]);
    std::unique_ptr<velquin::Surface> wanted;
    for (int s = 0; s < set.GetSequenceCount(); ++s) {
        for (int f = 0; f < set.GetFrameCount(s); ++f) {
            std::unique_ptr<velquin::Surface> picture(set.GetFrame(s, f));
            if (s == sequence && f == frame) {
                wanted = std::move(picture);
            }
        }
    }
    return wanted;
}

int FromGamePicture(int argc, char** argv) {
    std::unique_ptr<velquin::Surface> picture = ReadGamePicture(argv[1], argc, argv);
    if (picture == nullptr) {
        std::fprintf(stderr, "convert_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    return velquin::tools::WritePng(argv[2], RgbOf(*picture)) ? 0 : 1;
}

int FromPng(char** argv) {
    velquin::tools::PngPicture png;
    if (!velquin::tools::ReadPng(argv[1], png)) {
        std::fprintf(stderr, "convert_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string extension = Extension(argv[2]);
    Bytes bytes;
    if (extension == ".pcx") {
        bytes = png.indexed ? velquin::tools::WritePcx8(png.indexedPicture)
                            : velquin::tools::WritePcx24(png.rgbPicture);
    } else if ((extension == ".tif" || extension == ".tiff") && !png.indexed) {
        bytes = velquin::tools::WriteTiff(png.rgbPicture);
    } else {
        std::fprintf(stderr, "convert_picture: cannot write %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    return velquin::tools::SaveFile(argv[2], bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr,
                     "usage: convert_picture IN.pcx|IN.tif OUT.png\n"
                     "       convert_picture IN.npx OUT.png SEQUENCE FRAME\n"
                     "       convert_picture IN.png OUT.pcx|OUT.tif\n");
        return 2;
    }
    return Extension(argv[1]) == ".png" ? FromPng(argv) : FromGamePicture(argc, argv);
}
