// Little-endian writing of the world's saved forms into one buffer in memory,
// and reading of them from bytes in memory (or, for the item table, from a
// file). Every read reports whether the source held the whole value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/core/file_bytes.h"

namespace velquin {

// A saved form being written: it grows in memory, and one write puts the
// whole of it in a file.
class SaveBuffer {
  public:
    SaveBuffer() { Grow(kFirstReserve); }

    void U32(uint32_t value) {
        uint8_t* bytes = Extend(4);
        bytes[0] = static_cast<uint8_t>(value);
        bytes[1] = static_cast<uint8_t>(value >> 8);
        bytes[2] = static_cast<uint8_t>(value >> 16);
        bytes[3] = static_cast<uint8_t>(value >> 24);
    }
    void Bytes(const void* data, size_t length) {
        if (length > 0) {
            std::memcpy(Extend(length), data, length);
        }
    }
    void Zeros(size_t length);
    // A length, then the text's bytes after the string substitution; the text
    // itself is left as it is.
    void ScrambledText(std::string_view text);

    std::span<const uint8_t> Contents() const { return {bytes_.get(), size_}; }

  private:
    // Enough for a small world's save without growing.
    static constexpr size_t kFirstReserve = size_t{64} << 10;

    // Room for `length` more bytes, left as they are: the caller fills them.
    uint8_t* Extend(size_t length) {
        if (capacity_ - size_ < length) {
            Grow(length);
        }
        uint8_t* added = bytes_.get() + size_;
        size_ += length;
        return added;
    }
    void Grow(size_t length);

    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

inline uint32_t LittleEndianU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Inline: a load reads tens of thousands of these.
inline bool ReadU32(ByteReader& in, uint32_t& value) {
    const std::span<const uint8_t> bytes = in.Bytes(4);
    if (bytes.empty()) {
        return false;
    }
    value = LittleEndianU32(bytes.data());
    return true;
}
bool ReadBytes(ByteReader& in, void* data, size_t length);
// `length` bytes into `bytes`; nothing is allocated for a length beyond what
// is left to read.
bool ReadText(ByteReader& in, uint32_t length, std::string& bytes);
// A length and the substituted bytes, restored; false when the text would
// hold a zero byte (texts are zero-ended in use).
bool ReadScrambledText(ByteReader& in, std::string& text);

bool ReadU32(FILE* file, uint32_t& value);
bool ReadBytes(FILE* file, void* data, size_t length);
// `length` bytes into `bytes`, read in pieces, so that a damaged length never
// allocates much more than the file really holds.
bool ReadText(FILE* file, uint32_t length, std::string& bytes);

}  // namespace velquin
