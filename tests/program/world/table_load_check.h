// The check every handle-table fuzz target makes: any bytes load without harm,
// a failed load leaves the table as it was, and a table that loads saves to
// bytes that load into a fresh table and save the same. Aborts otherwise.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/program/world/saved_table_bytes.h"

namespace velquin::testing {

template <typename Table>
void CheckTableLoad(Table& table, const uint8_t* data, size_t size) {
    const std::string before = SavedTableBytes(table);
    if (!LoadTableBytes(table, std::string(reinterpret_cast<const char*>(data), size))) {
        if (SavedTableBytes(table) != before) {
            std::abort();
        }
        return;
    }
    const std::string saved = SavedTableBytes(table);
    Table again;
    if (!LoadTableBytes(again, saved) || SavedTableBytes(again) != saved) {
        std::abort();
    }
}

}  // namespace velquin::testing
