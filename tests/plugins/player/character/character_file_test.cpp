// Character files laid out by write_character_fixtures.py: every section
// read, offsets copied into the player block, the level rules at the edges of
// the table, and damaged files read as missing ones.
#include "plugins/player/character/character_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "plugins/include/engine_services.h"

namespace velquin::player {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = VELQUIN_CHARACTER_FIXTURES;

// A file that can't be opened gives an empty vector, which the cut test then refuses at its first
// assertion.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
    std::ifstream file(kFixtures / "config" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An offset section keeps its level part all zero, and Level below does the same with the offset,
// so comparing whole sections also shows a value read into the wrong part.
CharacterSection Offset(const char* name, int32_t x, int32_t y) {
    return {name, {x, y}, {}};
}

CharacterSection Level(const char* name, CharacterLevel level) {
    return {name, {}, level};
}

// In order: the XP needed to reach the level, max HP, max MP, strength, defense, dexterity, evade,
// magic defense, magic strength and the next-level XP. Level 1 at 100 XP therefore reaches level
// 2, whose first value is 100.
const CharacterLevel kLevel1 = {0, 30, 10, 6, 4, 8, 6, 3, 4, 100};
const CharacterLevel kLevel2 = {100, 44, 17, 9, 6, 12, 9, 5, 7, 250};
const CharacterLevel kLevel10 = {3400, 156, 73, 33, 22, 44, 33, 21, 31, 4500};
// These values are added to the block, not copied over it: max HP 5 becomes 205 and strength 10
// becomes 12. The 200 doesn't fit a signed byte, so reading it as one would lower max HP instead.
const CharacterLevel kLevel11 = {4500, 200, 4, 2, 1, 3, 5, 6, 7, 4500};

// What the script writes into fixture.cfg, in file order.
const std::vector<CharacterSection>& FixtureSections() {
    // LVL10B stands before LVL10 so that a lookup by prefix would pick the wrong section, and its
    // need of 1 XP would let that mistake through. CLIMBING has offsets that fill more than 16
    // bits, and NOTE is neither an offset nor a level.
    static const std::vector<CharacterSection> sections = {
        Offset("STAND", 1, -2),
        Offset("SLEEP", 2, -4),
        Offset("WALK", 3, -6),
        Offset("RUN", 4, -8),
        Offset("PICK_UP", 5, -10),
        Offset("HOLDING_THROW", 6, -12),
        Offset("THROWING", 7, -14),
        Offset("MAGIC", 8, -16),
        Offset("BEING_HIT", 9, -18),
        Offset("RECOVERING", 10, -20),
        Offset("DYING", 11, -22),
        Offset("DEAD", 12, -24),
        Offset("CLIMBING", 0x12345678, -0x1234567),
        Offset("PUSHING", 14, -28),
        Offset("FALLING", 15, -30),
        Level("LVL1", kLevel1),
        Level("LVL2", kLevel2),
        {"NOTE", {}, {}},
        Level("LVL10B", {1, 255, 255, 255, 255, 255, 255, 255, 255, 1}),
        Level("LVL10", kLevel10),
        Level("LVL11", kLevel11),
    };
    return sections;
}

// The fixture's offsets in the block's order.
const std::vector<PictureOffset> kBlockOffsets = {
    {1, -2},   {2, -4},  {3, -6},   {8, -16},  {4, -8},
    {10, -20}, {9, -18}, {11, -22}, {12, -24}, {0x12345678, -0x1234567},
    {15, -30}, {5, -10}, {6, -12},  {7, -14},  {14, -28}};

// The sound service is a plain function pointer and can't carry a test object, so the calls are
// gathered in a global that ResetBlock empties.
std::vector<std::string> gSounds;

void RecordSound(const char* path, int32_t flags) {
    gSounds.push_back(std::string(path) + " " + std::to_string(flags));
}

// A player object over a block whose every byte is known.
class CharacterFileTest : public ::testing::Test {
  protected:
    // The game directory outlives a single test, so the previous one is kept here and put back in
    // TearDown.
    void SetUp() override {
        previousGame_ = os::GameDirectory();
        os::SetGameDirectory(kFixtures);
        ResetBlock();
    }
    void TearDown() override { os::SetGameDirectory(previousGame_); }

    // Tests that loop over cases call this again for each one, so that neither block values nor
    // recorded sounds carry over from the case before.
    void ResetBlock() {
        std::memset(&block_, 0x5c, sizeof(block_));
        services_.PlaySoundEffect = &RecordSound;
        object_.services = &services_;
        object_.privateData = &block_;
        object_.privateSize = sizeof(block_);
        gSounds.clear();
    }

    // Both blocks are filled by memset, so their padding matches as well and comparing raw bytes
    // is valid. A test that sets fields itself must put the pattern back first.
    void ExpectBlockUntouched() const {
        PlayerData pattern;
        std::memset(&pattern, 0x5c, sizeof(pattern));
        EXPECT_EQ(std::memcmp(&block_, &pattern, sizeof(pattern)), 0);
    }

    fs::path previousGame_;
    EngineServices services_{};
    GameObject object_{};
    PlayerData block_;
};

TEST_F(CharacterFileTest, EverySectionOfAFileLaidOutByHandIsRead) {
    const std::optional<CharacterFile> file = ReadCharacterFile("config\\fixture.cfg");
    ASSERT_TRUE(file.has_value());
    // Stops on a wrong count, because the loop below indexes the sections that were read.
    ASSERT_EQ(file->sections.size(), FixtureSections().size());
    for (size_t index = 0; index < FixtureSections().size(); ++index) {
        EXPECT_EQ(file->sections[index], FixtureSections()[index]) << FixtureSections()[index].name;
    }
}

TEST_F(CharacterFileTest, OffsetsGoToTheirPairsOfTheBlockAndNothingElseChanges) {
    // The second name differs in case from the one used in the next test, so the lookup must
    // ignore case, and its file holds the same offsets in another order.
    for (const char* name : {"config\\fixture.cfg", "CONFIG\\Levels_First.cfg"}) {
        SCOPED_TRACE(name);
        ResetBlock();
        ASSERT_EQ(LoadPictureOffsets(name, &object_), 1);
        // The block's order is not the file's: RUN is fourth in the file but lands at index 4,
        // after MAGIC at index 3.
        for (int32_t index = 0; index < picture_offset::kCount; ++index) {
            EXPECT_EQ(block_.pictureOffsets[index].x, kBlockOffsets[index].x) << index;
            EXPECT_EQ(block_.pictureOffsets[index].y, kBlockOffsets[index].y) << index;
        }
        // Puts the pattern back over the offsets just checked, so the comparison covers the rest
        // of the block.
        std::memset(block_.pictureOffsets, 0x5c, sizeof(block_.pictureOffsets));
        ExpectBlockUntouched();
    }
}

TEST_F(CharacterFileTest, AFileEndsAtAnEmptyNameAndAnyOrderOfSectionsReadsAlike) {
    const std::optional<CharacterFile> ordered = ReadCharacterFile("config\\fixture.cfg");
    const std::optional<CharacterFile> reordered = ReadCharacterFile("config\\levels_first.cfg");
    ASSERT_TRUE(ordered.has_value() && reordered.has_value());
    EXPECT_EQ(reordered->sections.size(), ordered->sections.size());
    EXPECT_EQ(reordered->sections.front(), Level("LVL1", kLevel1));
    EXPECT_EQ(reordered->sections.back(), Offset("STAND", 1, -2));
}

// One row of the level table: the block before a single LoadExpGain, then what it must hold
// afterwards.
struct LevelCase {
    const char* what;
    int32_t level;
    int32_t xp;
    int32_t maxHp;
    // Expected afterwards.
    int32_t newLevel;
    // Stays at -7 when the level has no section. Past level 10 it isn't the section's value: LVL11
    // holds 4500, yet reaching level 11 gives 6000 and level 12 gives 7500.
    int32_t nextLevelXp;
    // Additions stop at INT_MAX: INT_MAX - 100 plus the 200 of LVL11 would overflow, so INT_MAX is
    // expected.
    int32_t newMaxHp;
    int32_t hp;
    int32_t str;
    int32_t magicStr;
    bool sound;
};

// Before each case: max HP as given, HP 1, every stat 10, next-level XP -7.
const LevelCase kLevelCases[] = {
    {"creation takes the level-1 values silently", 0, 0, 5, 0, 100, 30, 30, 6, 4, false},
    {"too little XP sets only the next-level XP", 1, 99, 5, 1, 250, 5, 1, 10, 10, false},
    {"enough XP takes the next level's values", 1, 100, 5, 2, 250, 44, 44, 9, 7, true},
    {"no section for the level changes nothing", 2, 100000, 5, 2, -7, 5, 1, 10, 10, false},
    {"level 9 reads LVL10, not LVL10B", 9, 3400, 5, 10, 4500, 156, 156, 33, 31, true},
    {"level 10 short of 4500 XP", 10, 4499, 5, 10, 4500, 5, 1, 10, 10, false},
    {"level 10 at 4500 XP adds LVL11, bytes unsigned", 10, 4500, 5, 11, 6000, 205, 205, 12, 17,
     true},
    {"level 11 at 6000 XP adds LVL11 again", 11, 6000, 5, 12, 7500, 205, 205, 12, 17, true},
    {"additions stop at the largest value", 10, 4500, INT_MAX - 100, 11, 6000, INT_MAX, INT_MAX, 12,
     17, true},
};

TEST_F(CharacterFileTest, LevelRulesAtTheEdgesOfTheTable) {
    for (const LevelCase& test : kLevelCases) {
        SCOPED_TRACE(test.what);
        ResetBlock();
        block_.level = test.level;
        block_.xp = test.xp;
        block_.maxHp = test.maxHp;
        // HP starts below max HP, so a refill on gaining a level can be told from HP left alone.
        block_.hp = 1;
        block_.str = block_.magicStr = 10;
        block_.nextLevelXp = -7;
        LoadExpGain(&object_, "config\\fixture.cfg");
        EXPECT_EQ(block_.level, test.newLevel);
        EXPECT_EQ(block_.nextLevelXp, test.nextLevelXp);
        EXPECT_EQ(block_.maxHp, test.newMaxHp);
        EXPECT_EQ(block_.hp, test.hp);
        EXPECT_EQ(block_.str, test.str);
        EXPECT_EQ(block_.magicStr, test.magicStr);
        // Compares the whole list, so a level gained must play the sound exactly once and the
        // other cases must play nothing.
        EXPECT_EQ(gSounds, test.sound ? std::vector<std::string>{"sounds\\levelup.wav 0"}
                                      : std::vector<std::string>{});
    }
}

// The table above checks only some of the stats; this covers the rest. The fields start as
// 0x5c5c5c5c, so one that was skipped can't match by chance.
TEST_F(CharacterFileTest, ALevelTakesEveryValueOfItsSection) {
    block_.level = 0;
    block_.xp = 0;
    LoadExpGain(&object_, "config\\fixture.cfg");
    EXPECT_EQ(block_.maxHp, 30);
    EXPECT_EQ(block_.hp, 30);
    EXPECT_EQ(block_.maxMp, 10);
    EXPECT_EQ(block_.mp, 10);
    EXPECT_EQ(block_.str, 6);
    EXPECT_EQ(block_.defense, 4);
    EXPECT_EQ(block_.dex, 8);
    EXPECT_EQ(block_.evade, 6);
    EXPECT_EQ(block_.magicDef, 3);
    EXPECT_EQ(block_.magicStr, 4);
    EXPECT_EQ(block_.nextLevelXp, 100);
}

TEST_F(CharacterFileTest, ShortFilesAndLongNamesAreReadAsMissingWithOneLogLine) {
    struct Refused {
        const char* name;
        const char* reason;
    };
    // Besides the file's name, the log line must give the place of the damage where there is one.
    for (const Refused& file : {Refused{"config\\short.cfg", "byte 311: the file ends inside"},
                                Refused{"config\\long_name.cfg", "byte 28: a section name of 16"},
                                Refused{"config\\absent.cfg", "cannot be opened"}}) {
        SCOPED_TRACE(file.name);
        ResetBlock();
        // At level 0 with ample XP a readable file would change the block, so an unchanged block
        // shows that the file was refused.
        block_.level = 0;
        block_.xp = 100000;
        const os::DebugLogCapture log;
        EXPECT_EQ(LoadPictureOffsets(file.name, &object_), 0);
        LoadExpGain(&object_, file.name);
        EXPECT_EQ(block_.level, 0);
        // Four 0x5c bytes make this value, so the two fields set above match the pattern again.
        block_.level = block_.xp = 0x5c5c5c5c;
        ExpectBlockUntouched();
        EXPECT_TRUE(gSounds.empty());
        ASSERT_EQ(log.Lines().size(), 2u);  // one for each reading
        for (const std::string& line : log.Lines()) {
            EXPECT_NE(line.find(file.name), std::string::npos) << line;
            EXPECT_NE(line.find(file.reason), std::string::npos) << line;
        }
    }
}

TEST_F(CharacterFileTest, ANameOfTheBuffersLengthIsTaken) {
    const std::optional<CharacterFile> file = ReadCharacterFile("config\\longest_name.cfg");
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->sections.size(), 3u);
    // Fifteen characters is the longest name taken; long_name.cfg, with sixteen, is refused.
    EXPECT_EQ(file->sections[2].name, std::string(15, 'B'));
}

TEST_F(CharacterFileTest, EveryCutOfAWholeFileIsRefused) {
    const std::vector<uint8_t> whole = FixtureBytes("fixture.cfg");
    std::string reason;
    // The whole file must parse first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(ParseCharacterFile(whole, reason).has_value());
    // Runs from the empty file to one byte short of the whole, so cuts that fall exactly between
    // two sections are refused too.
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(ParseCharacterFile(std::span(whole.data(), size), reason).has_value()) << size;
        EXPECT_NE(reason.find("byte "), std::string::npos) << reason;
    }
}

TEST_F(CharacterFileTest, NoObjectNoBlockOrNoNameChangesNothing) {
    // The two functions take their arguments in opposite order: the name comes first here, the
    // object first in LoadExpGain.
    EXPECT_EQ(LoadPictureOffsets("config\\fixture.cfg", nullptr), 0);
    LoadExpGain(nullptr, "config\\fixture.cfg");
    EXPECT_EQ(LoadPictureOffsets(nullptr, &object_), 0);
    LoadExpGain(&object_, nullptr);
    // The block itself is still whole; only its stated size is one byte short, and that alone must
    // stop both functions.
    object_.privateSize = sizeof(PlayerData) - 1;
    EXPECT_EQ(LoadPictureOffsets("config\\fixture.cfg", &object_), 0);
    LoadExpGain(&object_, "config\\fixture.cfg");
    ExpectBlockUntouched();
    EXPECT_TRUE(gSounds.empty());
}

}  // namespace
}  // namespace velquin::player
