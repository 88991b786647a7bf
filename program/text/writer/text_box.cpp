#include "program/text/writer/text_box.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

constexpr int32_t kMargin = 11;
// Without a border the box snaps to 32-pixel steps with 64 pixels of corners.
constexpr int32_t kBareCorners = 64;
constexpr int32_t kBareTile = 32;

enum class Fill { kOpaque, kHalf, kNone };

struct StyleLook {
    Fill fill;
    bool halfTiles;
};

std::optional<StyleLook> LookOfStyle(int32_t style) {
    switch (style) {
        case 0:
            return StyleLook{Fill::kOpaque, false};
        case 1:
            return StyleLook{Fill::kHalf, false};
        case 2:
        case 3:
            return StyleLook{Fill::kHalf, true};
        case 4:
            return StyleLook{Fill::kNone, false};
        default:
            return std::nullopt;
    }
}

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

Surface* BackBufferOf(Display* display) {
    return display != nullptr ? display->GetBackBuffer() : nullptr;
}

int32_t SettingOr(int32_t own, const char* setting) {
    return own >= 0 ? own : services::GetIntVariable(kSettingsScope, setting);
}

uint8_t ColourByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

Surface* Tile(const SpriteSet& border, int32_t frame) {
    return border.GetFrame(0, frame);
}

// A set can frame a box when it has every tile and its edge tiles, which the
// layout and the drawing step by, have a size.
bool CanFrame(const SpriteSet& border) {
    for (int32_t frame = 0; frame < TextBox::kBorderFrameCount; ++frame) {
        if (Tile(border, frame) == nullptr) {
            return false;
        }
    }
    return Tile(border, TextBox::kTopEdge)->width > 0 &&
           Tile(border, TextBox::kLeftEdge)->height > 0;
}

// What a box's size snaps to: the corners' width plus whole steps of the top
// edge across, the corners' height plus whole steps of the left edge down.
struct TileGrid {
    int64_t cornersAcross;
    int64_t tileAcross;
    int64_t cornersDown;
    int64_t tileDown;
};

TileGrid GridOf(const SpriteSet* border) {
    if (border == nullptr) {
        return {kBareCorners, kBareTile, kBareCorners, kBareTile};
    }
    return {Tile(*border, TextBox::kTopLeft)->width + Tile(*border, TextBox::kTopRight)->width,
            Tile(*border, TextBox::kTopEdge)->width,
            Tile(*border, TextBox::kTopLeft)->height + Tile(*border, TextBox::kBottomLeft)->height,
            Tile(*border, TextBox::kLeftEdge)->height};
}

// Corners plus as many whole tiles as fit in the room, the count truncated
// toward zero.
int64_t SnapToTiles(int64_t room, int64_t corners, int64_t tile) {
    return corners + tile * ((room - corners) / tile);
}

// Calls draw(position) for the positions first, first + step, ... below end
// at which a tile of that size, centred there, can reach [0, extent); the
// others would be clipped away whole, so a huge box costs no more than the
// back buffer.
template <typename Draw>
void ForEachVisibleStep(int64_t first, int64_t end, int64_t step, int64_t size, int64_t extent,
                        Draw&& draw) {
    const int64_t lowest = -size;
    if (first < lowest) {
        first += (lowest - first) / step * step;
    }
    end = std::min(end, extent + size);
    for (int64_t position = first; position < end; position += step) {
        draw(static_cast<int>(position));
    }
}

void DrawTile(Surface& tile, Surface& back, int x, int y, bool half) {
    if (half) {
        tile.DrawHalf(&back, x, y, true);
    } else {
        tile.DrawTransparent(&back, x, y, true, 0);
    }
}

// Corners on the box's corners, then the edges stepping from the corners
// along the sides; every tile is centred on its point.
void DrawBorder(const SpriteSet& border, Surface& back, const TextBox& box, bool half) {
    DrawTile(*Tile(border, TextBox::kTopLeft), back, box.left, box.top, half);
    DrawTile(*Tile(border, TextBox::kTopRight), back, box.right, box.top, half);
    DrawTile(*Tile(border, TextBox::kBottomLeft), back, box.left, box.bottom, half);
    DrawTile(*Tile(border, TextBox::kBottomRight), back, box.right, box.bottom, half);
    Surface& topEdge = *Tile(border, TextBox::kTopEdge);
    Surface& bottomEdge = *Tile(border, TextBox::kBottomEdge);
    ForEachVisibleStep(int64_t{box.left} + Tile(border, TextBox::kTopLeft)->width, box.right,
                       topEdge.width, std::max(topEdge.width, bottomEdge.width), back.width,
                       [&](int x) {
                           DrawTile(topEdge, back, x, box.top, half);
                           DrawTile(bottomEdge, back, x, box.bottom, half);
                       });
    Surface& leftEdge = *Tile(border, TextBox::kLeftEdge);
    Surface& rightEdge = *Tile(border, TextBox::kRightEdge);
    ForEachVisibleStep(int64_t{box.top} + Tile(border, TextBox::kTopLeft)->height, box.bottom,
                       leftEdge.height, std::max(leftEdge.height, rightEdge.height), back.height,
                       [&](int y) {
                           DrawTile(leftEdge, back, box.left, y, half);
                           DrawTile(rightEdge, back, box.right, y, half);
                       });
}

}  // namespace

TextBox::TextBox(Display* display)
    : requestedWidth(BackBufferOf(display) != nullptr ? BackBufferOf(display)->width : 0),
      display_(display),
      spriteCache_(display != nullptr ? AcquireSpriteCache(display) : nullptr) {
    const char* borderName = services::GetStringVariable(kSettingsScope, "TextBoxBorder");
    if (spriteCache_ == nullptr || borderName == nullptr || !os::IsPlainName(borderName)) {
        return;
    }
    border_ = spriteCache_->LoadSpriteSet(borderName, false);
    if (border_ != nullptr && !CanFrame(*border_)) {
        spriteCache_->ReleaseSpriteSet(border_);
        border_ = nullptr;
    }
}

TextBox::~TextBox() {
    if (spriteCache_ == nullptr) {
        return;
    }
    spriteCache_->ReleaseSpriteSet(border_);
    ReleaseSpriteCache();
}

void TextBox::SetRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    left = x1;
    top = y1;
    requestedWidth = Clamp32(std::abs(int64_t{x2} - x1));
    requestedHeight = Clamp32(std::abs(int64_t{y2} - y1));
    placement = kExplicit;
    Layout();
}

void TextBox::Layout() {
    const Surface* back = BackBufferOf(display_);
    const int64_t screenWidth = back != nullptr ? back->width : 0;
    const int64_t screenHeight = back != nullptr ? back->height : 0;
    const int64_t margin = placement == kExplicit ? 0 : kMargin;
    const TileGrid grid = GridOf(border_);
    const int64_t boxWidth =
        SnapToTiles(int64_t{requestedWidth} - 2 * margin, grid.cornersAcross, grid.tileAcross);
    const int64_t boxHeight = SnapToTiles(requestedHeight, grid.cornersDown, grid.tileDown);
    if (placement != kExplicit) {
        left = Clamp32((screenWidth - boxWidth) / 2);
    }
    right = Clamp32(left + boxWidth);
    switch (placement) {
        case kTop:
            top = kMargin;
            bottom = Clamp32(top + boxHeight);
            break;
        case kCentre:
            top = Clamp32((screenHeight - boxHeight) / 2);
            bottom = Clamp32(top + boxHeight);
            break;
        case kBottom:
            bottom = Clamp32(screenHeight - kMargin);
            top = Clamp32(bottom - boxHeight);
            break;
        case kExplicit:
            bottom = Clamp32(top + boxHeight);
            break;
        default:
            break;
    }
}

void TextBox::Draw() {
    Layout();
    Surface* back = BackBufferOf(display_);
    const std::optional<StyleLook> look = LookOfStyle(SettingOr(style, "TextBoxStyle"));
    // A box turned inside out has no area to fill or frame.
    if (back == nullptr || !look || right < left || bottom < top) {
        return;
    }
    const uint32_t colour = back->RgbToPixel(ColourByte(SettingOr(red, "TextBoxRed")),
                                             ColourByte(SettingOr(green, "TextBoxGreen")),
                                             ColourByte(SettingOr(blue, "TextBoxBlue")));
    if (look->fill == Fill::kOpaque) {
        back->FillRect(left, top, Clamp32(int64_t{right} - 1), Clamp32(int64_t{bottom} - 1),
                       colour);
    } else if (look->fill == Fill::kHalf) {
        back->FillRectHalf(left, top, right, bottom, colour);
    }
    if (border_ != nullptr) {
        DrawBorder(*border_, *back, *this, look->halfTiles);
    }
}

}  // namespace velquin
