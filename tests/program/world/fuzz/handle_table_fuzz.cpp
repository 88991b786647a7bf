// libFuzzer target for the handle-table loader, through the name table: any
// bytes load without harm, a failed load leaves the table as it was, and a
// table that loads saves to bytes that load back to the same save.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/world/name_table.h"
#include "saved_table_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velquin::testing::LoadTableBytes;
    using velquin::testing::SavedTableBytes;
    velquin::NameTable table;
    table.AddText("kept");
    const std::string before = SavedTableBytes(table);
    if (!LoadTableBytes(table, std::string(reinterpret_cast<const char*>(data), size))) {
        if (SavedTableBytes(table) != before) {
            std::abort();
        }
        return 0;
    }
    const std::string saved = SavedTableBytes(table);
    velquin::NameTable again;
    if (!LoadTableBytes(again, saved) || SavedTableBytes(again) != saved) {
        std::abort();
    }
    return 0;
}
