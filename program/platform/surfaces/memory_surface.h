// Surfaces whose pixels are a plain buffer in the program's memory, one class
// per pixel format.
#pragma once

#include <cstdint>
#include <memory>

#include "program/platform/surfaces/surface.h"

namespace velquin {

class MemorySurface : public Surface {
  public:
    // The largest pixel buffer a surface may hold; larger requests give an invalid surface.
    static constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;

    void* Lock(int access) override;
    bool Draw(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawTransparent(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawSilhouette(Surface* destination, int x, int y, bool centred, uint32_t colour) override;

    // Sets the geometry, rows padded to 8 bytes of whole pixels, and makes the
    // (cleared) buffer; false, leaving the surface invalid, when the size cannot be held.
    bool AllocatePixels(int width, int height, int bits);

  protected:
    MemorySurface(const PixelOps& ops, int32_t bits, int32_t format);
    // As AllocatePixels with rows rounded up to a multiple of rowUnit pixels.
    bool MakeStorage(int width, int height, int bits, int rowUnit);

    std::unique_ptr<uint8_t[]> pixels_;
};

// The primitives that write straight into the buffer, per depth.
template <int Bits>
class MemorySurfaceOfDepth : public MemorySurface {
  public:
    void Clear(uint32_t colour) override;
    void DrawHorizontalLine(int x1, int x2, int y, uint32_t colour) override;
    void DrawVerticalLine(int x, int y1, int y2, uint32_t colour) override;
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override;

  protected:
    MemorySurfaceOfDepth(const PixelOps& ops, int32_t format) : MemorySurface(ops, Bits, format) {}

  private:
    uint8_t* PixelAddress(int x, int y);
};

extern template class MemorySurfaceOfDepth<8>;
extern template class MemorySurfaceOfDepth<16>;
extern template class MemorySurfaceOfDepth<24>;
extern template class MemorySurfaceOfDepth<32>;

class MemorySurface8 : public MemorySurfaceOfDepth<8> {
  public:
    MemorySurface8(int width, int height);
};

class MemorySurface555 : public MemorySurfaceOfDepth<16> {
  public:
    MemorySurface555(int width, int height);
};

class MemorySurface565 : public MemorySurfaceOfDepth<16> {
  public:
    MemorySurface565(int width, int height);
};

class MemorySurface24 : public MemorySurfaceOfDepth<24> {
  public:
    MemorySurface24(int width, int height);
};

class MemorySurface32 : public MemorySurfaceOfDepth<32> {
  public:
    MemorySurface32(int width, int height);
};

}  // namespace velquin
