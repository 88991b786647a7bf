// Key codes: one 32-bit number naming a key of the keyboard, a joystick or the
// mouse, as key bindings store them.
//
// Bits 0-15 the key's number, bits 16-23 its source, bits 24-31 a player byte
// (joystick codes: 1-4 select joystick 0-3). Code 0 means unbound.
#pragma once

#include <cstdint>

namespace velquin {

using KeyCode = int32_t;

enum KeySource : uint8_t {
    kKeyboardSource = 1,  // number: virtual-key number
    kJoystickSource = 3,  // number: button 0-31, 32 up, 33 down, 34 left, 35 right
    kMouseSource = 5,     // number: 1 left, 2 right, 3 middle
};

constexpr KeyCode MakeKeyCode(uint32_t number, uint32_t source, uint32_t player = 0) {
    return static_cast<KeyCode>((number & 0xFFFF) | (source & 0xFF) << 16 | (player & 0xFF) << 24);
}

constexpr uint32_t KeyNumber(KeyCode code) {
    return static_cast<uint32_t>(code) & 0xFFFF;
}
constexpr uint32_t KeySourceOf(KeyCode code) {
    return static_cast<uint32_t>(code) >> 16 & 0xFF;
}
constexpr uint32_t KeyPlayerByte(KeyCode code) {
    return static_cast<uint32_t>(code) >> 24;
}

constexpr KeyCode WithPlayerByte(KeyCode code, uint32_t player) {
    return MakeKeyCode(KeyNumber(code), KeySourceOf(code), player);
}

}  // namespace velquin
