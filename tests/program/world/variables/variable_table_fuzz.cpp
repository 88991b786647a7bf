// libFuzzer target for the variable table loader: any bytes load without
// harm, and a table that loads saves to bytes that load again. Each load
// reverses the order within a bucket, so two more rounds give the first save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "program/world/variables/variable_table.h"

namespace {

FILE* FileOf(const void* data, size_t size) {
    FILE* file = std::tmpfile();
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::rewind(file);
    }
    return file;
}

bool Load(velquin::VariableTable& table, const void* data, size_t size) {
    FILE* file = FileOf(data, size);
    if (file == nullptr) {
        return false;
    }
    const bool loaded = table.Load(file);
    std::fclose(file);
    return loaded;
}

std::string Saved(const velquin::VariableTable& table) {
    FILE* file = std::tmpfile();
    if (file == nullptr || !table.Save(file)) {
        std::abort();
    }
    std::string bytes(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::abort();
    }
    std::fclose(file);
    return bytes;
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
