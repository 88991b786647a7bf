/*
 * Turns a CharacterFile into the bytes of a character file, section by section in the order given.
 * A name is checked before anything of its section is written, then the name goes out scrambled
 * behind its length, followed by the data its kind calls for. The closing END section is added
 * here, so callers must not supply it. The first bad name ends the work and no bytes are returned.
 */
#include "tools/character/character_file_writer.h"

#include <string_view>

#include "plugins/include/scramble.h"

namespace velquin::tools {
namespace {

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
    // Shifting an unsigned copy keeps negative values well defined. The lowest byte goes first:
    // 500 is written as F4 01 00 00.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

// Takes a copy because the scrambling works in place. The length itself is written plain and must
// fit in one byte, so names from a file pass NameFault first.
void PutName(std::vector<uint8_t>& bytes, std::string name) {
    ScrambleBytes(name.data(), name.size());
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
}

// An animation section takes 8 bytes and a level section 4 + 8 + 4 = 16. Other sections get none,
// so the name alone tells a reader how much follows.
void PutData(std::vector<uint8_t>& bytes, const player::CharacterSection& section) {
    if (player::AnimationSectionIndex(section.name) >= 0) {
        PutInt32(bytes, section.offset.x);
        PutInt32(bytes, section.offset.y);
    } else if (player::IsLevelSection(section.name)) {
        const player::CharacterLevel& level = section.level;
        PutInt32(bytes, level.xpNeeded);
        bytes.insert(bytes.end(), {level.hp, level.mp, level.str, level.defense, level.dex,
                                   level.evade, level.magicDef, level.magicStr});
        PutInt32(bytes, level.nextXp);
    }
}

std::optional<std::string> NameFault(std::string_view name) {
    if (name.empty()) {
        return "an empty section name would end the file";
    }
    if (name == player::kEndSection) {
        return "the section END is written after the last section";
    }
    if (name.size() > player::kLongestSectionName) {
        return "the section name \"" + std::string(name) + "\" is longer than " +
               std::to_string(player::kLongestSectionName) + " bytes";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "a section name holds a zero byte";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeCharacterFile(const player::CharacterFile& file,
                                                        std::string& error) {
    std::vector<uint8_t> bytes;
    for (const player::CharacterSection& section : file.sections) {
        if (const std::optional<std::string> fault = NameFault(section.name)) {
            error = *fault;
            return std::nullopt;
        }
        PutName(bytes, section.name);
        PutData(bytes, section);
    }
    // Written directly, since NameFault refuses this name.
    PutName(bytes, std::string(player::kEndSection));
    return bytes;
}

}  // namespace velquin::tools
