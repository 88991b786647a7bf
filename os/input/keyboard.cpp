/*
 * Two flags per virtual key, held in one static state, carry events to polling. RecordKeyEvent
 * sets them; GetAsyncKeyState reads both and clears the press mark. A KeyboardSnapshot goes
 * through that query and keeps each answer.
 */
#include "os/input/keyboard.h"

#include <array>
#include <cstddef>

namespace os {
namespace {

struct KeyState {
    std::array<bool, 256> down{};
    std::array<bool, 256> pressedSinceQuery{};
};

KeyState& State() {
    static KeyState state;
    return state;
}

}  // namespace

void RecordKeyEvent(uint32_t virtualKey, bool down) {
    if (virtualKey >= 256) {
        return;
    }
    KeyState& s = State();
    // Only a change from up to down marks a press, so repeated down events for a held key add
    // none.
    if (down && !s.down[virtualKey]) {
        s.pressedSinceQuery[virtualKey] = true;
    }
    s.down[virtualKey] = down;
}

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256) {
        return 0;
    }
    KeyState& s = State();
    // A key tapped since the last query gives 1, then 0; one still held gives 0x8001, then 0x8000.
    auto result = static_cast<int16_t>((s.down[virtualKey] ? 0x8000 : 0) |
                                       (s.pressedSinceQuery[virtualKey] ? 1 : 0));
    s.pressedSinceQuery[virtualKey] = false;
    return result;
}

void ResetKeyState() {
    State() = KeyState{};
}

bool KeyboardSnapshot::IsDown(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256) {
        return false;
    }
    Seen& seen = keys_[static_cast<size_t>(virtualKey)];
    if (seen == Seen::NotAsked) {
        seen = GetAsyncKeyState(virtualKey) != 0 ? Seen::Down : Seen::Up;
    }
    return seen == Seen::Down;
}

}  // namespace os
