// Saved forms of variable tables as byte strings, through a temporary file.
#pragma once

#include <cstdio>
#include <string>

#include "program/world/variables/variable_table.h"

namespace velquin::testing {

inline std::string SavedBytes(const VariableTable& table) {
    FILE* file = std::tmpfile();
    std::string bytes;
    if (table.Save(file)) {
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    std::fclose(file);
    return bytes;
}

// Loads from a file holding exactly `bytes` followed by `trailer`; `rest`
// receives what the load left unread.
inline bool LoadBytes(VariableTable& table, const std::string& bytes,
                      const std::string& trailer = "", std::string* rest = nullptr) {
    FILE* file = std::tmpfile();
    const std::string contents = bytes + trailer;
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::rewind(file);
    const bool loaded = table.Load(file);
    if (rest != nullptr) {
        char buffer[256];
        rest->assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
    }
    std::fclose(file);
    return loaded;
}

}  // namespace velquin::testing
