// The screen's surfaces: the back surface that is presented, and off-screen
// pictures in the screen's format. They copy and fill as the screen's blitter
// does (fill rectangles exclude their right and bottom ends) and draw only onto
// other screen surfaces; every other effect runs the software routines.
#pragma once

#include <cstdint>
#include <memory>

#include "program/platform/surfaces/surface.h"

namespace velquin {

class DirectDrawDisplay;

// What the screen reports about a surface it made.
struct ScreenSurfaceDescription {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    // 16 bits: 0x7C00 for 5-5-5, anything else is 5-6-5.
    uint32_t redMask = 0;
    bool inVideoMemory = false;
};

inline constexpr uint32_t kRedMask555 = 0x7C00;
inline constexpr uint32_t kRedMask565 = 0xF800;

class DirectDrawSurface : public Surface {
  public:
    // Invalid for a depth other than 8, 16, 24 or 32 or a size that cannot be
    // held. A 16-bit surface sets Pixel16Format to its own layout.
    DirectDrawSurface(DirectDrawDisplay* display, const ScreenSurfaceDescription& description);

    // One lock is held at a time: a second Lock gives the same address, and one
    // Unlock releases it.
    void* Lock(int access) override;
    void Unlock() override;
    bool IsLocked() const { return lockAddress_ != nullptr; }

    bool Draw(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawTransparent(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawSilhouette(Surface* destination, int x, int y, bool centred, uint32_t colour) override;

    void Clear(uint32_t colour) override;
    // Pixels x1 to x2 - 1 of row y.
    void DrawHorizontalLine(int x1, int x2, int y, uint32_t colour) override;
    // Rows y1 to y2 - 1 of column x.
    void DrawVerticalLine(int x, int y1, int y2, uint32_t colour) override;
    // Right and bottom exclusive.
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override;
    // A one-pixel line from (x1, y1) up to, but not including, (x2, y2).
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t colour) override;

    bool IsInVideoMemory() const { return inVideoMemory_; }
    DirectDrawDisplay* GetDisplay() const { return display_; }

  private:
    struct Area {
        int left, top, right, bottom;
    };

    void SetupRoutines();
    bool Blit(Surface* destination, int x, int y, bool centred, bool keyed);
    void FillArea(const Area& area, uint32_t colour);
    uint8_t* PixelAddress(int x, int y) const;

    DirectDrawDisplay* display_;
    std::unique_ptr<uint8_t[]> pixels_;
    void* lockAddress_ = nullptr;
    bool inVideoMemory_ = false;
};

}  // namespace velquin
