/*
 * Builds the table of key names and codes at compile time and looks rows up by number or name. A
 * builder appends one group after another, so the order of the calls in BuildKeyTable fixes every
 * row number. Joystick and mouse code holds some of these numbers as constants, so inserting or
 * moving a group would make them point at the wrong keys.
 */
#include "program/platform/input/key_table.h"

#include <array>
#include <cstring>

namespace velquin {
namespace {

// A name holds at most 11 characters, as the last byte must stay zero to end the string.
struct KeyRow {
    char name[12];
    KeyCode code;
};

struct NamedKey {
    const char* name;
    uint32_t virtualKey;
};

constexpr NamedKey kEditingKeys[] = {
    {"backspace", 0x08}, {"tab", 0x09},    {"keypad5", 0x0C},  {"enter", 0x0D}, {"shift", 0x10},
    {"ctrl", 0x11},      {"alt", 0x12},    {"pause", 0x13},    {"caps", 0x14},  {"escape", 0x1B},
    {"space", 0x20},     {"pageup", 0x21}, {"pagedown", 0x22}, {"end", 0x23},   {"home", 0x24},
    {"left", 0x25},      {"up", 0x26},     {"right", 0x27},    {"down", 0x28},  {"insert", 0x2D},
    {"delete", 0x2E},
};

constexpr NamedKey kKeypadSigns[] = {
    {"keypad*", 0x6A}, {"keypad+", 0x6B}, {"keypad-", 0x6D}, {"keypad.", 0x6E}, {"keypad/", 0x6F},
};

constexpr NamedKey kLockKeys[] = {{"num", 0x90}, {"scroll", 0x91}};

// The backslash row carries the key after the right bracket (0xDE), as the
// bindings files have always named it.
constexpr NamedKey kPunctuation[] = {
    {":", 0xBA}, {"=", 0xBB}, {",", 0xBC}, {"-", 0xBD}, {".", 0xBE},
    {"?", 0xBF}, {"~", 0xC0}, {"[", 0xDB}, {"]", 0xDD}, {"\\", 0xDE},
};

constexpr const char* kJoystickDirections[] = {"joyup", "joydown", "joyleft", "joyright"};
constexpr uint32_t kJoystickUp = 32;
constexpr int kJoystickButtons = 32;
constexpr int kMouseButtons = 3;

class TableBuilder {
  public:
    constexpr void Add(const char* name, KeyCode code) {
        // During constant evaluation a row beyond the array is a compile error; too few rows fail
        // the assertion below.
        KeyRow& row = rows_[count_++];
        for (size_t i = 0; name[i] != 0; ++i) {
            row.name[i] = name[i];
        }
        row.code = code;
    }

    // name: prefix followed by the decimal number.
    constexpr void AddNumbered(const char* prefix, int number, KeyCode code) {
        char name[12] = {};
        size_t length = 0;
        for (; prefix[length] != 0; ++length) {
            name[length] = prefix[length];
        }
        // Works for 0 to 99: 31 gives '3' then '1', while 7 skips the tens and gets no leading
        // zero.
        if (number >= 10) {
            name[length++] = static_cast<char>('0' + number / 10);
        }
        name[length] = static_cast<char>('0' + number % 10);
        Add(name, code);
    }

    constexpr void AddLetters(char first, bool withCodes) {
        for (int i = 0; i < 26; ++i) {
            const char name[2] = {static_cast<char>(first + i), 0};
            // Codes count up from 0x41 whatever the case of the first letter, so 'c' gets 0x43.
            Add(name, withCodes ? MakeKeyCode(0x41 + i, kKeyboardSource) : 0);
        }
    }

    constexpr void AddKeys(const NamedKey* keys, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Add(keys[i].name, MakeKeyCode(keys[i].virtualKey, kKeyboardSource));
        }
    }

    constexpr std::array<KeyRow, kKeyCount> Rows() const { return rows_; }
    constexpr int Count() const { return count_; }

  private:
    std::array<KeyRow, kKeyCount> rows_{};
    int count_ = 0;
};

constexpr TableBuilder BuildKeyTable() {
    TableBuilder table;
    table.Add("none", 0);
    table.AddKeys(kEditingKeys, std::size(kEditingKeys));
    for (int digit = 0; digit < 10; ++digit) {
        table.AddNumbered("", digit, MakeKeyCode(0x30 + digit, kKeyboardSource));
    }
    table.AddLetters('a', true);
    for (int digit = 0; digit < 10; ++digit) {
        table.AddNumbered("keypad", digit, MakeKeyCode(0x60 + digit, kKeyboardSource));
    }
    table.AddKeys(kKeypadSigns, std::size(kKeypadSigns));
    for (int f = 1; f <= 12; ++f) {
        table.AddNumbered("f", f, MakeKeyCode(0x70 + f - 1, kKeyboardSource));
    }
    table.AddKeys(kLockKeys, std::size(kLockKeys));
    table.AddKeys(kPunctuation, std::size(kPunctuation));
    // The rows so far add up to 1 + 21 + 10 + 26 + 10 + 5 + 12 + 2 + 10 = 97, the first button row
    // in joysticks.cpp. The directions follow at 97 + 32 = 129 and the mouse buttons at 133.
    for (int button = 0; button < kJoystickButtons; ++button) {
        table.AddNumbered("joy", button, MakeKeyCode(button, kJoystickSource));
    }
    for (uint32_t i = 0; i < std::size(kJoystickDirections); ++i) {
        table.Add(kJoystickDirections[i], MakeKeyCode(kJoystickUp + i, kJoystickSource));
    }
    for (int button = 1; button <= kMouseButtons; ++button) {
        table.AddNumbered("mouse", button, MakeKeyCode(button, kMouseSource));
    }
    // Capitals have names but code 0, which means unbound; ReadBindings lower-cases key names
    // first and so finds the rows that carry codes.
    table.AddLetters('A', false);
    return table;
}

static_assert(BuildKeyTable().Count() == kKeyCount, "the key table has its 162 rows");

constexpr std::array<KeyRow, kKeyCount> kKeyTable = BuildKeyTable().Rows();

bool InTable(int row) {
    return row >= 0 && row < kKeyCount;
}

}  // namespace

const char* KeyName(int row) {
    return InTable(row) ? kKeyTable[static_cast<size_t>(row)].name : nullptr;
}

KeyCode KeyCodeOfRow(int row) {
    return InTable(row) ? kKeyTable[static_cast<size_t>(row)].code : 0;
}

// The first match wins: "keypad5" is in the table twice, so the name gives row 3 (0x0C), and row
// 63 (0x65) is reached by number. A result of 0 can also mean that "none" was asked for; a caller
// that must tell the two apart compares the name, as AddBinding does.
int KeyIndexFromName(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (int row = 0; row < kKeyCount; ++row) {
        if (std::strcmp(kKeyTable[static_cast<size_t>(row)].name, name) == 0) {
            return row;
        }
    }
    return 0;
}

KeyCode KeyCodeFromName(const char* name) {
    return KeyCodeOfRow(KeyIndexFromName(name));
}

}  // namespace velquin
