// DIB-section surfaces: memory surfaces that carry a device-independent bitmap
// header describing their buffer, for displays that show pictures through one.
#pragma once

#include <array>
#include <cstdint>

#include "program/platform/surfaces/memory_surface.h"

namespace velquin {

// The 40-byte device-independent bitmap header.
struct BitmapInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    // Negative: rows are stored top row first.
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

inline constexpr uint32_t kBitmapPlainRgb = 0;
inline constexpr uint32_t kBitmapBitFields = 3;

// The header followed by the colour table (8 bits: 256 entries, blue, green,
// red, 0 from the low byte up) or the red, green and blue masks (5-6-5).
struct BitmapInfo {
    BitmapInfoHeader header;
    std::array<uint32_t, 256> colours{};
};

template <int Bits>
class DibSurfaceOfDepth : public MemorySurfaceOfDepth<Bits> {
  public:
    const BitmapInfo* GetBitmapInfo() const override { return &info_; }

  protected:
    DibSurfaceOfDepth(const PixelOps& ops, int32_t format, int width, int height);

    BitmapInfo info_;
};

extern template class DibSurfaceOfDepth<8>;
extern template class DibSurfaceOfDepth<16>;
extern template class DibSurfaceOfDepth<24>;
extern template class DibSurfaceOfDepth<32>;

// There is no system palette to copy: the colour table starts black, and the
// surface has no Palette until one is given.
class DibSurface8 : public DibSurfaceOfDepth<8> {
  public:
    DibSurface8(int width, int height);
};

class DibSurface555 : public DibSurfaceOfDepth<16> {
  public:
    DibSurface555(int width, int height);
};

// Carries the three colour masks; has the common 16-bit routines only, so its
// blend draws take their fall-backs.
class DibSurface565 : public DibSurfaceOfDepth<16> {
  public:
    DibSurface565(int width, int height);
};

class DibSurface24 : public DibSurfaceOfDepth<24> {
  public:
    DibSurface24(int width, int height);
};

class DibSurface32 : public DibSurfaceOfDepth<32> {
  public:
    DibSurface32(int width, int height);
};

// A DIB-section surface of the depth, chosen as CreateMemorySurface chooses.
Surface* CreateDibSurface(int width, int height, int bitsPerPixel);

}  // namespace velquin
