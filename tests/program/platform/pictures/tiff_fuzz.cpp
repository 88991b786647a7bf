// libFuzzer target for the TIFF reader: any bytes are read without harm.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "program/platform/pictures/tiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<velquin::Surface> picture(velquin::ReadTiff({data, size}, "fuzz input"));
    return 0;
}
