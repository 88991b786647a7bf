// libFuzzer target for the handle-table loader, through the name table: any
// bytes load without harm, a failed load leaves the table as it was, and a
// table that loads saves to bytes that load back to the same save.
#include <cstdint>

#include "program/world/tables/name_table.h"
#include "tests/program/world/table_load_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::NameTable table;
    table.AddText("kept");
    velquin::testing::CheckTableLoad(table, data, size);
    return 0;
}
