// The asynchronous key state that input polling reads: whether a key is down
// now, or was pressed since the last time it was asked about, so that a key
// pressed and released between two polls still counts as pressed once.
#pragma once

#include <array>
#include <cstdint>

namespace os {

// Fed by the window's event pump with virtual-key numbers (0-255).
void RecordKeyEvent(uint32_t virtualKey, bool down);

// Bit 15 set while the key is down; bit 0 set when it was pressed since the
// previous query of the same key (which clears it).
int16_t GetAsyncKeyState(int virtualKey);

// Forgets every key (tests, and a window that lost the keyboard).
void ResetKeyState();

// The keyboard as one poll sees it: each key is asked about once, the first
// time it is needed, so every binding of a key agrees on a press that came
// and went since the previous poll.
class KeyboardSnapshot {
  public:
    // Down now, or pressed since the previous query; false outside 0-255.
    bool IsDown(int virtualKey);

  private:
    enum class Seen : uint8_t { NotAsked, Up, Down };
    std::array<Seen, 256> keys_{};
};

}  // namespace os
