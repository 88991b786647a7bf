// Saved forms of handle tables and plug-in lists as byte strings, through
// streams over memory (no file is made, so fuzz targets stay fast).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velquin::testing {

// What the writer puts in a stream, as bytes; empty when it fails.
template <typename Write>
std::string WrittenBytes(Write&& write) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    if (file == nullptr) {
        return {};
    }
    const bool written = write(file);
    std::fclose(file);
    std::string bytes = written ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
}

// The reader's answer on a stream holding exactly the bytes; false when no
// stream can be made.
template <typename Read>
bool ReadFromBytes(const std::string& bytes, Read&& read) {
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (file == nullptr) {
        return false;
    }
    const bool answer = read(file);
    std::fclose(file);
    return answer;
}

template <typename Saved>
std::string SavedTableBytes(const Saved& saved) {
    return WrittenBytes([&saved](FILE* file) { return saved.Save(file); });
}

template <typename Saved>
bool LoadTableBytes(Saved& saved, const std::string& bytes) {
    return ReadFromBytes(bytes, [&saved](FILE* file) { return saved.Load(file); });
}

inline std::string U32Bytes(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

}  // namespace velquin::testing
