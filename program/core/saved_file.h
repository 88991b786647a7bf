// Little-endian writing of the world's saved forms into one buffer in memory,
// and reading of them from bytes in memory (or, for the item table, from a
// file). Every read reports whether the source held the whole value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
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
    SaveBuffer() { bytes_.reserve(kFirstReserve); }

    void U32(uint32_t value) {
        const uint8_t bytes[4] = {
            static_cast<uint8_t>(value),
            static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24),
        };
        Bytes(bytes, sizeof bytes);
    }
    void Bytes(const void* data, size_t length) {
        // Appended without zero-filling the new bytes first.
        const auto* first = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), first, first + length);
    }
    void Zeros(size_t length);
    // A length, then the text's bytes after the string substitution; the text
    // itself is left as it is.
    void ScrambledText(std::string_view text);

    std::span<const uint8_t> Contents() const { return bytes_; }

  private:
    // Enough for a small world's save without growing.
    static constexpr size_t kFirstReserve = size_t{64} << 10;

    std::vector<uint8_t> bytes_;
};

bool ReadU32(ByteReader& in, uint32_t& value);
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
