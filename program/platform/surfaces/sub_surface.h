// A view of a rectangle of another surface, drawing from and onto its pixels.
#pragma once

#include "program/platform/surfaces/surface.h"

namespace velquin {

class SubSurface : public Surface {
  public:
    // Columns left to right - 1 and rows top to bottom of the parent (right
    // exclusive, bottom inclusive), cut to the parent. The parent must outlive the view.
    SubSurface(Surface* parent, int left, int top, int right, int bottom);

    void* Lock(int access) override;
    void Unlock() override;
    bool Draw(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawTransparent(Surface* destination, int x, int y, bool centred, int flags) override;
    bool DrawSilhouette(Surface* destination, int x, int y, bool centred, uint32_t colour) override;

    Surface* Parent() const { return parent_; }

  private:
    Surface* parent_;
    int left_ = 0;
    int top_ = 0;
};

}  // namespace velquin
