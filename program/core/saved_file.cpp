#include "program/core/saved_file.h"

#include "plugins/include/scramble.h"

namespace velquin {
namespace {

constexpr size_t kReadPiece = 4096;

}  // namespace

bool WriteU32(FILE* file, uint32_t value) {
    const uint8_t bytes[4] = {
        static_cast<uint8_t>(value),
        static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 24),
    };
    return WriteBytes(file, bytes, sizeof bytes);
}

bool WriteBytes(FILE* file, const void* data, size_t length) {
    return length == 0 || std::fwrite(data, 1, length, file) == length;
}

bool WriteScrambledText(FILE* file, std::string_view text) {
    std::string copy(text);
    ScrambleBytes(copy.data(), copy.size());
    return WriteU32(file, static_cast<uint32_t>(copy.size())) &&
           WriteBytes(file, copy.data(), copy.size());
}

bool ReadU32(FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadBytes(file, bytes, sizeof bytes)) {
        return false;
    }
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool ReadBytes(FILE* file, void* data, size_t length) {
    return length == 0 || std::fread(data, 1, length, file) == length;
}

bool ReadText(FILE* file, uint32_t length, std::string& bytes) {
    bytes.clear();
    size_t remaining = length;
    while (remaining > 0) {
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

bool ReadScrambledText(FILE* file, std::string& text) {
    uint32_t length = 0;
    if (!ReadU32(file, length) || !ReadText(file, length, text)) {
        return false;
    }
    ScrambleBytes(text.data(), text.size());
    return text.find('\0') == std::string::npos;
}

}  // namespace velquin
