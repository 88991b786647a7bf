/*
 * Presents a rectangle of a parent surface as a surface of its own, without copying pixels. The
 * constructor cuts the rectangle to the parent and takes over its format, routines and palette
 * once, so later changes to those do not reach the view. Locks pass through to the parent, and
 * draws use the in-memory paths of Surface.
 */
#include "program/platform/surfaces/sub_surface.h"

#include <algorithm>
#include <cstddef>

#include "program/platform/pixels/palette.h"

namespace velquin {

SubSurface::SubSurface(Surface* parent, int left, int top, int right, int bottom)
    : parent_(parent) {
    if (parent == nullptr) {
        return;
    }
    // A view never reaches outside its parent's picture.
    left_ = std::max(left, 0);
    top_ = std::max(top, 0);
    right = std::min(right, parent->width);
    // The bottom is inclusive and the right exclusive: 2 to 5 gives a height of 4 but a width of
    // 3.
    bottom = std::min(bottom, parent->height - 1);
    kind = parent->kind;
    format16 = parent->format16;
    routines = parent->routines;
    bitsPerPixel = parent->bitsPerPixel;
    bytesPerPixel = parent->bytesPerPixel;
    // Rows keep the parent's stride, so stepping by it from the view's first pixel stays in the
    // same column.
    rowLength = parent->rowLength;
    pitch = parent->pitch;
    hasPalette = parent->hasPalette;
    const bool nonEmpty = left_ < right && top_ <= bottom;
    width = nonEmpty ? right - left_ : 0;
    height = nonEmpty ? bottom - top_ + 1 : 0;
    valid = parent->valid && nonEmpty;
    palette = parent->palette;
    if (palette != nullptr) {
        // The base destructor releases this use.
        palette->AddUse();
    }
}

void* SubSurface::Lock(int access) {
    if (parent_ == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<uint8_t*>(parent_->Lock(access));
    if (pixels == nullptr) {
        return nullptr;
    }
    return pixels + static_cast<ptrdiff_t>(top_) * pitch +
           static_cast<ptrdiff_t>(left_) * bytesPerPixel;
}

void SubSurface::Unlock() {
    if (parent_ != nullptr) {
        parent_->Unlock();
    }
}

bool SubSurface::Draw(Surface* destination, int x, int y, bool centred, int flags) {
    return DrawFromMemory(destination, x, y, centred, flags);
}

bool SubSurface::DrawTransparent(Surface* destination, int x, int y, bool centred, int flags) {
    return DrawTransparentFromMemory(destination, x, y, centred, flags);
}

bool SubSurface::DrawSilhouette(Surface* destination, int x, int y, bool centred, uint32_t colour) {
    return DrawSilhouetteFromMemory(destination, x, y, centred, colour);
}

}  // namespace velquin
