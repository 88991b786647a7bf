// Saved forms of handle tables and plug-in lists as byte strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "program/core/saved_file.h"

namespace velquin::testing {

// What the writer puts in a save buffer, as bytes.
template <typename Write>
std::string WrittenBytes(Write&& write) {
    SaveBuffer out;
    write(out);
    const std::span<const uint8_t> bytes = out.Contents();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The reader's answer on a reader over exactly the bytes.
template <typename Read>
bool ReadFromBytes(const std::string& bytes, Read&& read) {
    ByteReader in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return read(in);
}

template <typename Saved>
std::string SavedTableBytes(const Saved& saved) {
    return WrittenBytes([&saved](SaveBuffer& out) { saved.Save(out); });
}

template <typename Saved>
bool LoadTableBytes(Saved& saved, const std::string& bytes) {
    return ReadFromBytes(bytes, [&saved](ByteReader& in) { return saved.Load(in); });
}

inline std::string U32Bytes(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

}  // namespace velquin::testing
