// One sprite to draw on a map layer, as objects and map pictures queue them.
#pragma once

#include <cstdint>

namespace velquin {

class Surface;

// How a command is drawn: the surface operation it calls on its image.
enum : int16_t {
    kDrawOpaque = 0,
    kDrawTransparent = 1,
    kDrawHalf = 2,
    kDrawShadow = 3,
    kDrawOpaqueToo = 4,
    kDrawAdditive = 5,
    kDrawSubtractive = 6,
    kDrawSilhouette = 7,
    kDrawTinted = 8,
    kDrawReflected = 9,
    kDrawTransparentReflected = 10,
    kDrawHalfReflected = 11,
};

struct DrawCommand {
    int16_t kind = kDrawOpaque;
    // Map pixels: the top-left corner, or the centre when centred.
    int32_t x = 0;
    int32_t y = 0;
    uint8_t centred = 0;
    // Set: clearing the draw layers deletes the image.
    uint8_t ownsImage = 0;
    Surface* image = nullptr;
    // The colour of kinds 7 and 8.
    int32_t extra = 0;
};

}  // namespace velquin
