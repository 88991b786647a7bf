/*
 * Builds memory surfaces that carry a bitmap header for their buffer, with one class for each
 * pixel layout. The shared constructor makes the storage and then fills the header from it, and
 * the 5-6-5 class adds its masks afterwards. CreateDibSurface chooses by depth, and at 16 bits by
 * the global Pixel16Format, which must therefore be set beforehand.
 */
#include "program/platform/display/dib_surface.h"

#include "program/platform/pixels/pixel_ops.h"

namespace velquin {

namespace {

// Every DIB-section row holds a multiple of 8 pixels.
constexpr int kDibRowUnit = 8;

}  // namespace

template <int Bits>
DibSurfaceOfDepth<Bits>::DibSurfaceOfDepth(const PixelOps& ops, int32_t format, int width,
                                           int height)
    : MemorySurfaceOfDepth<Bits>(ops, format) {
    this->kind = kDibSectionKind;
    // Has to precede the header, which takes its width from the row length.
    this->MakeStorage(width, height, Bits, kDibRowUnit);
    BitmapInfoHeader& header = info_.header;
    header.size = sizeof(BitmapInfoHeader);
    // The width counts the padding: a picture 13 pixels wide has rows of 16, and a reader using 13
    // would slant the picture.
    header.width = this->rowLength;
    header.height = -this->height;
    header.planes = 1;
    header.bitCount = Bits;
    header.compression = kBitmapPlainRgb;
}

// The template's constructor is defined only in this file, so a new depth needs a line here and
// its extern twin in the header.
template class DibSurfaceOfDepth<8>;
template class DibSurfaceOfDepth<16>;
template class DibSurfaceOfDepth<24>;
template class DibSurfaceOfDepth<32>;

DibSurface8::DibSurface8(int width, int height)
    : DibSurfaceOfDepth(PixelOps8(), 0, width, height) {}

DibSurface555::DibSurface555(int width, int height)
    : DibSurfaceOfDepth(PixelOps555(), 1, width, height) {}

DibSurface565::DibSurface565(int width, int height)
    : DibSurfaceOfDepth(PixelOps565Dib(), 2, width, height) {
    // A plain 16-bit bitmap is read as 5-5-5, so this layout must name its masks. They take the
    // first three colour entries.
    info_.header.compression = kBitmapBitFields;
    info_.colours[0] = 0xF800;
    info_.colours[1] = 0x07E0;
    info_.colours[2] = 0x001F;
}

DibSurface24::DibSurface24(int width, int height)
    : DibSurfaceOfDepth(PixelOps24(), 0, width, height) {}

DibSurface32::DibSurface32(int width, int height)
    : DibSurfaceOfDepth(PixelOps32(), 0, width, height) {}

Surface* CreateDibSurface(int width, int height, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 8:
            return new DibSurface8(width, height);
        case 16:
            if (Pixel16Format == 1) {
                return new DibSurface555(width, height);
            }
            if (Pixel16Format == 2) {
                return new DibSurface565(width, height);
            }
            return nullptr;
        case 24:
            return new DibSurface24(width, height);
        case 32:
            return new DibSurface32(width, height);
        default:
            return nullptr;
    }
}

}  // namespace velquin
