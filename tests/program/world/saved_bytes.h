// Saved forms of variable tables as byte strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "program/core/saved_file.h"
#include "program/world/variables/variable_table.h"

namespace velquin::testing {

inline std::string SavedBytes(const VariableTable& table) {
    SaveBuffer out;
    table.Save(out);
    const std::span<const uint8_t> bytes = out.Contents();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Loads from bytes holding exactly `bytes` followed by `trailer`; `rest`
// receives what the load left unread.
inline bool LoadBytes(VariableTable& table, const std::string& bytes,
                      const std::string& trailer = "", std::string* rest = nullptr) {
    const std::string contents = bytes + trailer;
    ByteReader in({reinterpret_cast<const uint8_t*>(contents.data()), contents.size()});
    const bool loaded = table.Load(in);
    if (rest != nullptr) {
        const std::span<const uint8_t> left = in.Bytes(in.Remaining());
        rest->assign(reinterpret_cast<const char*>(left.data()), left.size());
    }
    return loaded;
}

}  // namespace velquin::testing
