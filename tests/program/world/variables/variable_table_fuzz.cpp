// libFuzzer target for the variable table loader: any bytes load without
// harm, and a table that loads saves to bytes that load again. Each load
// reverses the order within a bucket, so two more rounds give the first save.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "program/core/saved_file.h"
#include "program/world/variables/variable_table.h"

namespace {

bool Load(velquin::VariableTable& table, const void* data, size_t size) {
    velquin::ByteReader in({static_cast<const uint8_t*>(data), size});
    return table.Load(in);
}

std::string Saved(const velquin::VariableTable& table) {
    velquin::SaveBuffer out;
    table.Save(out);
    const std::span<const uint8_t> bytes = out.Contents();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Loads the saved bytes into a fresh table and answers its save.
std::string SavedAfterLoad(const std::string& bytes, uint32_t count) {
    velquin::VariableTable table;
    if (!Load(table, bytes.data(), bytes.size()) || table.Count() != count) {
        std::abort();
    }
    return Saved(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::VariableTable table;
    table.AddInt("kept", 1);
    if (!Load(table, data, size)) {
        // A failed load leaves the table as it was.
        if (table.Count() != 1 || table.GetValue("kept", velquin::kIntVariable) == nullptr) {
            std::abort();
        }
        return 0;
    }
    const std::string first = Saved(table);
    const std::string reversed = SavedAfterLoad(first, table.Count());
    if (reversed.size() != first.size() || SavedAfterLoad(reversed, table.Count()) != first) {
        std::abort();
    }
    return 0;
}
