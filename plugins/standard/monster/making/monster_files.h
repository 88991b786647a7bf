// The monsters' two configuration files, read from an open stream: the type
// table "config\monsters.cfg" (u8 type, u8 name length, the stored name;
// an empty name ends it) and a stats file "config\<name>.cfg" (u8 evade,
// four u8 base/range pairs for HP, XP, accuracy and attack, u8 reach, u8 drop
// class, u8 terrain length, the stored terrain word). Stored texts pass the
// string substitution right after they are read. The statistics and the loot
// are then rolled from the file with the plug-in's own generator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "plugins/include/monster_data.h"

namespace velquin::monster {

// The longest stats-file name and terrain word a monster takes; longer ones
// are refused like a missing file.
inline constexpr size_t kLongestStatsName = 79;
inline constexpr size_t kLongestTerrain = 7;

inline constexpr const char* kTypeTableFile = "config\\monsters.cfg";

// Turns a stored zero-ended text into plain text in place.
using Unscramble = void (*)(char* text);

// The C library's generator of the module that rolls.
using Random = int (*)();

struct TypeRecord {
    uint8_t type = 0;
    std::string name;
};

enum class TableRead { kRecord, kEnd, kDamaged };

// The next record of the table: kEnd at the end of the stream or at an empty
// name, kDamaged (with the reason) for a record cut short or a name longer
// than kLongestStatsName.
TableRead ReadTypeRecord(FILE* table, Unscramble unscramble, TypeRecord& record,
                         std::string& reason);

// The stats-file name of the first record of the type, read in order until
// it or the table's end; nothing, with the reason, when there is none or it
// is not a plain file name.
std::optional<std::string> FindStatsName(FILE* table, int32_t type, Unscramble unscramble,
                                         std::string& reason);

// The game name of a stats file: "config\<name>.cfg".
std::string StatsFileName(const std::string& name);

struct StatRange {
    uint8_t base = 0;
    uint8_t range = 0;

    bool operator==(const StatRange&) const = default;
};

struct StatsFile {
    uint8_t evade = 0;
    StatRange hp;
    StatRange xp;
    StatRange accuracy;
    StatRange attack;
    uint8_t reach = 0;
    uint8_t dropClass = 0;
    std::string terrain;

    bool operator==(const StatsFile&) const = default;
};

// The whole stats file; nothing, with the reason, for a file cut short or a
// terrain word longer than kLongestTerrain.
std::optional<StatsFile> ReadStatsFile(FILE* file, Unscramble unscramble, std::string& reason);

// The terrain words the files hold.
inline constexpr const char* kWater = "WATER";
inline constexpr const char* kLand = "LAND";
inline constexpr const char* kBoth = "BOTH";

// The loot items a monster can drop.
inline constexpr const char* kGoldPiece = "Gold Piece";
inline constexpr const char* kHerb = "Herb";
inline constexpr const char* kFigSeed = "Fig Seed";
inline constexpr const char* kPeach = "Peach";

// Sets evade, the rolled statistics, reach, drop class, the terrain flags and
// dropCount; answers the loot item's name, null for none.
const char* ApplyStats(const StatsFile& stats, MonsterData& data, Random random);

}  // namespace velquin::monster
