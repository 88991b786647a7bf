// The item table reader on any bytes: every record up to the end, and a
// search by name.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "program/world/inventory/item_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    velquin::ItemRecord record;
    while (velquin::ReadItemRecord(file, record) == velquin::ItemRead::kRecord) {
    }
    std::rewind(file);
    velquin::FindItemRecord(file, "Herb");
    std::fclose(file);
    return 0;
}
