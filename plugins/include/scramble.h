// The string substitution of the data files and saved games.
//
// Every byte is swapped with its partner under a fixed pairing (b ^ 0xA5),
// except 0 and 0xA5, which stay: the mapping is its own inverse, keeps the
// zero terminator and turns no other byte into 0. The program, the plug-ins
// and the tools share these definitions. Saved games and data files depend on
// the pairing, so it never changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velquin {

inline constexpr uint8_t kScrambleKey = 0xA5;

constexpr uint8_t ScrambleByte(uint8_t byte) {
    if (byte == 0 || byte == kScrambleKey) {
        return byte;
    }
    return static_cast<uint8_t>(byte ^ kScrambleKey);
}

// Substitutes `length` bytes in place; zero bytes stay zero.
inline void ScrambleBytes(void* data, size_t length) {
    auto* bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = ScrambleByte(bytes[i]);
    }
}

// Substitutes a zero-ended text in place, up to its terminator; null is ignored.
inline void ScrambleString(char* text) {
    if (text == nullptr) {
        return;
    }
    for (char* c = text; *c != '\0'; ++c) {
        *c = static_cast<char>(ScrambleByte(static_cast<uint8_t>(*c)));
    }
}

}  // namespace velquin
