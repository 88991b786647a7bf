/*
 * Formats a menu as text in five parts: header, fonts, pictures, texts and buttons. Each part is
 * built as its own string, and FormatMenu joins them. The lists number their entries from 0, so
 * that the font index of a text and the picture index of a button can be matched with the entries
 * above; Indexed also prints the name reached, or a remark when the index misses.
 */
#include "tools/menu/menu_dump.h"

#include "tools/command_line/text_fields.h"

namespace velquin::tools {
namespace {

// The first version with plug-in names. Below it the header and the buttons leave these fields
// out, so empty strings are not mistaken for stored ones.
constexpr int32_t kPluginNamesSince = 2;

std::string NameOrNone(const std::string& name) {
    return name.empty() ? std::string("none") : Quoted(name);
}

std::string Colour(uint8_t red, uint8_t green, uint8_t blue) {
    return std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue);
}

// Any negative coordinate marks a centred picture, so -1 prints as "-1 (centred)". Text and button
// positions are printed without this remark.
std::string Coordinate(int32_t value) {
    return std::to_string(value) + (value < 0 ? " (centred)" : "");
}

// Kinds without a case of their own, 0 and 4 among them, are labelled opaque. The number is
// printed too, so 4 gives "draw 4 (opaque)" and stays distinct from 0.
std::string DrawKind(int32_t kind) {
    const char* name = "opaque";
    switch (kind) {
        case 1:
            name = "transparent";
            break;
        case 2:
            name = "half";
            break;
        case 3:
            name = "shadow";
            break;
        case 5:
            name = "additive";
            break;
        case 6:
            name = "subtractive";
            break;
        default:
            break;
    }
    return "draw " + std::to_string(kind) + " (" + name + ")";
}

// An index into a list, with the name it reaches or what it misses.
template <typename Item, typename Name>
std::string Indexed(const std::vector<Item>& items, int32_t index, Name name, const char* missing) {
    std::string text = std::to_string(index);
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // two items, index 1 prints the second one's name, while 2 and -1 print the remark.
    if (index >= 0 && static_cast<size_t>(index) < items.size()) {
        return text + " " + Quoted(name(items[static_cast<size_t>(index)]));
    }
    return text + " (" + missing + ")";
}

std::string FormatHeader(const MenuFile& menu) {
    // Black means the background is not cleared: 0 0 0 prints "not cleared", while 0 0 1 already
    // counts as a colour to clear with.
    const bool cleared = menu.red != 0 || menu.green != 0 || menu.blue != 0;
    std::string text = "menu: version " + std::to_string(menu.version) + "\n";
    text += "background: " + Colour(menu.red, menu.green, menu.blue) +
            (cleared ? ", cleared\n" : ", not cleared\n");
    if (menu.version >= kPluginNamesSince) {
        text += "library: " + NameOrNone(menu.library) + "\n";
        text += "functions: enter " + Quoted(menu.enter) + ", calc " + Quoted(menu.calc) +
                ", draw " + Quoted(menu.draw) + ", exit " + Quoted(menu.exit) + "\n";
    } else {
        text += "library and functions: none in version 1\n";
    }
    text += "pointer: " + NameOrNone(menu.pointer) + "\n";
    text += "music: " + NameOrNone(menu.midiSong) + "\n";
    // Track 0 stands for no CD music.
    text +=
        "cd track: " + (menu.cdTrack == 0 ? std::string("none") : std::to_string(menu.cdTrack)) +
        "\n";
    return text;
}

std::string FormatFonts(const MenuFile& menu) {
    std::string text = "fonts: " + std::to_string(menu.fonts.size()) + "\n";
    for (size_t i = 0; i < menu.fonts.size(); ++i) {
        const MenuFileFont& font = menu.fonts[i];
        text += "  " + std::to_string(i) + ": " + Quoted(font.name) + ", option " +
                std::to_string(font.option) + (font.option != 0 ? ", tinted\n" : "\n");
    }
    return text;
}

std::string FormatPictures(const MenuFile& menu) {
    std::string text = "pictures: " + std::to_string(menu.pictures.size()) + "\n";
    for (size_t i = 0; i < menu.pictures.size(); ++i) {
        const MenuFilePicture& picture = menu.pictures[i];
        text += "  " + std::to_string(i) + ": at " + Coordinate(picture.x) + ", " +
                Coordinate(picture.y) + ", " + Quoted(picture.image) + ", " +
                DrawKind(picture.drawKind) + "\n";
    }
    return text;
}

std::string FormatTexts(const MenuFile& menu) {
    std::string text = "texts: " + std::to_string(menu.texts.size()) + "\n";
    for (size_t i = 0; i < menu.texts.size(); ++i) {
        const MenuFileText& each = menu.texts[i];
        // Names the font from the menu's own list; a text whose index misses that list is shown as
        // not drawn.
        text += "  " + std::to_string(i) + ": at " + std::to_string(each.x) + ", " +
                std::to_string(each.y) + ", font " +
                Indexed(
                    menu.fonts, each.font, [](const MenuFileFont& font) { return font.name; },
                    "no font: not drawn") +
                ", colour " + Colour(each.red, each.green, each.blue) + "\n";
        text += "     " + Quoted(each.text) + "\n";
    }
    return text;
}

std::string FormatButtons(const MenuFile& menu) {
    std::string text = "buttons: " + std::to_string(menu.buttons.size()) + "\n";
    for (size_t i = 0; i < menu.buttons.size(); ++i) {
        const MenuFileButton& button = menu.buttons[i];
        // The four edges are printed as stored. A picture index that misses the list means that
        // the button is not anchored to a picture.
        text += "  " + std::to_string(i) + ": left " + std::to_string(button.left) + ", top " +
                std::to_string(button.top) + ", right " + std::to_string(button.right) +
                ", bottom " + std::to_string(button.bottom) + ", picture " +
                Indexed(
                    menu.pictures, button.picture,
                    [](const MenuFilePicture& picture) { return picture.image; },
                    "none: not anchored") +
                "\n";
        if (menu.version >= kPluginNamesSince) {
            text += "     callbacks: enter " + Quoted(button.enter) + ", during " +
                    Quoted(button.during) + ", exit " + Quoted(button.exit) + "\n";
        }
    }
    return text;
}

}  // namespace

// The order of the parts follows that of the lists in the file.
std::string FormatMenu(const MenuFile& menu) {
    return FormatHeader(menu) + FormatFonts(menu) + FormatPictures(menu) + FormatTexts(menu) +
           FormatButtons(menu);
}

}  // namespace velquin::tools
