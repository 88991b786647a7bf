// libFuzzer target for the sprite file reader: any bytes are parsed without
// harm, and every frame that the reader would decode is decoded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<velquin::NpxContents> contents = velquin::ParseNpx({data, size});
    if (!contents || velquin::PixelsToDecode(*contents) > velquin::kMaxSpriteSetPixels) {
        return 0;
    }
    velquin::RawDisplay display(nullptr, 0);
    display.SetDepth(16);
    for (const auto& sequence : contents->sequences) {
        for (const velquin::NpxFrame& frame : sequence) {
            if (velquin::FrameRefusal(frame) != nullptr) {
                continue;
            }
            std::unique_ptr<velquin::Surface> picture(display.CreateSurfaceFromPixels(
                frame.data.data(), static_cast<int>(frame.width), static_cast<int>(frame.height),
                static_cast<int>(frame.planes), static_cast<int>(frame.bytesPerLine & 0x7FFFFFFF),
                frame.data.size()));
        }
    }
    return 0;
}
