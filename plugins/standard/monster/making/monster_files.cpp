/*
 * Looks up a monster type in a table, reads the stats file named there and rolls one monster's
 * numbers and loot from it. FindStatsName pulls records through ReadTypeRecord until the type
 * matches, StatsFileName turns the name into a path, ReadStatsFile parses that file, and
 * ApplyStats fills the MonsterData. The readers advance the caller's stream and neither rewind nor
 * close it. Nothing is remembered between calls: the text decoder and the random generator are
 * passed in too.
 */
#include "plugins/standard/monster/making/monster_files.h"

#include <cstring>
#include <string_view>

namespace velquin::monster {
namespace {

// Rolls run from 0 to 99, so a row bounded by this value takes whatever the rows before it left.
constexpr int kRollSides = 100;

struct LootRow {
    int32_t classNumber;
    int below;  // the row takes the rolls below this
    int32_t least;
    int32_t spread;  // the count is least + rand() mod spread; 0: exactly least
    const char* item;
};

// By class, in roll order: the first row of the class whose bound is above
// the roll gives the loot.
constexpr LootRow kLoot[] = {
    {0, kRollSides, 1, 10, kGoldPiece}, {1, 90, 7, 11, kGoldPiece}, {1, kRollSides, 1, 0, kHerb},
    {2, 90, 15, 11, kGoldPiece},        {2, 94, 1, 0, kHerb},       {2, 98, 1, 0, kFigSeed},
    {2, kRollSides, 1, 0, kPeach},
};

// The result stays an int until EOF is ruled out; narrowed first, EOF would look like byte 255.
bool ReadByte(FILE* stream, uint8_t& byte) {
    const int c = std::fgetc(stream);
    if (c == EOF) {
        return false;
    }
    byte = static_cast<uint8_t>(c);
    return true;
}

// `length` stored bytes as plain text, up to the first zero byte.
std::optional<std::string> ReadText(FILE* stream, size_t length, Unscramble unscramble) {
    std::string text(length, '\0');
    if (std::fread(text.data(), 1, length, stream) != length) {
        return std::nullopt;
    }
    // Cut before decoding, because the decoder expects zero-ended text. The size is not measured
    // again, so the decoder has to keep the length.
    text.resize(std::strlen(text.c_str()));
    unscramble(text.data());
    return text;
}

// Keeps the joined path directly inside the config folder: separators and colons are refused, as
// are the two dot names.
bool IsPlainStatsName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

// A range of 0 skips the modulo, which would divide by zero, and draws no random number. Base 10
// with range 5 gives 10 to 14.
int32_t Rolled(const StatRange& stat, Random random) {
    return stat.range == 0 ? stat.base : stat.base + random() % stat.range;
}

// Bounds are cumulative within a class. For class 2, a roll of 95 passes gold (90) and herb (94)
// and stops at Fig Seed (98), count 1. A class without rows returns null and leaves dropCount
// alone.
const char* RollLoot(int32_t dropClass, MonsterData& data, Random random) {
    const int roll = random() % kRollSides;
    for (const LootRow& row : kLoot) {
        if (row.classNumber == dropClass && roll < row.below) {
            data.dropCount = row.spread == 0 ? row.least : row.least + random() % row.spread;
            return row.item;
        }
    }
    return nullptr;
}

}  // namespace

TableRead ReadTypeRecord(FILE* table, Unscramble unscramble, TypeRecord& record,
                         std::string& reason) {
    uint8_t length = 0;
    // Running out here, between records, is a normal end; running out at any later byte is damage.
    if (!ReadByte(table, record.type)) {
        return TableRead::kEnd;
    }
    if (!ReadByte(table, length)) {
        reason = "the table ends inside a record of type " + std::to_string(record.type);
        return TableRead::kDamaged;
    }
    if (length > kLongestStatsName) {
        reason = "the name of type " + std::to_string(record.type) + " is " +
                 std::to_string(length) + " bytes long, longer than " +
                 std::to_string(kLongestStatsName);
        return TableRead::kDamaged;
    }
    std::optional<std::string> name = ReadText(table, length, unscramble);
    if (!name) {
        reason = "the table ends inside the name of type " + std::to_string(record.type);
        return TableRead::kDamaged;
    }
    record.name = std::move(*name);
    // An empty name counts as the end mark even though its type byte was read, so record.type has
    // changed by then.
    return record.name.empty() ? TableRead::kEnd : TableRead::kRecord;
}

std::optional<std::string> FindStatsName(FILE* table, int32_t type, Unscramble unscramble,
                                         std::string& reason) {
    TypeRecord record;
    TableRead read = TableRead::kRecord;
    while ((read = ReadTypeRecord(table, unscramble, record, reason)) == TableRead::kRecord) {
        if (record.type != type) {
            continue;
        }
        // The first record of the type settles the search: if its name is refused, later records
        // of the same type are not tried.
        if (!IsPlainStatsName(record.name)) {
            reason = "the name of type " + std::to_string(type) + " is not a plain file name";
            return std::nullopt;
        }
        return record.name;
    }
    // For a damaged table ReadTypeRecord has already written the reason, which must not be
    // overwritten.
    if (read == TableRead::kEnd) {
        reason = "no record of type " + std::to_string(type);
    }
    return std::nullopt;
}

std::string StatsFileName(const std::string& name) {
    return "config\\" + name + ".cfg";
}

std::optional<StatsFile> ReadStatsFile(FILE* file, Unscramble unscramble, std::string& reason) {
    StatsFile stats;
    uint8_t length = 0;
    // The list order is the byte order of the file, so moving an entry shifts the meaning of the
    // bytes. The text length comes last, right before its text.
    for (uint8_t* field :
         {&stats.evade, &stats.hp.base, &stats.hp.range, &stats.xp.base, &stats.xp.range,
          &stats.accuracy.base, &stats.accuracy.range, &stats.attack.base, &stats.attack.range,
          &stats.reach, &stats.dropClass, &length}) {
        if (!ReadByte(file, *field)) {
            reason = "the file ends before the terrain word";
            return std::nullopt;
        }
    }
    if (length > kLongestTerrain) {
        reason = "the terrain word is " + std::to_string(length) + " bytes long, longer than " +
                 std::to_string(kLongestTerrain);
        return std::nullopt;
    }
    std::optional<std::string> terrain = ReadText(file, length, unscramble);
    if (!terrain) {
        reason = "the file ends inside the terrain word";
        return std::nullopt;
    }
    stats.terrain = std::move(*terrain);
    return stats;
}

// Draws in a fixed order, HP, XP, accuracy, attack, then loot; reordering changes the results for
// a given seed. Current hp is not set here: CreateMonster copies it from maxHp.
const char* ApplyStats(const StatsFile& stats, MonsterData& data, Random random) {
    data.evade = stats.evade;
    data.maxHp = Rolled(stats.hp, random);
    data.xp = Rolled(stats.xp, random);
    data.accuracy = Rolled(stats.accuracy, random);
    data.attack = Rolled(stats.attack, random);
    data.reach = stats.reach;
    data.dropClass = stats.dropClass;
    const bool both = stats.terrain == kBoth;
    // The conditional applies to the whole "or". A word other than the three known ones, or in
    // other letter case, clears both flags.
    data.canSwim = both || stats.terrain == kWater ? 1 : 0;
    data.canWalk = both || stats.terrain == kLand ? 1 : 0;
    // Cleared before the roll, which writes dropCount only when a row matches. dropItem stays 0,
    // as the item's name goes back to the caller.
    data.dropCount = 0;
    data.dropItem = 0;
    return RollLoot(data.dropClass, data, random);
}

}  // namespace velquin::monster
