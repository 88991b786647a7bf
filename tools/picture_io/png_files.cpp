/*
 * Reads and writes PNG files through libpng's simplified interface. ReadPng opens the file, checks
 * the format libpng reports and passes the begun image to ReadIndexed or ReadRgb, which choose the
 * output format and finish the read. Each fills its own picture in PngPicture and sets `indexed`
 * to tell which one holds the result.
 */
#include "tools/picture_io/png_files.h"

#include <png.h>

#include <cstring>

namespace velquin::tools {
namespace {

constexpr uint8_t kHalfAlpha = 128;

bool ReadIndexed(png_image& image, PngPicture& picture) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    IndexedPicture& out = picture.indexedPicture;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE works from image.format, so the format must be set first; here it gives one
    // byte per pixel.
    out.indices.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.indices.data(), 0, out.palette.data()) == 0) {
        return false;
    }
    picture.indexed = true;
    return true;
}

bool ReadRgb(png_image& image, PngPicture& picture) {
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        return false;
    }
    RgbPicture& out = picture.rgbPicture;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.clear();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Alpha is a threshold, with no blending: at 127 a pixel turns black, at 128 it keeps its
        // full colour.
        const bool seen = rgba[i + 3] >= kHalfAlpha;
        for (size_t c = 0; c < 3; ++c) {
            out.rgb.push_back(seen ? rgba[i + c] : 0);
        }
    }
    picture.indexed = false;
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngPicture& picture) {
    png_image image;
    // libpng requires the structure to be zeroed, with the version set, before its first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // IndexedPicture holds 256 colours without alpha, so a palette with transparency takes the
    // RGBA path.
    const bool paletted = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 &&
                          image.colormap_entries <= 256 &&
                          (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    const bool read = paletted ? ReadIndexed(image, picture) : ReadRgb(image, picture);
    png_image_free(&image);
    return read;
}

bool WritePng(const std::string& path, const RgbPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

}  // namespace velquin::tools
