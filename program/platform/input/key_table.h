// The table of named keys: the names that key bindings use, each with its key
// code (player byte 0), in the fixed row order that plug-ins address them by.
#pragma once

#include <cstdint>

#include "program/platform/input/key_code.h"

namespace velquin {

inline constexpr int kKeyCount = 162;

// Rows of the mouse buttons.
inline constexpr int kLeftMouseRow = 133;
inline constexpr int kRightMouseRow = 134;

// The row's name and code; null and 0 outside 0 to kKeyCount - 1.
const char* KeyName(int row);
KeyCode KeyCodeOfRow(int row);

// The code of the first row with exactly this name (case matters); 0 when none.
KeyCode KeyCodeFromName(const char* name);
// The first row with exactly this name; 0 ("none") when none.
int KeyIndexFromName(const char* name);

}  // namespace velquin
