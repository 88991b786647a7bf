// The character file "config\<member>.cfg": the picture offsets of a party
// member's animations and its level table.
//
// A sequence of sections, each a length byte, that many bytes of name passed
// through the string substitution, then the section's data (little-endian):
// - the fifteen animation names ("STAND" ... "PUSHING"): i32 x, i32 y;
// - any name containing "LVL" (the levels are "LVL1" to "LVL11"): i32 XP
//   needed; u8 HP, MP, STR, DEFENSE, DEX, EVADE, MAGIC_DEF, MAGIC_STR; i32 XP
//   needed for the level after;
// - "END": none, and the file ends; any other name: none.
// A name is compared exactly, up to its first zero byte; an empty one also
// ends the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/include/game_object.h"
#include "plugins/include/player_data.h"

namespace velquin::player {

// The reader's name buffer holds this many characters; a longer name refuses
// the file. The format's own names have at most 13.
inline constexpr size_t kLongestSectionName = 15;
inline constexpr std::string_view kEndSection = "END";

// The animation sections by the index of `PlayerData::pictureOffsets`.
inline constexpr std::array<std::string_view, picture_offset::kCount> kAnimationSections = {
    "STAND", "SLEEP",    "WALK",    "MAGIC",   "RUN",           "RECOVERING", "BEING_HIT", "DYING",
    "DEAD",  "CLIMBING", "FALLING", "PICK_UP", "HOLDING_THROW", "THROWING",   "PUSHING"};

// The data of a level section.
struct CharacterLevel {
    int32_t xpNeeded = 0;
    uint8_t hp = 0;
    uint8_t mp = 0;
    uint8_t str = 0;
    uint8_t defense = 0;
    uint8_t dex = 0;
    uint8_t evade = 0;
    uint8_t magicDef = 0;
    uint8_t magicStr = 0;
    int32_t nextXp = 0;

    bool operator==(const CharacterLevel&) const = default;
};

// One section; `offset` counts for an animation section, `level` for a level
// section.
struct CharacterSection {
    std::string name;
    PictureOffset offset{};
    CharacterLevel level;

    bool operator==(const CharacterSection& other) const;
};

// The sections in file order, without the one that ends the file.
struct CharacterFile {
    std::vector<CharacterSection> sections;

    bool operator==(const CharacterFile&) const = default;
};

// The index into `PlayerData::pictureOffsets` of an animation section, or -1.
int32_t AnimationSectionIndex(std::string_view name);
bool IsLevelSection(std::string_view name);
// The bytes of data that follow the name of this section.
size_t SectionDataSize(std::string_view name);

// The sections of a whole file; nothing, with the reason in `reason` (a byte
// position and what is wrong there), for a name longer than the reader's
// buffer or a file that ends before its end.
std::optional<CharacterFile> ParseCharacterFile(std::span<const uint8_t> bytes,
                                                std::string& reason);

// The file named as the game names it ("config\quessa.cfg"), read whole; a
// file that does not open or that the parse refuses gives nothing, with one
// line in the debug log naming the file and the reason.
std::optional<CharacterFile> ReadCharacterFile(const char* fileName);

// Copies the offsets of each animation section into its pair; a later section
// of the same name wins.
void ApplyPictureOffsets(const CharacterFile& file, PlayerData& data);

// Applies the level section that follows the current level ("LVL<level + 1>",
// "LVL11" from level 10 on), the first of that name: the next-level XP, and
// the level's values when the XP reaches them. True when the level rose, which
// is when the level-up sound plays.
bool ApplyLevel(const CharacterFile& file, PlayerData& data);

// The player block of an object, when it has a whole one.
PlayerData* PlayerDataOf(GameObject* object);

// Reads the picture offsets of the file into the object's block: 1, or 0 with
// nothing changed for a null object, no block or a file that is not read.
int32_t LoadPictureOffsets(const char* fileName, GameObject* object);

// Applies the file's level section to the object's block and plays
// "sounds\levelup.wav" when the level rises; nothing for a null object, no
// block or a file that is not read.
void LoadExpGain(GameObject* object, const char* fileName);

}  // namespace velquin::player
