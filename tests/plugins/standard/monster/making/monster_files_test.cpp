// The type table and stats file readers on bytes laid out by the test, and
// the statistics and loot rolled from a stats file with draws the test
// scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/include/scramble.h"
#include "plugins/standard/monster/making/monster_files.h"
#include "tests/plugins/standard/monster/making/monster_bytes.h"

namespace velquin::testing {
namespace {

using monster::FindStatsName;
using monster::ReadStatsFile;
using monster::StatsFile;

using Stream = std::unique_ptr<FILE, int (*)(FILE*)>;

// A stream over a copy of the bytes.
class Bytes {
  public:
    // The buffer must have its final size before the stream opens on it, since a later push_back
    // could move the storage under the FILE.
    explicit Bytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        bytes_.push_back(0);  // fmemopen takes no empty buffer
        // One less than the buffer's size, so the reader meets the end of the file where the
        // test's own bytes end.
        stream_.reset(fmemopen(bytes_.data(), bytes_.size() - 1, "rb"));
    }
    FILE* get() const { return stream_.get(); }

  private:
    std::vector<uint8_t> bytes_;
    // Declared after the buffer and so destroyed before it: the file closes while its bytes still
    // exist.
    Stream stream_{nullptr, &std::fclose};
};

// Opens a new stream for each search, so repeated lookups in one table all start at its first
// record.
std::optional<std::string> Find(const std::vector<uint8_t>& table, int32_t type,
                                std::string& reason) {
    const Bytes stream(table);
    return FindStatsName(stream.get(), type, ScrambleString, reason);
}

std::optional<StatsFile> Read(const std::vector<uint8_t>& file, std::string& reason) {
    const Bytes stream(file);
    return ReadStatsFile(stream.get(), ScrambleString, reason);
}

// Draws the test scripts, handed out in order; -1 once they run out.
std::vector<int>& Script() {
    // Scripted takes no arguments, so the script and the position in it are kept in function
    // statics that outlive a test.
    static std::vector<int> draws;
    return draws;
}
size_t& Drawn() {
    static size_t drawn = 0;
    return drawn;
}
int Scripted() {
    // The position stops at the script's end, so Drawn() counts scripted values handed out, not
    // calls made after they ran out.
    return Drawn() < Script().size() ? Script()[Drawn()++] : -1;
}
// Rewinds as well as replacing the script; otherwise the position left by an earlier test would
// skip the first draws.
void ScriptDraws(std::vector<int> draws) {
    Script() = std::move(draws);
    Drawn() = 0;
}

// A stats file of bases and ranges 0 with the drop class and terrain word.
StatsFile Stats(uint8_t dropClass, const char* terrain) {
    StatsFile stats;
    stats.dropClass = dropClass;
    stats.terrain = terrain;
    return stats;
}

TEST(MonsterTypeTableTest, TheFirstRecordOfTheTypeNamesTheStatsFile) {
    // Type 2 appears twice to show that the first match wins, and type 3 lies behind an empty name
    // to show that the scan does not go past it.
    const auto table =
        TypeTableBytes({{1, "ooze"}, {2, "hornet"}, {2, "other"}, {0, ""}, {3, "late"}});
    std::string reason;
    EXPECT_EQ(Find(table, 1, reason), "ooze");
    EXPECT_EQ(Find(table, 2, reason), "hornet");
    EXPECT_EQ(Find(table, 3, reason), std::nullopt) << "an empty name ends the table";
    EXPECT_EQ(reason, "no record of type 3");
    // 258 cut to a byte is 2, so a search that narrowed the type would wrongly answer "hornet".
    EXPECT_EQ(Find(table, 258, reason), std::nullopt) << "a type byte holds 0 to 255";
}

TEST(MonsterTypeTableTest, AFirstRecordWithAnEmptyNameFindsNothing) {
    std::string reason;
    // The second record would match, but the empty name before it has already ended the table.
    EXPECT_EQ(Find(TypeTableBytes({{1, ""}, {1, "ooze"}}), 1, reason), std::nullopt);
    EXPECT_EQ(Find({}, 1, reason), std::nullopt);
}

TEST(MonsterTypeTableTest, DamagedRecordsAndNamesWithFoldersFindNothing) {
    struct Case {
        std::vector<uint8_t> table;
        const char* reason;
    };
    std::vector<uint8_t> cutInName = TypeTableBytes({{1, "ooze"}});
    // Leaves the type, a length of 4 and only three of the four letters.
    cutInName.pop_back();
    // Each case is searched for type 1. Damage in an earlier record of another type also ends the
    // search: the 200-byte name of type 2 hides the good "ooze" record after it. The lone 7 is a
    // type with no length byte.
    const Case cases[] = {
        {TypeTableBytes({{1, std::string(80, 'a')}, {1, "ooze"}}),
         "the name of type 1 is 80 bytes long, longer than 79"},
        {TypeTableBytes({{2, std::string(200, 'b')}, {1, "ooze"}}),
         "the name of type 2 is 200 bytes long, longer than 79"},
        {cutInName, "the table ends inside the name of type 1"},
        {{7}, "the table ends inside a record of type 7"},
        {TypeTableBytes({{1, ".."}}), "the name of type 1 is not a plain file name"},
        {TypeTableBytes({{1, "."}}), "the name of type 1 is not a plain file name"},
        {TypeTableBytes({{1, "../ooze"}}), "the name of type 1 is not a plain file name"},
        {TypeTableBytes({{1, "art\\ooze"}}), "the name of type 1 is not a plain file name"},
        {TypeTableBytes({{1, "art/ooze"}}), "the name of type 1 is not a plain file name"},
        {TypeTableBytes({{1, "C:ooze"}}), "the name of type 1 is not a plain file name"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(Find(c.table, 1, reason), std::nullopt) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
    std::string reason;
    // 79 bytes is the longest name accepted; the first case above is one byte longer.
    const std::string longest(79, 'n');
    EXPECT_EQ(Find(TypeTableBytes({{1, longest}}), 1, reason), longest);
}

TEST(MonsterStatsFileTest, TheFieldsComeInTheirOrder) {
    // The ten values before the drop class all differ, so any two of those fields read in the
    // wrong order would show.
    const StatsBytes laid{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, "WATER"};
    std::string reason;
    const std::optional<StatsFile> stats = Read(laid.Bytes(), reason);
    ASSERT_TRUE(stats.has_value()) << reason;
    const StatsFile expected{1, {2, 3}, {4, 5}, {6, 7}, {8, 9}, 10, 2, "WATER"};
    EXPECT_EQ(*stats, expected);
}

TEST(MonsterStatsFileTest, ShortFilesAndLongTerrainWordsAreRefused) {
    // Sixteen bytes: eleven fields, the length byte and four letters. The loop tries each shorter
    // length, from 0 to 15.
    const std::vector<uint8_t> whole = StatsBytes{.terrain = "LAND"}.Bytes();
    for (size_t size = 0; size < whole.size(); ++size) {
        std::string reason;
        EXPECT_EQ(Read({whole.begin(), whole.begin() + static_cast<long>(size)}, reason),
                  std::nullopt)
            << size;
        // At 11 bytes the fields are complete but the length byte is missing; from 12 on the
        // length is there and letters are missing.
        EXPECT_EQ(reason, size < 12 ? "the file ends before the terrain word"
                                    : "the file ends inside the terrain word");
    }
    std::string reason;
    EXPECT_EQ(Read(StatsBytes{.terrain = "LANDLAND"}.Bytes(), reason), std::nullopt);
    EXPECT_EQ(reason, "the terrain word is 8 bytes long, longer than 7");
    const std::optional<StatsFile> seven = Read(StatsBytes{.terrain = "LANDLAN"}.Bytes(), reason);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->terrain, "LANDLAN");
}

TEST(MonsterStatsTest, RangesOfZeroGiveTheBasesAndDrawNothing) {
    // Each inner pair is a base and its range.
    const StatsFile stats{9, {20, 0}, {30, 0}, {40, 0}, {50, 0}, 12, 3, "LAND"};
    ScriptDraws({77});
    MonsterData data{};
    EXPECT_EQ(monster::ApplyStats(stats, data, Scripted), nullptr);
    // Class 3 drops nothing, yet its roll is still drawn; the four zero ranges take no draw.
    EXPECT_EQ(Drawn(), 1u) << "only the loot roll draws";
    EXPECT_EQ(data.evade, 9);
    EXPECT_EQ(data.maxHp, 20);
    EXPECT_EQ(data.xp, 30);
    EXPECT_EQ(data.accuracy, 40);
    EXPECT_EQ(data.attack, 50);
    EXPECT_EQ(data.reach, 12);
    EXPECT_EQ(data.dropClass, 3);
}

TEST(MonsterStatsTest, EachRangeAddsItsDrawBelowTheRangeInFileOrder) {
    const StatsFile stats{0, {20, 5}, {30, 7}, {40, 1}, {50, 255}, 0, 3, "LAND"};
    // In turn 13 mod 5 is 3, 20 mod 7 is 6, 32767 mod 1 is 0 and 254 mod 255 is 254; the last draw
    // is the loot roll.
    ScriptDraws({13, 20, 32767, 254, 0});
    MonsterData data{};
    monster::ApplyStats(stats, data, Scripted);
    // Accuracy's range of 1 can only add 0 but still uses up a draw, which keeps the later draws
    // in step.
    EXPECT_EQ(Drawn(), 5u);
    EXPECT_EQ(data.maxHp, 20 + 13 % 5);
    EXPECT_EQ(data.xp, 30 + 20 % 7);
    EXPECT_EQ(data.accuracy, 40);
    // 304 is more than a byte holds, so the sum must not be narrowed to the width of the file's
    // fields.
    EXPECT_EQ(data.attack, 50 + 254);
}

TEST(MonsterStatsTest, TheTerrainWordSetsWhereTheMonsterMayGo) {
    struct Case {
        const char* terrain;
        uint8_t swims;
        uint8_t walks;
    };
    // The match is exact: lower case, an empty word and a longer word that begins with LAND all
    // allow neither.
    for (const Case& c : {Case{"WATER", 1, 0}, Case{"LAND", 0, 1}, Case{"BOTH", 1, 1},
                          Case{"water", 0, 0}, Case{"", 0, 0}, Case{"LANDS", 0, 0}}) {
        MonsterData data{};
        // Both start at 1 so that the expected zeros must be written by ApplyStats and not merely
        // left over.
        data.canSwim = 1;
        data.canWalk = 1;
        ScriptDraws({0});
        monster::ApplyStats(Stats(3, c.terrain), data, Scripted);
        EXPECT_EQ(data.canSwim, c.swims) << c.terrain;
        EXPECT_EQ(data.canWalk, c.walks) << c.terrain;
    }
}

TEST(MonsterStatsTest, TheLootRollDrawsFirstAndTheClassChoosesFromIt) {
    struct Case {
        uint8_t dropClass;
        int roll;  // the first draw; the roll is it mod 100
        int countDraw;
        int32_t count;
        const char* item;
        size_t draws;
    };
    // Class 2 gives gold for rolls 0 to 89, a herb to 93, a fig seed to 97 and a peach for 98 and
    // 99. Class 1 gives gold below 90 and a herb above. Class 0 always gives gold, 1 plus the draw
    // mod 10, so 9 makes 10 and 10 makes 1. Classes 3 and 255 give nothing.
    const Case cases[] = {
        {2, 89, 21, 15 + 21 % 11, "Gold Piece", 2},
        {2, 190, 5, 1, "Herb", 1},
        {2, 93, 5, 1, "Herb", 1},
        {2, 294, 5, 1, "Fig Seed", 1},
        {2, 97, 5, 1, "Fig Seed", 1},
        {2, 98, 5, 1, "Peach", 1},
        {2, 32699, 5, 1, "Peach", 1},
        {1, 89, 32767, 7 + 32767 % 11, "Gold Piece", 2},
        {1, 90, 5, 1, "Herb", 1},
        {1, 99, 5, 1, "Herb", 1},
        {0, 0, 9, 10, "Gold Piece", 2},
        {0, 99, 10, 1, "Gold Piece", 2},
        {3, 50, 5, 0, nullptr, 1},
        {255, 0, 5, 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        const std::string name =
            "class " + std::to_string(c.dropClass) + " roll " + std::to_string(c.roll);
        MonsterData data{};
        // Leftover values that every case must overwrite, including those that drop nothing.
        data.dropCount = 42;
        data.dropItem = 42;
        // The count draw is scripted even where none is expected, so an unwanted second draw would
        // raise Drawn() to 2.
        ScriptDraws({c.roll, c.countDraw});
        const char* item = monster::ApplyStats(Stats(c.dropClass, "LAND"), data, Scripted);
        EXPECT_EQ(Drawn(), c.draws) << name;
        EXPECT_EQ(data.dropCount, c.count) << name;
        EXPECT_EQ(data.dropItem, 0u) << name << ": the caller names the item";
        if (c.item == nullptr) {
            EXPECT_EQ(item, nullptr) << name;
        } else {
            EXPECT_STREQ(item, c.item) << name;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
