// libFuzzer target for the PCX reader: any bytes, as a whole file and as the
// coded data of a sprite frame, are read without harm.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "program/platform/pictures/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<velquin::Surface> file(velquin::ReadPcx({data, size}));
    if (size < 4) {
        return 0;
    }
    // The first bytes choose a frame's geometry; the rest is its data.
    const int width = data[0] + 1;
    const int height = data[1] + 1;
    const int planes = data[2] & 3;
    const int bytesPerLine = width + (data[3] & 7);
    std::unique_ptr<velquin::Surface> frame(
        velquin::DecodePcx(data + 4, width, height, planes, bytesPerLine, size - 4));
    return 0;
}
