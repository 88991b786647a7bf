/*
 * Encodes a menu as the bytes of a menu file. EncodeMenuFile checks the version and all strings
 * first and starts writing only when they pass, so a refused menu gives no partial output. The
 * fields then go into one SaveBuffer in a fixed order: version, colour, plug-in names, pointer,
 * music, CD track and the four lists. Version 1 has no plug-in names or button callbacks, and the
 * same flag governs both the check and the writing.
 */
#include "tools/menu/menu_file_writer.h"

#include <span>

#include "program/core/saved_file.h"

namespace velquin::tools {
namespace {

// In bytes, not characters, so text in a multi-byte encoding reaches it sooner.
constexpr size_t kLongestString = 255;

// Every string of the file with what it is, for the checks before writing.
struct NamedString {
    std::string what;
    // Borrowed from the menu, which must outlive the list.
    const std::string* text;
};

// The strings that version 1 has no place for: the library, its four functions and the callbacks
// of each button. Kept apart from OtherStrings so that CheckStrings can refuse them by version.
std::vector<NamedString> PluginNames(const MenuFile& menu) {
    std::vector<NamedString> names = {{"the library", &menu.library},
                                      {"the enter function", &menu.enter},
                                      {"the calc function", &menu.calc},
                                      {"the draw function", &menu.draw},
                                      {"the exit function", &menu.exit}};
    for (size_t i = 0; i < menu.buttons.size(); ++i) {
        const std::string button = "button " + std::to_string(i);
        const MenuFileButton& each = menu.buttons[i];
        names.push_back({button + "'s enter callback", &each.enter});
        names.push_back({button + "'s during callback", &each.during});
        names.push_back({button + "'s exit callback", &each.exit});
    }
    return names;
}

std::vector<NamedString> OtherStrings(const MenuFile& menu) {
    std::vector<NamedString> strings = {{"the pointer", &menu.pointer},
                                        {"the music", &menu.midiSong}};
    for (size_t i = 0; i < menu.fonts.size(); ++i) {
        strings.push_back({"font " + std::to_string(i), &menu.fonts[i].name});
    }
    for (size_t i = 0; i < menu.pictures.size(); ++i) {
        strings.push_back({"picture " + std::to_string(i), &menu.pictures[i].image});
    }
    for (size_t i = 0; i < menu.texts.size(); ++i) {
        strings.push_back({"text " + std::to_string(i), &menu.texts[i].text});
    }
    return strings;
}

// Returns the first fault, or nothing when all strings can be stored. In version 1 a plug-in name
// is refused if it is not empty, since leaving it out would silently lose it. That loop runs
// before the lengths are checked, so its message comes first.
std::optional<std::string> CheckStrings(const MenuFile& menu, bool pluginNames) {
    std::vector<NamedString> strings = OtherStrings(menu);
    for (NamedString& name : PluginNames(menu)) {
        if (!pluginNames && !name.text->empty()) {
            return name.what + " cannot be stored in version 1";
        }
        strings.push_back(std::move(name));
    }
    for (const NamedString& string : strings) {
        if (string.text->size() > kLongestString) {
            return string.what + " is longer than 255 bytes";
        }
    }
    return std::nullopt;
}

// The cast keeps the bit pattern, so -1 is stored as 0xffffffff and a negative coordinate survives
// a cast back to signed.
void Signed(SaveBuffer& file, int32_t value) {
    file.U32(static_cast<uint32_t>(value));
}

void Count(SaveBuffer& file, size_t count) {
    file.U32(static_cast<uint32_t>(count));
}

// Each channel takes a U32 of its own; the three are not packed into one value.
void Colour(SaveBuffer& file, uint8_t red, uint8_t green, uint8_t blue) {
    for (const uint8_t byte : {red, green, blue}) {
        file.U32(byte);
    }
}

// Each list is preceded by its count, which a reader needs to know where the list ends. The order
// of the lists and of the fields within an entry is the file format itself and must not change.
void WriteLists(SaveBuffer& file, const MenuFile& menu, bool callbacks) {
    Count(file, menu.fonts.size());
    for (const MenuFileFont& font : menu.fonts) {
        file.ScrambledText(font.name);
        Signed(file, font.option);
    }
    Count(file, menu.pictures.size());
    for (const MenuFilePicture& picture : menu.pictures) {
        Signed(file, picture.x);
        Signed(file, picture.y);
        file.ScrambledText(picture.image);
        Signed(file, picture.drawKind);
    }
    Count(file, menu.texts.size());
    for (const MenuFileText& text : menu.texts) {
        Signed(file, text.x);
        Signed(file, text.y);
        Signed(file, text.font);
        file.ScrambledText(text.text);
        Colour(file, text.red, text.green, text.blue);
    }
    Count(file, menu.buttons.size());
    for (const MenuFileButton& button : menu.buttons) {
        // The picture index comes before the edges, and the edges go left, top, right, bottom.
        for (const int32_t word :
             {button.picture, button.left, button.top, button.right, button.bottom}) {
            Signed(file, word);
        }
        if (callbacks) {
            file.ScrambledText(button.enter);
            file.ScrambledText(button.during);
            file.ScrambledText(button.exit);
        }
    }
}

}  // namespace

// Returns the bytes, or nothing with the reason in error. The version argument decides the layout
// and is the number stored; menu.version is not consulted.
std::optional<std::vector<uint8_t>> EncodeMenuFile(const MenuFile& menu, int32_t version,
                                                   std::string& error) {
    if (version < 1) {
        error = "version " + std::to_string(version) + " (1 or more expected)";
        return std::nullopt;
    }
    // Every version above 1 gets the same layout: 3 is written like 2, apart from the version
    // number itself.
    const bool pluginNames = version > 1;
    if (std::optional<std::string> fault = CheckStrings(menu, pluginNames)) {
        error = *fault;
        return std::nullopt;
    }
    SaveBuffer file;
    Signed(file, version);
    Colour(file, menu.red, menu.green, menu.blue);
    if (pluginNames) {
        for (const std::string* name :
             {&menu.library, &menu.enter, &menu.calc, &menu.draw, &menu.exit}) {
            file.ScrambledText(*name);
        }
    }
    file.ScrambledText(menu.pointer);
    file.ScrambledText(menu.midiSong);
    file.U32(menu.cdTrack);
    WriteLists(file, menu, pluginNames);
    // The span owns no bytes, so they are copied out before the local buffer goes away.
    const std::span<const uint8_t> contents = file.Contents();
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

}  // namespace velquin::tools
