/*
 * Translates SDL keycodes to Windows virtual-key codes. Letters, digits and function keys are
 * computed from their place in a run; other keys are looked up in two tables, one of which depends
 * on Num Lock. The result is 0 for a key that has no translation.
 */
#include "os/input/key_map.h"

#include <SDL_keycode.h>

namespace os {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    uint32_t virtualKey;
};

// Several SDL keys may share one code: left and right Shift both give 0x10, and the keypad's Enter
// gives 0x0D like Return, so callers cannot tell them apart. The reverse lookup would therefore be
// ambiguous.
constexpr KeyPair kFixedKeys[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},         {SDLK_INSERT, 0x2D},       {SDLK_DELETE, 0x2E},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},        {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// Keypad keys: the number with Num Lock on, the navigation key with it off.
struct KeypadKey {
    SDL_Keycode sdl;
    uint32_t withNumLock;
    uint32_t withoutNumLock;
};

// The codes for Num Lock off match those of the navigation keys above: keypad 4 gives 0x64 with it
// on, and 0x25, the same as SDLK_LEFT, with it off.
constexpr KeypadKey kKeypadKeys[] = {
    {SDLK_KP_0, 0x60, 0x2D}, {SDLK_KP_1, 0x61, 0x23},      {SDLK_KP_2, 0x62, 0x28},
    {SDLK_KP_3, 0x63, 0x22}, {SDLK_KP_4, 0x64, 0x25},      {SDLK_KP_5, 0x65, 0x0C},
    {SDLK_KP_6, 0x66, 0x27}, {SDLK_KP_7, 0x67, 0x24},      {SDLK_KP_8, 0x68, 0x26},
    {SDLK_KP_9, 0x69, 0x21}, {SDLK_KP_PERIOD, 0x6E, 0x2E},
};

}  // namespace

uint32_t VirtualKeyFromSdl(int32_t sdlKeycode, bool numLock) {
    // SDL names letter keys by their lower-case characters, while virtual keys use the capitals'
    // codes: 'c' gives 0x41 + 2 = 0x43.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return 0x41 + static_cast<uint32_t>(sdlKeycode - SDLK_a);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return 0x30 + static_cast<uint32_t>(sdlKeycode - SDLK_0);
    }
    // SDLK_F5 gives 0x70 + 4 = 0x74. F13 and above are in neither the run nor the tables and end
    // as 0.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        return 0x70 + static_cast<uint32_t>(sdlKeycode - SDLK_F1);
    }
    // No key stands in both tables, so the order of the two searches does not affect the result.
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.sdl == sdlKeycode) {
            return numLock ? key.withNumLock : key.withoutNumLock;
        }
    }
    for (const KeyPair& key : kFixedKeys) {
        if (key.sdl == sdlKeycode) {
            return key.virtualKey;
        }
    }
    return 0;
}

}  // namespace os
