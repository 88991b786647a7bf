/*
 * Reads a character file, a run of named sections closed by an end section, and applies its
 * contents to a player's block. Loading goes in one direction: the whole file is read into memory,
 * parsed into a list of sections, and only then applied, so a file that fails to parse changes
 * nothing in the player. The parser must test that enough bytes remain before it reads, because
 * the byte reader does no checking of its own. Picture offsets and level gains are separate passes
 * over the same parsed list, and each load reads the file afresh.
 */
#include "plugins/player/character/character_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/scramble.h"

namespace velquin::player {
namespace {

constexpr size_t kOffsetDataSize = 8;
// Two 32-bit XP values around eight single-byte stats: 4 + 8 + 4 = 16.
constexpr size_t kLevelDataSize = 16;
// From level 10 on, the section "LVL11" holds increments, and each level costs
// 1500 XP more than the one before.
constexpr int32_t kLastTableLevel = 10;
constexpr int32_t kIncrementSection = 11;
constexpr int64_t kXpPerLateLevel = 1500;
constexpr int64_t kLateLevelBase = 7;
constexpr const char* kLevelUpSound = "sounds\\levelup.wav";

// Reads little-endian values from a file's bytes, remembering where it is.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return position_; }
    // The subtraction cannot wrap as long as each read was first covered by a call to this, which
    // keeps the position within the span.
    bool Has(size_t count) const { return bytes_.size() - position_ >= count; }

    // Unchecked, like the other reads: the caller must have asked Has() for the bytes.
    uint8_t Byte() { return bytes_[position_++]; }
    int32_t Int32() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<uint32_t>(Byte()) << shift;
        }
        return static_cast<int32_t>(value);
    }
    // The name bytes through the substitution, up to the first zero byte.
    std::string Name(size_t length) {
        std::string name(reinterpret_cast<const char*>(bytes_.data() + position_), length);
        // Moves on by the full stored length, even when a zero byte cuts the returned name short,
        // so the section's data is read from the right place.
        position_ += length;
        ScrambleBytes(name.data(), name.size());
        return name.substr(0, name.find('\0'));
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Must consume exactly what SectionDataSize() gives for the name, since that is the amount the
// parser checked. Both test for an animation section first, so a name that fits both kinds is
// handled alike.
void ReadSectionData(ByteReader& reader, CharacterSection& section) {
    if (AnimationSectionIndex(section.name) >= 0) {
        section.offset.x = reader.Int32();
        section.offset.y = reader.Int32();
    } else if (IsLevelSection(section.name)) {
        CharacterLevel& level = section.level;
        level.xpNeeded = reader.Int32();
        // The order of this list is the order of the bytes in the file.
        for (uint8_t* value : {&level.hp, &level.mp, &level.str, &level.defense, &level.dex,
                               &level.evade, &level.magicDef, &level.magicStr}) {
            *value = reader.Byte();
        }
        level.nextXp = reader.Int32();
    }
}

std::string At(size_t position, const std::string& what) {
    return "byte " + std::to_string(position) + ": " + what;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(FILE* file) {
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    size_t count = 0;
    while ((count = std::fread(block, 1, sizeof(block), file)) > 0) {
        bytes.insert(bytes.end(), block, block + count);
    }
    // fread gives 0 at the end of the file and on an error alike; only ferror tells a complete
    // read from a broken one.
    if (std::ferror(file) != 0) {
        return std::nullopt;
    }
    return bytes;
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Widened to 64 bits before adding, so a field near the top stays at the limit: 2147483600 + 200
// gives 2147483647.
void Add(int32_t& field, uint8_t amount) {
    field = Saturated(int64_t{field} + amount);
}

// The section holding the next level's values: level 0 wants "LVL1", level 9 "LVL10", and level 10
// and everything above it "LVL11".
std::string WantedLevelSection(int32_t level) {
    const int64_t wanted = level <= kLastTableLevel ? int64_t{level} + 1 : kIncrementSection;
    return "LVL" + std::to_string(wanted);
}

// Replaces the stats outright and refills HP and MP to their new maximum.
void TakeLevelValues(const CharacterLevel& values, PlayerData& data) {
    data.maxHp = data.hp = values.hp;
    data.maxMp = data.mp = values.mp;
    data.str = values.str;
    data.defense = values.defense;
    data.dex = values.dex;
    data.evade = values.evade;
    data.magicDef = values.magicDef;
    data.magicStr = values.magicStr;
}

// Adds to the stats instead of replacing them; the maximum is raised first, so that HP and MP
// refill to the new value.
void AddLevelValues(const CharacterLevel& values, PlayerData& data) {
    Add(data.maxHp, values.hp);
    data.hp = data.maxHp;
    Add(data.maxMp, values.mp);
    data.mp = data.maxMp;
    Add(data.str, values.str);
    Add(data.defense, values.defense);
    Add(data.dex, values.dex);
    Add(data.evade, values.evade);
    Add(data.magicDef, values.magicDef);
    Add(data.magicStr, values.magicStr);
}

// The XP needed to leave a late level: (10 - 7) * 1500 = 4500 at level 10, 6000 at level 11.
int64_t LateLevelXp(int64_t level) {
    return (level - kLateLevelBase) * kXpPerLateLevel;
}

}  // namespace

// Compares only the data that the name's kind uses; sections of any other kind are equal by name
// alone.
bool CharacterSection::operator==(const CharacterSection& other) const {
    if (name != other.name) {
        return false;
    }
    if (AnimationSectionIndex(name) >= 0) {
        return offset.x == other.offset.x && offset.y == other.offset.y;
    }
    return !IsLevelSection(name) || level == other.level;
}

int32_t AnimationSectionIndex(std::string_view name) {
    const auto found = std::find(kAnimationSections.begin(), kAnimationSections.end(), name);
    return found == kAnimationSections.end()
               ? -1
               : static_cast<int32_t>(found - kAnimationSections.begin());
}

bool IsLevelSection(std::string_view name) {
    return name.find("LVL") != std::string_view::npos;
}

// A name of neither kind carries no data, so the parser takes the byte right after it as the next
// name's length.
size_t SectionDataSize(std::string_view name) {
    if (AnimationSectionIndex(name) >= 0) {
        return kOffsetDataSize;
    }
    return IsLevelSection(name) ? kLevelDataSize : 0;
}

// Each round takes at least the length byte, so the loop ends on any input. On failure the reason
// gives the byte position, and sections already read are dropped.
std::optional<CharacterFile> ParseCharacterFile(std::span<const uint8_t> bytes,
                                                std::string& reason) {
    ByteReader reader(bytes);
    CharacterFile file;
    while (true) {
        const size_t start = reader.Position();
        if (!reader.Has(1)) {
            reason = At(start, "the file ends without an END section");
            return std::nullopt;
        }
        const size_t length = reader.Byte();
        if (length > kLongestSectionName) {
            reason = At(start, "a section name of " + std::to_string(length) +
                                   " bytes, longer than " + std::to_string(kLongestSectionName));
            return std::nullopt;
        }
        if (!reader.Has(length)) {
            reason = At(reader.Position(), "the file ends inside a section name");
            return std::nullopt;
        }
        CharacterSection section;
        section.name = reader.Name(length);
        // An empty name, from a length of 0 or a leading zero byte, ends the file just as the end
        // section does; bytes after it are ignored.
        if (section.name.empty() || section.name == kEndSection) {
            return file;
        }
        if (!reader.Has(SectionDataSize(section.name))) {
            reason = At(reader.Position(), "the file ends inside the section " + section.name);
            return std::nullopt;
        }
        ReadSectionData(reader, section);
        file.sections.push_back(std::move(section));
    }
}

std::optional<CharacterFile> ReadCharacterFile(const char* fileName) {
    if (fileName == nullptr) {
        return std::nullopt;
    }
    // unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(os::OpenGameFile(fileName, "rb"),
                                                     &std::fclose);
    if (file == nullptr) {
        os::DebugLog("%s: cannot be opened", fileName);
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file.get());
    if (!bytes) {
        os::DebugLog("%s: cannot be read", fileName);
        return std::nullopt;
    }
    std::string reason;
    std::optional<CharacterFile> parsed = ParseCharacterFile(*bytes, reason);
    if (!parsed) {
        os::DebugLog("%s: not read: %s", fileName, reason.c_str());
    }
    return parsed;
}

void ApplyPictureOffsets(const CharacterFile& file, PlayerData& data) {
    for (const CharacterSection& section : file.sections) {
        if (const int32_t index = AnimationSectionIndex(section.name); index >= 0) {
            // The index is a place in kAnimationSections, so pictureOffsets must keep that order.
            // A repeated section overwrites the earlier one, and pictures the file leaves out keep
            // their offsets.
            data.pictureOffsets[index] = section.offset;
        }
    }
}

// Gains at most one level per call and returns true only when the level number rises. If a level
// section is repeated, the first one counts.
bool ApplyLevel(const CharacterFile& file, PlayerData& data) {
    const std::string wanted = WantedLevelSection(data.level);
    const auto found =
        std::find_if(file.sections.begin(), file.sections.end(),
                     [&wanted](const CharacterSection& section) { return section.name == wanted; });
    if (found == file.sections.end()) {
        return false;
    }
    const CharacterLevel& values = found->level;
    data.nextLevelXp = values.nextXp;
    if (data.level < kLastTableLevel) {
        if (data.xp < values.xpNeeded) {
            return false;
        }
        TakeLevelValues(values, data);
        if (data.level <= 0) {
            return false;  // creation: the level-1 values, taken silently
        }
        ++data.level;
        return true;
    }
    if (data.xp < LateLevelXp(data.level)) {
        return false;
    }
    AddLevelValues(values, data);
    ++data.level;
    // Uses the level just reached: going from 10 to 11 stores 6000.
    data.nextLevelXp = Saturated(LateLevelXp(data.level));
    return true;
}

// A larger block is accepted; a smaller one is refused, since reading it as PlayerData would run
// past its end.
PlayerData* PlayerDataOf(GameObject* object) {
    if (object == nullptr || object->privateData == nullptr ||
        object->privateSize < sizeof(PlayerData)) {
        return nullptr;
    }
    return static_cast<PlayerData*>(object->privateData);
}

int32_t LoadPictureOffsets(const char* fileName, GameObject* object) {
    PlayerData* data = PlayerDataOf(object);
    if (data == nullptr) {
        return 0;
    }
    const std::optional<CharacterFile> file = ReadCharacterFile(fileName);
    if (!file) {
        return 0;
    }
    ApplyPictureOffsets(*file, *data);
    return 1;
}

void LoadExpGain(GameObject* object, const char* fileName) {
    PlayerData* data = PlayerDataOf(object);
    if (data == nullptr) {
        return;
    }
    const std::optional<CharacterFile> file = ReadCharacterFile(fileName);
    // ApplyLevel() stands before the service tests, so the level is gained even when there is no
    // sound service to announce it.
    if (file && ApplyLevel(*file, *data) && object->services != nullptr &&
        object->services->PlaySoundEffect != nullptr) {
        object->services->PlaySoundEffect(kLevelUpSound, 0);
    }
}

}  // namespace velquin::player
