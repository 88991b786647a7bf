// Saved forms of handle tables and plug-in lists as byte strings, through a
// temporary file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velquin::testing {

template <typename Saved>
std::string SavedTableBytes(const Saved& saved) {
    FILE* file = std::tmpfile();
    std::string bytes;
    if (saved.Save(file)) {
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    std::fclose(file);
    return bytes;
}

template <typename Saved>
bool LoadTableBytes(Saved& saved, const std::string& bytes) {
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    const bool loaded = saved.Load(file);
    std::fclose(file);
    return loaded;
}

inline std::string U32Bytes(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

}  // namespace velquin::testing
