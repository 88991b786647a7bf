// The keys bound to one player's actions, and the text file they are kept in:
// lines "bind <key name> <action name>", ";" comments, any letter case for
// "bind" and the key names.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "program/platform/input/input_actions.h"
#include "program/platform/input/key_code.h"

namespace velquin {

inline constexpr int kBindingSlots = 3;

struct ActionBindings {
    std::array<std::array<KeyCode, kBindingSlots>, kActionCount> codes{};
    // The bound keys' names, slot by slot; they point into the key table
    // (a bound name is always one of its names), null when the slot has none.
    std::array<std::array<const char*, kBindingSlots>, kActionCount> keyNames{};
    // Number of bound slots, 0-3.
    std::array<int32_t, kActionCount> counts{};
    // The action's name as it was bound; empty until a binding is stored.
    std::array<std::string, kActionCount> actionNames{};

    // Puts code and key name into the action's slot and keeps the action's name.
    void Store(int action, int slot, KeyCode code, const char* keyName,
               std::string_view actionName);
};

// Reads a bindings file into `bindings` (which should start empty). False for a
// damaged or unreadable file: a word longer than 255 characters, a zero byte,
// a "bind" that lacks its key or action, or a read error; `bindings` is then
// to be thrown away. The damage, and each binding skipped for an unknown key
// or action name, write a debug-log line naming `fileName`.
bool ReadBindings(FILE* file, const char* fileName, ActionBindings& bindings);

// Writes one "BIND\t<key>\t<action>" line per bound slot; false on a write error.
bool WriteBindings(FILE* file, const ActionBindings& bindings);

}  // namespace velquin
