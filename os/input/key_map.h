// SDL's keys as the virtual-key numbers that key bindings and key codes use.
#pragma once

#include <cstdint>

namespace os {

// The virtual-key number of an SDL key (SDL_Keycode), 0 for keys without one.
// Keypad keys depend on Num Lock: digits and the point with it on, the cursor
// keys they carry with it off ("keypad 5" is then the clear key, 0x0C).
uint32_t VirtualKeyFromSdl(int32_t sdlKeycode, bool numLock);

}  // namespace os
