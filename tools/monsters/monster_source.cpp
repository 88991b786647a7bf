/*
 * Converts between monster entries and their source text, one line per type. ParseMonsterSource
 * has ReadEntry split and check each line, then refuses types and names seen on earlier lines.
 * FormatMonsterSource writes the same words in the same order, and both directions take the base
 * and range fields from kRanges, so a change there alters reading and writing together.
 */
#include "tools/monsters/monster_source.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "tools/command_line/text_fields.h"

namespace velquin::tools {
namespace {

using monster::StatRange;
using monster::StatsFile;

// Splits at blanks and tabs, and a run of them counts as one, so no word is empty. The words are
// views into `text`, which has to outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty()) {
        // The last word has no blank after it; min turns npos into the length of the text, which
        // remove_prefix needs.
        const size_t end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// The fields with a base and a range, in file order.
constexpr std::array<std::pair<std::string_view, StatRange StatsFile::*>, 4> kRanges = {{
    {"hp", &StatsFile::hp},
    {"xp", &StatsFile::xp},
    {"accuracy", &StatsFile::accuracy},
    {"attack", &StatsFile::attack},
}};
// Type and name make 2, "evade" and its number 2, the four ranges 3 each, and "reach", "drop" and
// "terrain" 2 each: 2 + 2 + 12 + 6 = 22. A new field has to raise this too.
constexpr size_t kWordCount = 22;

std::optional<std::string> Expect(std::string_view word, std::string_view label) {
    if (word == label) {
        return std::nullopt;
    }
    return "\"" + std::string(label) + "\" expected, not \"" + std::string(word) + "\"";
}

// `label` serves only the message; the field is left alone when the word is refused.
std::optional<std::string> Byte(std::string_view label, std::string_view word, uint8_t& field) {
    const std::optional<uint8_t> number = ParseNumber<uint8_t>(word);
    if (!number) {
        return std::string(label) + ": a number from 0 to 255 expected, not \"" +
               std::string(word) + "\"";
    }
    field = *number;
    return std::nullopt;
}

// The fields from "evade" on, `words` starting at it.
std::optional<std::string> ReadStats(const std::vector<std::string_view>& words, StatsFile& stats) {
    // The next word to read, shared with the lambda below so that each call goes on where the last
    // one stopped. It is never compared with the size: ReadEntry has made sure of the 20 words
    // used here.
    size_t at = 0;
    auto labelled = [&](std::string_view label,
                        std::initializer_list<uint8_t*> fields) -> std::optional<std::string> {
        if (auto fault = Expect(words[at++], label)) {
            return fault;
        }
        for (uint8_t* field : fields) {
            if (auto fault = Byte(label, words[at++], *field)) {
                return fault;
            }
        }
        return std::nullopt;
    };
    if (auto fault = labelled("evade", {&stats.evade})) {
        return fault;
    }
    // Each turn takes three words, such as "hp 10 5" for base 10 and range 5.
    for (const auto& [label, member] : kRanges) {
        StatRange& range = stats.*member;
        if (auto fault = labelled(label, {&range.base, &range.range})) {
            return fault;
        }
    }
    if (auto fault = labelled("reach", {&stats.reach})) {
        return fault;
    }
    if (auto fault = labelled("drop", {&stats.dropClass})) {
        return fault;
    }
    if (auto fault = Expect(words[at++], "terrain")) {
        return fault;
    }
    // By now `at` is 19, the last of the 20 words.
    stats.terrain = words[at];
    if (stats.terrain.size() > monster::kLongestTerrain) {
        return "the terrain word \"" + stats.terrain + "\" is longer than " +
               std::to_string(monster::kLongestTerrain) + " bytes";
    }
    return std::nullopt;
}

// The name becomes the file "<name>.cfg", so anything that could point outside the folder is
// refused. It cannot be empty, as Words gives no empty words; an empty name would end the type
// table early.
std::optional<std::string> ReadName(std::string_view word, std::string& name) {
    name = word;
    if (name.size() > monster::kLongestStatsName) {
        return "the name \"" + name + "\" is longer than " +
               std::to_string(monster::kLongestStatsName) + " bytes";
    }
    if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) {
        return "the name \"" + name + "\" is not a plain file name";
    }
    return std::nullopt;
}

std::optional<std::string> ReadEntry(std::string_view text, MonsterEntry& entry) {
    const std::vector<std::string_view> words = Words(text);
    // Has to come before any indexing, since the readers below take their words without a bounds
    // check.
    if (words.size() != kWordCount) {
        return std::string(
            "TYPE NAME evade E hp B R xp B R accuracy B R attack B R reach N drop C terrain WORD "
            "expected");
    }
    if (auto fault = Byte("the type", words[0], entry.type)) {
        return fault;
    }
    if (auto fault = ReadName(words[1], entry.name)) {
        return fault;
    }
    return ReadStats({words.begin() + 2, words.end()}, entry.stats);
}

// A text as a source line can hold it, or quoted with its odd bytes shown
// (such a line does not read back).
std::string Shown(const std::string& text) {
    // Plain means visible ASCII from '!' to '~'. A name such as "Red Ogre" is quoted, because its
    // blank would split it into two words.
    const bool plain =
        !text.empty() && text.front() != '#' &&
        std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
    return plain ? text : Quoted(text);
}

std::string Range(std::string_view label, const StatRange& range) {
    return " " + std::string(label) + " " + std::to_string(range.base) + " " +
           std::to_string(range.range);
}

}  // namespace

std::optional<std::vector<MonsterEntry>> ParseMonsterSource(std::string_view source,
                                                            std::string& error) {
    std::vector<MonsterEntry> entries;
    std::set<int> types;
    std::set<std::string> names;
    const std::optional<SourceFault> fault = ForEachSourceLine(
        source, [&](std::string_view text, size_t line) -> std::optional<SourceFault> {
            MonsterEntry entry;
            if (std::optional<std::string> reason = ReadEntry(text, entry)) {
                return SourceFault{line, *reason};
            }
            // insert reports false in `second` when the type is already there.
            if (!types.insert(entry.type).second) {
                return SourceFault{line,
                                   "the type " + std::to_string(entry.type) + " is listed already"};
            }
            // Two entries with one name would share one stats file, the later overwriting the
            // earlier.
            if (!names.insert(entry.name).second) {
                return SourceFault{line, "the name \"" + entry.name + "\" is listed already"};
            }
            // The entry is moved away only after the checks that still read its name.
            entries.push_back(std::move(entry));
            return std::nullopt;
        });
    // One bad line discards the entries read before it, so the caller gets the full list or
    // nothing.
    if (fault) {
        error = Describe(*fault);
        return std::nullopt;
    }
    return entries;
}

// An entry gives a line such as "7 ogre evade 3 hp 10 5 xp 4 2 accuracy 6 1 attack 8 3 reach 1
// drop 2 terrain land"; an empty list gives an empty text.
std::string FormatMonsterSource(const std::vector<MonsterEntry>& entries) {
    std::string text;
    for (const MonsterEntry& entry : entries) {
        const StatsFile& stats = entry.stats;
        text += std::to_string(entry.type) + " " + Shown(entry.name) + " evade " +
                std::to_string(stats.evade);
        for (const auto& [label, member] : kRanges) {
            text += Range(label, stats.*member);
        }
        text += " reach " + std::to_string(stats.reach) + " drop " +
                std::to_string(stats.dropClass) + " terrain " + Shown(stats.terrain) + "\n";
    }
    return text;
}

}  // namespace velquin::tools
