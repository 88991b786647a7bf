// One player's input: the keys bound to the actions, the actions' state at the
// last two polls, and the keys of the key table as that player's poll saw them.
#pragma once

#include <array>
#include <cstdint>

#include "program/platform/input/input_actions.h"
#include "program/platform/input/key_bindings.h"
#include "program/platform/input/key_table.h"

namespace velquin {

struct PlayerInput {
    ActionBindings bindings;
    std::array<bool, kActionCount> actionDown{};
    std::array<bool, kActionCount> actionDownBefore{};
    // Triggers only on a new press.
    std::array<bool, kActionCount> oneShot{};
    // A held one-shot action triggers again once held for more than 500 ms.
    std::array<bool, kActionCount> autoRepeat{};
    // The tick count at the poll that found the action newly down; 0 while up.
    std::array<uint32_t, kActionCount> pressTime{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyDownBefore{};
    // The last key seen down, for key-binding menus: a key-table name or null.
    const char* lastKeyName = nullptr;
    int32_t lastKeyIndex = 0;
};

}  // namespace velquin
