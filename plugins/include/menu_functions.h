// The menu plug-in interface: the functions a menu file names in its
// library, the parameter block a menu is opened with, and the button record
// that button callbacks read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine_services.h"

namespace velquin {

// The most words a menu's parameter block may hold, its count included.
inline constexpr int32_t kMenuParamsMaxWords = 64;

// A menu's parameter block: `count` is the number of 32-bit words, itself
// included; the meaning of the others is agreed between the code that opens
// the menu and the menu's functions. An opener may pass a shorter array of
// words; the menu keeps a copy of `count` words in a record of this size,
// zero past them. The words carry no addresses.
struct MenuParams {
    int32_t count;
    int32_t words[kMenuParamsMaxWords - 1];
};

struct MenuButton;

// The menu's Enter, Calc, Draw and Exit functions: the services table and the
// menu's parameter copy (null when opened without parameters).
using MenuFunction = void (*)(const EngineServices* services, MenuParams* params);
// A button's Enter, During and Exit callbacks: the services table and the
// address of a variable holding the button.
using MenuButtonCallback = void (*)(const EngineServices* services, MenuButton** button);

// A button in screen coordinates; a point is inside when left <= x < right and
// top <= y < bottom. The four edges come first, the callbacks after them.
struct MenuButton {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    MenuButtonCallback enter;
    MenuButtonCallback exit;
    MenuButtonCallback during;
};

static_assert(offsetof(MenuButton, left) == 0 && offsetof(MenuButton, top) == 4 &&
                  offsetof(MenuButton, right) == 8 && offsetof(MenuButton, bottom) == 12,
              "button callbacks read the edges as the first four words");
static_assert(offsetof(MenuButton, enter) < offsetof(MenuButton, exit) &&
                  offsetof(MenuButton, exit) < offsetof(MenuButton, during),
              "the callbacks follow the edges: Enter, Exit, During");
static_assert(sizeof(MenuParams) == kMenuParamsMaxWords * sizeof(int32_t));

}  // namespace velquin
