/*
 * Turns the "key = value" text of a menu into a MenuFile, giving up at the first fault. Parse
 * sends section headers to OpenSection and key lines to SetKey, and both write into one Source
 * that remembers which section is open. A header appends an empty element and the keys after it
 * fill the last element of that list, so a header has to come before its keys. Fonts and pictures
 * named by texts and buttons are kept as written until Finish turns them into indexes, which lets
 * a label be used above the section that defines it.
 */
#include "tools/menu/menu_source.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/command_line/text_fields.h"

namespace velquin::tools {
namespace {

// EncodeMenuFile refuses longer strings as well, but only here can the fault name the source line.
constexpr size_t kLongestString = 255;

// A refusal: the line it belongs to and why.
using Fault = SourceFault;

// A font or picture named by a text or a button: a label or an index, as
// written, and its line; empty: left out.
struct Reference {
    std::string value;
    // Kept because the reference is resolved after the last line, when the reader no longer knows
    // where it stood.
    size_t line = 0;
};

// The menu under construction and what is needed only while reading. textFonts[i] belongs to
// menu.texts[i] and buttonPictures[i] to menu.buttons[i], so each pair of lists has to grow
// together; Finish walks them by the same index.
struct Source {
    MenuFile menu;
    // Which section the keys go to.
    enum class Section { kMenu, kFont, kPicture, kText, kButton } section = Section::kMenu;
    // Labels and the index and line of what they name.
    std::map<std::string, std::pair<int32_t, size_t>> fontLabels;
    // Separate from the font labels, so one font and one picture may share a label. The line in
    // the pair serves the message about a label used twice.
    std::map<std::string, std::pair<int32_t, size_t>> pictureLabels;
    // One for each text and each button.
    std::vector<Reference> textFonts;
    std::vector<Reference> buttonPictures;
    // The first line that names a library, function or callback; 0: none.
    size_t firstPluginName = 0;
};

std::optional<Fault> SetInteger(std::string_view value, size_t line, int32_t& field) {
    return SetNumber(value, line, field);
}

// The length is counted in bytes, not characters: 255 pass, 256 are refused and the field keeps
// its old value.
std::optional<Fault> SetString(std::string_view value, size_t line, std::string& field) {
    if (value.size() > kLongestString) {
        return Fault{line, "longer than 255 bytes"};
    }
    field = value;
    return std::nullopt;
}

// "red green blue", each from 0 to 255.
std::optional<Fault> SetColour(std::string_view value, size_t line, uint8_t& red, uint8_t& green,
                               uint8_t& blue) {
    // Built before the loop because `value` is cut shorter there, while the message has to show
    // the whole text.
    const Fault fault{
        line, "red, green and blue from 0 to 255 expected, not \"" + std::string(value) + "\""};
    // For "0 0 64" the first turn reads "0" and leaves " 0 64", the second leaves " 64", and the
    // third finds no blank, reads "64" and leaves nothing. Channels read before a fault stay set,
    // which does no harm because ParseMenuSource then drops the whole menu.
    for (uint8_t* channel : {&red, &green, &blue}) {
        value = Trim(value);
        const size_t end = value.find_first_of(" \t");
        const std::optional<uint8_t> number = ParseNumber<uint8_t>(value.substr(0, end));
        if (!number) {
            return fault;
        }
        *channel = *number;
        // The last number has no blank after it, and substr(npos) would throw, so the rest is set
        // to empty by hand.
        value = end == std::string_view::npos ? std::string_view() : value.substr(end);
    }
    // A fourth word is refused: "1 2 3 4" still has " 4" left here.
    if (!Trim(value).empty()) {
        return fault;
    }
    return std::nullopt;
}

// Takes a kind by name or by number. The names skip 4, so that kind can be given only as a number;
// "additive" stores 5, the same as writing 5.
std::optional<Fault> SetDrawKind(std::string_view value, size_t line, int32_t& field) {
    static const std::map<std::string_view, int32_t> kKinds = {{"opaque", 0},   {"transparent", 1},
                                                               {"half", 2},     {"shadow", 3},
                                                               {"additive", 5}, {"subtractive", 6}};
    if (const auto kind = kKinds.find(value); kind != kKinds.end()) {
        field = kind->second;
        return std::nullopt;
    }
    // Tested before SetInteger so that a misspelt word gets the message that lists the accepted
    // ones.
    if (!ParseNumber<int32_t>(value)) {
        return Fault{line,
                     "opaque, transparent, half, shadow, additive, subtractive or a number "
                     "expected, not \"" +
                         std::string(value) + "\""};
    }
    return SetInteger(value, line, field);
}

// A library, function or callback name: version 1 cannot hold one.
std::optional<Fault> SetPluginName(Source& source, std::string_view value, size_t line,
                                   std::string& field) {
    // Only notes the line, because "version = 1" may still follow among the menu's keys; Finish
    // compares the two at the end. An empty value is not a name and does not count, and later
    // names leave the first line in place.
    if (!value.empty() && source.firstPluginName == 0) {
        source.firstPluginName = line;
    }
    return SetString(value, line, field);
}

// Compares the text itself, so another spelling of the number, such as "01", is refused.
std::optional<Fault> SetVersion(std::string_view value, size_t line, int32_t& field) {
    if (value != "1" && value != "2") {
        return Fault{line, "version 1 or 2 expected, not \"" + std::string(value) + "\""};
    }
    field = value == "1" ? 1 : 2;
    return std::nullopt;
}

// Reached only before the first header, since no header leads back to the menu's own section. A
// "version" line below "[font]" is therefore reported as an unknown font key.
std::optional<Fault> SetMenuKey(Source& source, std::string_view key, std::string_view value,
                                size_t line) {
    MenuFile& menu = source.menu;
    if (key == "version") {
        return SetVersion(value, line, menu.version);
    }
    if (key == "background") {
        return SetColour(value, line, menu.red, menu.green, menu.blue);
    }
    // Rebuilt on each call because it points at the fields of this very menu. These five names go
    // through SetPluginName and so rule out version 1; "pointer" and "music" below are plain
    // strings that version 1 accepts.
    const std::map<std::string_view, std::string*> names = {{"library", &menu.library},
                                                            {"enter", &menu.enter},
                                                            {"calc", &menu.calc},
                                                            {"draw", &menu.draw},
                                                            {"exit", &menu.exit}};
    if (const auto name = names.find(key); name != names.end()) {
        return SetPluginName(source, value, line, *name->second);
    }
    if (key == "pointer") {
        return SetString(value, line, menu.pointer);
    }
    if (key == "music") {
        return SetString(value, line, menu.midiSong);
    }
    if (key == "cd-track") {
        return SetNumber(value, line, menu.cdTrack);
    }
    return Fault{line, "unknown key \"" + std::string(key) + "\""};
}

std::optional<Fault> SetFontKey(MenuFileFont& font, std::string_view key, std::string_view value,
                                size_t line) {
    if (key == "name") {
        return SetString(value, line, font.name);
    }
    if (key == "tinted") {
        if (value != "yes" && value != "no") {
            return Fault{line, "yes or no expected, not \"" + std::string(value) + "\""};
        }
        // Stored as a number: 1 for "yes", 0 for "no".
        font.option = value == "yes" ? 1 : 0;
        return std::nullopt;
    }
    return Fault{line, "unknown font key \"" + std::string(key) + "\""};
}

std::optional<Fault> SetPictureKey(MenuFilePicture& picture, std::string_view key,
                                   std::string_view value, size_t line) {
    if (key == "x") {
        return SetInteger(value, line, picture.x);
    }
    if (key == "y") {
        return SetInteger(value, line, picture.y);
    }
    if (key == "image") {
        return SetString(value, line, picture.image);
    }
    if (key == "draw") {
        return SetDrawKind(value, line, picture.drawKind);
    }
    return Fault{line, "unknown picture key \"" + std::string(key) + "\""};
}

std::optional<Fault> SetTextKey(Source& source, std::string_view key, std::string_view value,
                                size_t line) {
    // There is a last text because OpenSection appends one whenever it opens a text section.
    MenuFileText& text = source.menu.texts.back();
    if (key == "x") {
        return SetInteger(value, line, text.x);
    }
    if (key == "y") {
        return SetInteger(value, line, text.y);
    }
    if (key == "font") {
        // Not looked up yet, as the font's section may come further down. A second "font" line
        // replaces the first.
        source.textFonts.back() = {std::string(value), line};
        return std::nullopt;
    }
    if (key == "text") {
        return SetString(value, line, text.text);
    }
    if (key == "colour") {
        return SetColour(value, line, text.red, text.green, text.blue);
    }
    return Fault{line, "unknown text key \"" + std::string(key) + "\""};
}

std::optional<Fault> SetButtonKey(Source& source, std::string_view key, std::string_view value,
                                  size_t line) {
    MenuFileButton& button = source.menu.buttons.back();
    // Pairs each edge's key with its field in the newest button. The edges are stored as given:
    // nothing here compares left with right or top with bottom.
    const std::map<std::string_view, int32_t*> edges = {{"left", &button.left},
                                                        {"top", &button.top},
                                                        {"right", &button.right},
                                                        {"bottom", &button.bottom}};
    if (const auto edge = edges.find(key); edge != edges.end()) {
        return SetInteger(value, line, *edge->second);
    }
    // Callback names take the same path as the menu's function names, so a single non-empty one
    // makes Finish refuse version 1.
    const std::map<std::string_view, std::string*> callbacks = {
        {"on-enter", &button.enter}, {"during", &button.during}, {"on-exit", &button.exit}};
    if (const auto callback = callbacks.find(key); callback != callbacks.end()) {
        return SetPluginName(source, value, line, *callback->second);
    }
    if (key == "picture") {
        source.buttonPictures.back() = {std::string(value), line};
        return std::nullopt;
    }
    return Fault{line, "unknown button key \"" + std::string(key) + "\""};
}

// Records which element a label names; an empty label means that the header had none and is
// accepted.
std::optional<Fault> AddLabel(std::map<std::string, std::pair<int32_t, size_t>>& labels,
                              std::string_view label, size_t index, size_t line) {
    if (label.empty()) {
        return std::nullopt;
    }
    // Resolve reads a number as an index, so a label "3" could never be reached. The wider type
    // also catches numbers too large for an int32_t index, which would otherwise pass as labels.
    if (ParseNumber<int64_t>(label)) {
        return Fault{line, "a label cannot be a number: \"" + std::string(label) + "\""};
    }
    // emplace leaves an existing entry alone, and `at` then points to it, which gives the message
    // the line of the first use.
    const auto [at, added] =
        labels.emplace(std::string(label), std::pair{static_cast<int32_t>(index), line});
    if (!added) {
        return Fault{line, "the label \"" + std::string(label) + "\" is already used at line " +
                               std::to_string(at->second.second)};
    }
    return std::nullopt;
}

// "[font]", "[picture]", "[text]" or "[button]"; a font or picture may have a
// label after its kind.
std::optional<Fault> OpenSection(Source& source, std::string_view header, size_t line) {
    const Fault fault{line, "[font LABEL], [picture LABEL], [text] or [button] expected"};
    // The header has to be non-empty, and its first character is dropped below without a test. A
    // lone "[" is refused here, before 2 is taken from its size.
    if (header.back() != ']') {
        return fault;
    }
    // "[font big]" becomes "font big", then kind "font" and label "big". Only the first blank
    // separates, so "[font big red]" has the label "big red".
    const std::string_view inside = Trim(header.substr(1, header.size() - 2));
    const size_t space = inside.find_first_of(" \t");
    const std::string_view kind = inside.substr(0, space);
    const std::string_view label =
        space == std::string_view::npos ? std::string_view() : Trim(inside.substr(space));
    MenuFile& menu = source.menu;
    if (kind == "font") {
        source.section = Source::Section::kFont;
        // Appended before AddLabel is called, so size() - 1 is the new font's index: 0 for the
        // first section, 1 for the second.
        menu.fonts.emplace_back();
        return AddLabel(source.fontLabels, label, menu.fonts.size() - 1, line);
    }
    if (kind == "picture") {
        source.section = Source::Section::kPicture;
        menu.pictures.emplace_back();
        return AddLabel(source.pictureLabels, label, menu.pictures.size() - 1, line);
    }
    // Nothing refers to a text or a button by label, so "[text title]" is refused just like an
    // unknown kind.
    if (!label.empty() || (kind != "text" && kind != "button")) {
        return fault;
    }
    if (kind == "text") {
        source.section = Source::Section::kText;
        menu.texts.emplace_back();
        // Keeps textFonts as long as menu.texts; without this entry SetTextKey would overwrite the
        // font of the text before.
        source.textFonts.emplace_back();
    } else {
        source.section = Source::Section::kButton;
        menu.buttons.emplace_back();
        source.buttonPictures.emplace_back();
    }
    return std::nullopt;
}

// A "key = value" line of the section open.
std::optional<Fault> SetKey(Source& source, std::string_view key, std::string_view value,
                            size_t line) {
    // The calls to back() rely on OpenSection, which sets the section and appends its element
    // together. The default case is the menu's own section, open until the first header.
    switch (source.section) {
        case Source::Section::kFont:
            return SetFontKey(source.menu.fonts.back(), key, value, line);
        case Source::Section::kPicture:
            return SetPictureKey(source.menu.pictures.back(), key, value, line);
        case Source::Section::kText:
            return SetTextKey(source, key, value, line);
        case Source::Section::kButton:
            return SetButtonKey(source, key, value, line);
        default:
            return SetMenuKey(source, key, value, line);
    }
}

// A reference as an index: the number written, a label's index, or `none`
// when it was left out.
std::optional<Fault> Resolve(const Reference& reference,
                             const std::map<std::string, std::pair<int32_t, size_t>>& labels,
                             const char* what, int32_t none, int32_t& index) {
    // A key written with an empty value counts as left out too.
    if (reference.value.empty()) {
        index = none;
        return std::nullopt;
    }
    // Numbers go first; AddLabel keeps them from being labels, so the two readings cannot clash.
    if (ParseNumber<int32_t>(reference.value)) {
        return SetInteger(reference.value, reference.line, index);
    }
    const auto label = labels.find(reference.value);
    if (label == labels.end()) {
        return Fault{reference.line,
                     std::string("no ") + what + " labelled \"" + reference.value + "\""};
    }
    // With "[font small]" and then "[font big]", the reference "big" gives 1.
    index = label->second.first;
    return std::nullopt;
}

// The checks that need the whole source: the version against the names seen, then the references
// of the texts, then those of the buttons.
std::optional<Fault> Finish(Source& source) {
    MenuFile& menu = source.menu;
    if (menu.version == 1 && source.firstPluginName != 0) {
        return Fault{source.firstPluginName,
                     "version 1 holds no library, function or callback names"};
    }
    for (size_t i = 0; i < menu.texts.size(); ++i) {
        // A text without a font gets index 0, the first font.
        if (std::optional<Fault> fault =
                Resolve(source.textFonts[i], source.fontLabels, "font", 0, menu.texts[i].font)) {
            return fault;
        }
    }
    for (size_t i = 0; i < menu.buttons.size(); ++i) {
        // A button without a picture gets -1, since 0 would mean the first picture.
        if (std::optional<Fault> fault = Resolve(source.buttonPictures[i], source.pictureLabels,
                                                 "picture", -1, menu.buttons[i].picture)) {
            return fault;
        }
    }
    return std::nullopt;
}

// Finish runs only when every line was accepted, because it relies on complete label maps.
std::optional<Fault> Parse(std::string_view text, Source& source) {
    if (std::optional<Fault> fault = ForEachSectionedLine(
            text,
            [&source](std::string_view content, size_t line) {
                return OpenSection(source, content, line);
            },
            [&source](std::string_view key, std::string_view value, size_t line) {
                return SetKey(source, key, value, line);
            })) {
        return fault;
    }
    return Finish(source);
}

}  // namespace

bool ParseMenuSource(std::string_view text, MenuFile& menu, std::string& error) {
    Source source;
    // Set before reading so that a "version" line can replace it.
    source.menu.version = 2;
    if (std::optional<Fault> fault = Parse(text, source)) {
        error = Describe(*fault);
        return false;
    }
    // Reached only on success; after a fault the caller's `menu` is as it was.
    menu = std::move(source.menu);
    return true;
}

}  // namespace velquin::tools
