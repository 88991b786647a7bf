/*
 * Checks the translation of SDL key codes into Windows virtual-key codes. Each case is looked up
 * twice, with Num Lock on and off, since the keypad digits and the period change meaning with it
 * while the other keys listed give the same code both times.
 */
#include "os/input/key_map.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace os {
namespace {

struct KeyCase {
    SDL_Keycode key;
    uint32_t withNumLock;
    uint32_t withoutNumLock;
};

class SdlKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeys, MapToVirtualKeys) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(VirtualKeyFromSdl(c.key, true), c.withNumLock);
    EXPECT_EQ(VirtualKeyFromSdl(c.key, false), c.withoutNumLock);
}

// With Num Lock on the digits run from 0x60 to 0x69; with it off they give navigation codes, so
// keypad 8 is 0x68 or the up arrow's 0x26.
INSTANTIATE_TEST_SUITE_P(
    Keypad, SdlKeys,
    ::testing::Values(KeyCase{SDLK_KP_0, 0x60, 0x2D}, KeyCase{SDLK_KP_1, 0x61, 0x23},
                      KeyCase{SDLK_KP_2, 0x62, 0x28}, KeyCase{SDLK_KP_3, 0x63, 0x22},
                      KeyCase{SDLK_KP_4, 0x64, 0x25}, KeyCase{SDLK_KP_5, 0x65, 0x0C},
                      KeyCase{SDLK_KP_6, 0x66, 0x27}, KeyCase{SDLK_KP_7, 0x67, 0x24},
                      KeyCase{SDLK_KP_8, 0x68, 0x26}, KeyCase{SDLK_KP_9, 0x69, 0x21},
                      KeyCase{SDLK_KP_PERIOD, 0x6E, 0x2E}, KeyCase{SDLK_KP_MULTIPLY, 0x6A, 0x6A},
                      KeyCase{SDLK_KP_PLUS, 0x6B, 0x6B}, KeyCase{SDLK_KP_MINUS, 0x6D, 0x6D},
                      KeyCase{SDLK_KP_DIVIDE, 0x6F, 0x6F}, KeyCase{SDLK_KP_ENTER, 0x0D, 0x0D}));

// Letters take their upper-case code: SDLK_a is 0x61, which passed on unchanged would mean keypad
// 1. Shift and Ctrl give the code without a side, and 0 stands for a key that has no mapping.
INSTANTIATE_TEST_SUITE_P(
    Main, SdlKeys,
    ::testing::Values(KeyCase{SDLK_a, 0x41, 0x41}, KeyCase{SDLK_z, 0x5A, 0x5A},
                      KeyCase{SDLK_0, 0x30, 0x30}, KeyCase{SDLK_9, 0x39, 0x39},
                      KeyCase{SDLK_F1, 0x70, 0x70}, KeyCase{SDLK_F12, 0x7B, 0x7B},
                      KeyCase{SDLK_BACKSPACE, 0x08, 0x08}, KeyCase{SDLK_ESCAPE, 0x1B, 0x1B},
                      KeyCase{SDLK_LSHIFT, 0x10, 0x10}, KeyCase{SDLK_RCTRL, 0x11, 0x11},
                      KeyCase{SDLK_UP, 0x26, 0x26}, KeyCase{SDLK_INSERT, 0x2D, 0x2D},
                      KeyCase{SDLK_NUMLOCKCLEAR, 0x90, 0x90}, KeyCase{SDLK_SEMICOLON, 0xBA, 0xBA},
                      KeyCase{SDLK_BACKSLASH, 0xDC, 0xDC}, KeyCase{SDLK_QUOTE, 0xDE, 0xDE},
                      KeyCase{SDLK_F13, 0, 0}, KeyCase{SDLK_MENU, 0, 0}));

}  // namespace
}  // namespace os
