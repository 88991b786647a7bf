// Menu files ("<name>.mnu" or "menu\<name>.mnu"): what a menu screen shows
// and the names of the plug-in functions that run with it, as read from the
// file. The menu mode builds its screen from this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

struct MenuFileFont {
    std::string name;    // the font's sprite set
    int32_t option = 0;  // not 0: the writer's tinted flag

    friend bool operator==(const MenuFileFont&, const MenuFileFont&) = default;
};

struct MenuFilePicture {
    int32_t x = 0;  // negative: centred on the back buffer
    int32_t y = 0;
    std::string image;
    int32_t drawKind = 0;

    friend bool operator==(const MenuFilePicture&, const MenuFilePicture&) = default;
};

struct MenuFileText {
    int32_t x = 0;
    int32_t y = 0;
    int32_t font = 0;  // index into the fonts
    std::string text;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const MenuFileText&, const MenuFileText&) = default;
};

struct MenuFileButton {
    int32_t picture = -1;  // the picture it is anchored to; -1: none
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Callback names, from version 2 on.
    std::string enter;
    std::string during;
    std::string exit;

    friend bool operator==(const MenuFileButton&, const MenuFileButton&) = default;
};

struct MenuFile {
    int32_t version = 1;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // From version 2 on: the menu's plug-in library and its functions.
    std::string library;
    std::string enter;
    std::string calc;
    std::string draw;
    std::string exit;
    std::string pointer;  // the pointer's image; empty: none
    std::string midiSong;
    uint32_t cdTrack = 0;
    std::vector<MenuFileFont> fonts;
    std::vector<MenuFilePicture> pictures;
    std::vector<MenuFileText> texts;
    std::vector<MenuFileButton> buttons;

    friend bool operator==(const MenuFile&, const MenuFile&) = default;
};

// The menu of a file's bytes, its strings passed back through the string
// substitution; a version above 1 reads as version 2. Nothing for a malformed
// file (a string longer than 255 bytes, a negative count, a count that the
// rest of the file cannot hold, an early end), with one debug-log line naming
// `fileName` and the reason.
std::optional<MenuFile> ReadMenuFile(std::span<const uint8_t> bytes, std::string_view fileName);

// The menu "<name>.mnu", else "menu\<name>.mnu"; nothing when neither opens
// or the one that opens is malformed.
std::optional<MenuFile> LoadMenuFile(std::string_view menuName);

}  // namespace velquin
