// The framed panel behind every text on screen: a filled rectangle, solid or
// translucent, in a colour from the settings, with an optional border of
// tiles from a sprite set. It snaps its size to whole border tiles and sits
// at the top, the centre or the bottom of the back buffer, or at a rectangle
// its owner gives.
#pragma once

#include <cstdint>

namespace velquin {

class Display;
class SpriteCache;
class SpriteSet;
class Surface;

class TextBox {
  public:
    enum Placement : int32_t { kTop = 0, kCentre = 1, kBottom = 2, kExplicit = 3 };
    // The tiles of a border set: frames of its sequence 0.
    enum BorderFrame : int32_t {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomRight = 2,
        kBottomLeft = 3,
        kTopEdge = 4,
        kRightEdge = 5,
        kBottomEdge = 6,
        kLeftEdge = 7,
        kBorderFrameCount = 8,
    };

    // Placement bottom, the back buffer's width by 96, style and colour from
    // the settings; the border set named by the setting "TextBoxBorder" is
    // loaded now.
    explicit TextBox(Display* display);
    virtual ~TextBox();
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    // Lays the box out, then fills and frames it on the back buffer.
    virtual void Draw();
    // Computes left, top, right and bottom from the placement and the
    // requested size.
    virtual void Layout();
    // The first corner becomes the left-top point; the placement becomes
    // explicit.
    void SetRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    Display* GetDisplay() const { return display_; }
    SpriteSet* Border() const { return border_; }

    // Set by the owner at any time; negative style or colour components are
    // read from the settings at every draw.
    int32_t style = -1;
    int32_t placement = kBottom;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 96;
    int32_t blue = -1;
    int32_t green = -1;
    int32_t red = -1;
    // The rectangle of the last layout.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

  private:
    Display* display_;
    SpriteSet* border_ = nullptr;
    SpriteCache* spriteCache_;
};

}  // namespace velquin
