// PNG pictures through libpng: the readable form of the game's art.
#pragma once

#include <string>

#include "tools/picture_io/picture_writers.h"

namespace velquin::tools {

// A PNG as read: paletted pictures keep their indices and palette, every
// other picture becomes red, green and blue, with pixels of alpha below one
// half made 0 (the transparent colour).
struct PngPicture {
    bool indexed = false;
    IndexedPicture indexedPicture;
    RgbPicture rgbPicture;
};

bool ReadPng(const std::string& path, PngPicture& picture);
bool WritePng(const std::string& path, const RgbPicture& picture);

}  // namespace velquin::tools
