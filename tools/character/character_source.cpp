/*
 * Converts between a text of "NAME = values" lines and a CharacterFile. Reading goes line by line
 * through SetSection, which checks the name and lets the name's kind decide how the value is read:
 * an offset, a level or nothing. The helpers return a fault text, or nothing on success, and the
 * parser puts the line number in front and stops at the first fault. Writing makes the same choice
 * by name and uses the same level labels, so the two directions must change together.
 */
#include "tools/character/character_source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "tools/command_line/text_fields.h"

namespace velquin::tools {
namespace {

// The labels of a level line, in order.
constexpr std::array<std::string_view, 10> kLevelLabels = {
    "xp", "hp", "mp", "str", "defense", "dex", "evade", "magic-def", "magic-str", "next"};

// Splits at spaces and tabs, and a run of them makes no empty words. The words are views into the
// given text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty()) {
        const size_t end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// Accepts a number only if it fills the whole text and fits the type: "12x" stops early, and "256"
// is out of range for uint8_t. from_chars also takes no leading space or plus sign.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Returns the fault, or nothing on success. The offset is assigned once both numbers are good, so
// a bad value leaves it as it was.
std::optional<std::string> SetOffset(std::string_view value, PictureOffset& offset) {
    const std::vector<std::string_view> words = Words(value);
    const std::optional<int32_t> x =
        words.size() == 2 ? ParseNumber<int32_t>(words[0]) : std::nullopt;
    const std::optional<int32_t> y =
        words.size() == 2 ? ParseNumber<int32_t>(words[1]) : std::nullopt;
    if (!x || !y) {
        return "two whole numbers (x y) expected, not \"" + std::string(value) + "\"";
    }
    offset = {*x, *y};
    return std::nullopt;
}

std::optional<std::string> SetLevel(std::string_view value, player::CharacterLevel& level) {
    const std::vector<std::string_view> words = Words(value);
    // Ten labels with a number each make 20 words. This check must come first, because the loop
    // below indexes the words without looking at their count.
    if (words.size() != 2 * kLevelLabels.size()) {
        return std::string(
            "a level names its ten fields: xp hp mp str defense dex evade "
            "magic-def magic-str next, each with its number");
    }
    // In the order of kLevelLabels without its first and last entry, which are 32-bit. Hence the
    // field - 1 below: "str" is label 3 and goes to bytes[2]. A change to the labels' order needs
    // the same change here.
    std::array<uint8_t*, 8> bytes = {&level.hp,  &level.mp,    &level.str,      &level.defense,
                                     &level.dex, &level.evade, &level.magicDef, &level.magicStr};
    for (size_t field = 0; field < kLevelLabels.size(); ++field) {
        const std::string_view label = words[2 * field];
        const std::string_view number = words[2 * field + 1];
        if (label != kLevelLabels[field]) {
            return "\"" + std::string(kLevelLabels[field]) + "\" expected, not \"" +
                   std::string(label) + "\"";
        }
        // The first and last fields, xp and next, are 32-bit numbers and may be negative. The
        // eight between them are single bytes.
        const bool whole = field == 0 || field + 1 == kLevelLabels.size();
        if (whole) {
            const std::optional<int32_t> xp = ParseNumber<int32_t>(number);
            if (!xp) {
                return std::string(label) + ": a whole number expected, not \"" +
                       std::string(number) + "\"";
            }
            (field == 0 ? level.xpNeeded : level.nextXp) = *xp;
        } else {
            const std::optional<uint8_t> byte = ParseNumber<uint8_t>(number);
            if (!byte) {
                return std::string(label) + ": a number from 0 to 255 expected, not \"" +
                       std::string(number) + "\"";
            }
            *bytes[field - 1] = *byte;
        }
    }
    return std::nullopt;
}

// The name is checked before the value, so a line with both wrong is reported for its name. Fields
// are filled as they are read and a fault may leave the section half set, which does no harm
// because the parser then drops it.
std::optional<std::string> SetSection(std::string_view name, std::string_view value,
                                      player::CharacterSection& section) {
    if (name.empty()) {
        return std::string("a section name expected before '='");
    }
    if (name == player::kEndSection) {
        return std::string("END is written after the last section");
    }
    if (name.size() > player::kLongestSectionName) {
        return "the section name \"" + std::string(name) + "\" is longer than " +
               std::to_string(player::kLongestSectionName) + " bytes";
    }
    section.name = name;
    if (player::AnimationSectionIndex(name) >= 0) {
        return SetOffset(value, section.offset);
    }
    if (player::IsLevelSection(name)) {
        return SetLevel(value, section.level);
    }
    // A section of no known kind is kept by its name alone. A value is refused because the file
    // has no place for it and it would be lost without notice.
    if (!value.empty()) {
        return "the section " + std::string(name) + " holds no data, not \"" + std::string(value) +
               "\"";
    }
    return std::nullopt;
}

// A name as a source line can hold it, or quoted with its odd bytes shown
// (such a line does not read back).
std::string ShownName(const std::string& name) {
    // These are the names the parser would misread: one starting with '#' is skipped as a comment,
    // one with '=' is split too early, and outer blanks are trimmed away.
    const bool plain = !name.empty() && name.front() != '#' && Trim(name) == name &&
                       std::all_of(name.begin(), name.end(),
                                   [](char c) { return c >= ' ' && c <= '~' && c != '='; });
    return plain ? name : Quoted(name);
}

}  // namespace

// Sections keep the order of their lines, and a repeated name adds another section. An empty
// source gives a file without sections. On a fault the sections read so far are dropped.
std::optional<player::CharacterFile> ParseCharacterSource(std::string_view source,
                                                          std::string& error) {
    player::CharacterFile file;
    size_t lineNumber = 0;
    while (!source.empty()) {
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // line's place in the source.
        ++lineNumber;
        const size_t end = std::min(source.find('\n'), source.size());
        const std::string_view line = Trim(source.substr(0, end));
        // Drops the line with its newline. A last line without one has end equal to the size, and
        // the inner min keeps end + 1 from passing it: for "A=1" that is 3, not 4.
        source.remove_prefix(std::min(end + 1, source.size()));
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' divides the line, so a later one belongs to the value.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": \"NAME = values\" expected";
            return std::nullopt;
        }
        player::CharacterSection section;
        if (const std::optional<std::string> fault =
                SetSection(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), section)) {
            error = "line " + std::to_string(lineNumber) + ": " + *fault;
            return std::nullopt;
        }
        file.sections.push_back(std::move(section));
    }
    return file;
}

std::string FormatCharacterSource(const player::CharacterFile& file) {
    std::string text;
    for (const player::CharacterSection& section : file.sections) {
        text += ShownName(section.name) + " =";
        if (player::AnimationSectionIndex(section.name) >= 0) {
            text += " " + std::to_string(section.offset.x) + " " + std::to_string(section.offset.y);
        } else if (player::IsLevelSection(section.name)) {
            const player::CharacterLevel& level = section.level;
            // The wide type holds both the bytes and the 32-bit numbers, so the ten fields can
            // share one loop and print as numbers. Their order must be that of kLevelLabels.
            const std::array<int64_t, 10> values = {
                level.xpNeeded, level.hp,    level.mp,       level.str,      level.defense,
                level.dex,      level.evade, level.magicDef, level.magicStr, level.nextXp};
            for (size_t field = 0; field < values.size(); ++field) {
                text +=
                    " " + std::string(kLevelLabels[field]) + " " + std::to_string(values[field]);
            }
        }
        // A section without data ends up as "NAME =", which the parser takes back as an empty
        // value.
        text += "\n";
    }
    return text;
}

}  // namespace velquin::tools
