/*
 * Writes saved data as little-endian bytes into a growing memory buffer and reads it back from a
 * byte reader or an open file. The append calls go through Extend, which calls Grow only when room
 * runs out, while reads return false as soon as the source comes up short. Texts are stored as a
 * four-byte length and substituted bytes, so writer and reader must keep the same order.
 */
#include "program/core/saved_file.h"

#include <algorithm>

#include "plugins/include/scramble.h"

namespace velquin {
namespace {

constexpr size_t kReadPiece = 4096;

}  // namespace

void SaveBuffer::Grow(size_t length) {
    // Doubling keeps repeated small appends cheap, and the sum covers a large one: with 65,536
    // bytes full, four more give 131,072.
    const size_t capacity = std::max(capacity_ * 2, size_ + length);
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size_ > 0) {
        std::memcpy(bytes.get(), bytes_.get(), size_);
    }
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

void SaveBuffer::Zeros(size_t length) {
    if (length > 0) {
        std::memset(Extend(length), 0, length);
    }
}

void SaveBuffer::ScrambledText(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    if (!text.empty()) {
        uint8_t* bytes = Extend(text.size());
        std::memcpy(bytes, text.data(), text.size());
        ScrambleBytes(bytes, text.size());
    }
}

bool ReadBytes(ByteReader& in, void* data, size_t length) {
    const std::span<const uint8_t> bytes = in.Bytes(length);
    if (!in.Ok()) {
        return false;
    }
    if (length > 0) {
        std::memcpy(data, bytes.data(), length);
    }
    return true;
}

bool ReadText(ByteReader& in, uint32_t length, std::string& bytes) {
    const std::span<const uint8_t> text = in.Bytes(length);
    if (!in.Ok()) {
        bytes.clear();
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(text.data()), text.size());
    return true;
}

bool ReadScrambledText(ByteReader& in, std::string& text) {
    uint32_t length = 0;
    if (!ReadU32(in, length) || !ReadText(in, length, text)) {
        return false;
    }
    // The same substitution restores the bytes, so ScrambleBytes has to be its own inverse.
    ScrambleBytes(text.data(), text.size());
    return text.find('\0') == std::string::npos;
}

bool ReadU32(FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadBytes(file, bytes, sizeof bytes)) {
        return false;
    }
    value = LittleEndianU32(bytes);
    return true;
}

bool ReadBytes(FILE* file, void* data, size_t length) {
    return length == 0 || std::fread(data, 1, length, file) == length;
}

bool ReadText(FILE* file, uint32_t length, std::string& bytes) {
    bytes.clear();
    size_t remaining = length;
    while (remaining > 0) {
        // A length of 10,000 is read as 4,096, 4,096 and 1,808 bytes.
        const size_t piece = remaining < kReadPiece ? remaining : kReadPiece;
        const size_t start = bytes.size();
        bytes.resize(start + piece);
        if (!ReadBytes(file, bytes.data() + start, piece)) {
            return false;
        }
        remaining -= piece;
    }
    return true;
}

}  // namespace velquin
