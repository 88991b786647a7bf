// The kind "Monster" of the standard plug-in: its block made from the map's
// parameters, its brain chosen by its AI and bound to its own plug-in's
// exports, a use of that plug-in held while it lives, and its statistics and
// loot read from the files of the test's config folder with the plug-in's
// own generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "os/system/debug_log.h"
#include "plugins/include/messages.h"
#include "tests/plugins/standard/monster/making/monster_kind_fixture.h"
#include "tests/plugins/standard/monster/monster_tester_exports.h"

namespace velquin::testing {
namespace {

// The division by ten drops the fraction before the running speed is worked out, so both speeds
// come from the whole number.
TEST_F(MonsterKindTest, WalkingSpeedIsWholeTenthsAndRunningIsFiveThirdsOfIt) {
    OpenStandardMap("monster-speed");
    struct Case {
        int32_t speedx10;
        float walk;
        float run;
    };
    // 15 gives 1 and a run of 1.6666666, not 1.5 and 2.5, while 5 and 9 both give 0. The floats
    // are compared exactly, so the factor's written digits matter.
    for (const Case& c : {Case{15, 1.0F, 1.6666666F}, Case{5, 0, 0}, Case{9, 0, 0},
                          Case{30, 3.0F, 3.0F * 1.6666666F}}) {
        const MonsterData& data = Data(MakeMonster({.speedx10 = c.speedx10}));
        EXPECT_EQ(data.walkSpeed, c.walk) << c.speedx10;
        EXPECT_EQ(data.runSpeed, c.run) << c.speedx10;
    }
}

// The AI number decides both the three handlers and the starting state, so each case checks them
// together.
TEST_F(MonsterKindTest, TheAiChoosesThePlainOrTheSmartBrainAndItsFirstState) {
    OpenStandardMap("monster-brains");
    struct Case {
        int32_t ai;
        int32_t state;
        const char* calc;
        const char* destroy;
        const char* message;
    };
    // The change lies between 2 and 3: up to there the plain brain starts in state 0, from there
    // the smart one starts in state 2.
    for (const Case& c : {Case{0, 0, "CalcMonster", "DestroyMonster", "MessageMonster"},
                          Case{2, 0, "CalcMonster", "DestroyMonster", "MessageMonster"},
                          Case{3, 2, "CalcSMonster", "DestroySMonster", "MessageSMonster"},
                          Case{4, 2, "CalcSMonster", "DestroySMonster", "MessageSMonster"}}) {
        const uint32_t monster = MakeMonster({.ai = c.ai});
        const GameObject& record = Record(monster);
        const MonsterData& data = Data(monster);
        EXPECT_EQ(data.state, c.state) << c.ai;
        EXPECT_EQ(data.ai, c.ai);
        EXPECT_EQ(data.savedAi, c.ai);
        EXPECT_EQ(data.wanderCountdown, 0);
        EXPECT_EQ(data.targetX, 0);
        EXPECT_EQ(data.targetY, 0);
        // Each handler is the standard plug-in's own export, named while it
        // exists; one not there stays empty and unnamed.
        const struct {
            const void* bound;
            uint32_t name;
            const char* expected;
        } handlers[] = {
            {reinterpret_cast<const void*>(record.calc), record.calcName, c.calc},
            {reinterpret_cast<const void*>(record.destroy), record.destroyName, c.destroy},
            {reinterpret_cast<const void*>(record.message), record.messageName, c.message}};
        for (const auto& handler : handlers) {
            // LoadedExport asks the dynamic linker, independently of the engine's lookup. It gives
            // null for an export the library lacks, and then the bound handler must be null too.
            void* own = LoadedExport("standard.dll", handler.expected);
            EXPECT_EQ(handler.bound, own) << c.ai << " " << handler.expected;
            EXPECT_EQ(NameText(handler.name), own != nullptr ? handler.expected : "(none)");
        }
    }
    WorldSteps(3);  // brains not there leave the monsters standing
}

TEST_F(MonsterKindTest, TheBlockTakesTheParametersAndStartsFresh) {
    OpenStandardMap("monster-block");
    // Read before the monster is made. The tick checks below are exact, so they hold only while
    // the clock stands still in between.
    const uint32_t now = os::GetTickCount();
    const uint32_t monster =
        MakeMonster({.type = 9, .x = -1, .y = 70, .layer = 2, .range = 120, .attackDelay = 450});
    const GameObject& record = Record(monster);
    // Fatal, because Data() casts the private block to MonsterData and every later check reads
    // through that cast.
    ASSERT_EQ(record.privateSize, sizeof(MonsterData));
    const MonsterData& data = Data(monster);
    // As an unsigned 32-bit number -1 is 4294967295, which a float rounds to 4294967296; the
    // literal rounds the same way, so the two compare equal.
    EXPECT_EQ(data.x, 4294967295.0F) << "XPos is taken unsigned";
    EXPECT_EQ(data.y, 70.0F);
    EXPECT_EQ(data.layer, 2);
    EXPECT_EQ(data.width, 32);
    EXPECT_EQ(data.height, 32);
    EXPECT_EQ(data.type, 9);
    EXPECT_EQ(data.range, 120);
    EXPECT_EQ(data.attackDelay, 450);
    EXPECT_EQ(data.facing, 1);
    EXPECT_EQ(data.active, 1);
    // The start ticks lie in the past. The subtraction is unsigned, so it wraps consistently on
    // both sides even when the clock reads less than 4000.
    EXPECT_EQ(data.lastAttackTick, now - 4000);
    EXPECT_EQ(data.attackStartTick, now - 4000);
    EXPECT_EQ(data.wanderUntil, now - 4000);
    EXPECT_EQ(data.flashEndTick, now - 1000);
    EXPECT_EQ(NameText(data.attackSound), kAttackSound);
    EXPECT_EQ(NameText(data.hitSound), kHitSound);
    // Each animation from its own file: stand, attack and death name the
    // crier's set, walk and being hit the heroine's walk.
    const struct {
        uint32_t animation;
        const char* file;
    } animations[] = {{data.standAnim, kStand},
                      {data.walkAnim, kWalk},
                      {data.attackAnim, kStand},
                      {data.deathAnim, kStand},
                      {data.hitAnim, kWalk}};
    for (const auto& [animation, file] : animations) {
        const Surface* shown = Picture(services().GetAnimationImage(animation, 0));
        // Without this check a missing animation and a missing file picture would compare equal as
        // two nulls.
        EXPECT_NE(shown, nullptr) << file;
        EXPECT_EQ(shown, FramePicture(file, 0, 0)) << file;
    }
    EXPECT_EQ(NameText(record.className), "Monster");
    EXPECT_EQ(NameText(record.instanceName), "blob-1");
    EXPECT_NE(record.messageQueue, 0u);
    // No stats file for type 9: nothing to hit, nothing to gain.
    EXPECT_EQ(data.hp, 0);
    EXPECT_EQ(data.maxHp, 0);
    EXPECT_EQ(data.canWalk, 0);
    EXPECT_EQ(data.dropItem, 0u);
}

TEST_F(MonsterKindTest, RangesOfZeroGiveTheBasesAndHitPointsStartFull) {
    // Ranges not named here keep their default of 0, so everything but the loot is fixed and can
    // be checked exactly.
    WriteMonsterType(4, "blob",
                     {.evade = 7,
                      .hp = 30,
                      .xp = 12,
                      .accuracy = 60,
                      .attack = 5,
                      .reach = 16,
                      .dropClass = 0,
                      .terrain = "BOTH"});
    OpenStandardMap("monster-bases");
    const MonsterData& data = Data(MakeMonster({.type = 4}));
    EXPECT_EQ(data.evade, 7);
    EXPECT_EQ(data.maxHp, 30);
    EXPECT_EQ(data.hp, 30);
    // The flee mark starts at the same value as the full hit points.
    EXPECT_EQ(data.fleeMark, 30);
    EXPECT_EQ(data.xp, 12);
    EXPECT_EQ(data.accuracy, 60);
    EXPECT_EQ(data.attack, 5);
    EXPECT_EQ(data.reach, 16);
    EXPECT_EQ(data.canSwim, 1);
    EXPECT_EQ(data.canWalk, 1);
    // Class 0 gives 1 plus a draw mod 10. The generator is not seeded here, so only the bounds 1
    // and 10 can be checked.
    EXPECT_GE(data.dropCount, 1);
    EXPECT_LE(data.dropCount, 10);
    EXPECT_EQ(NameText(data.dropItem), "Gold Piece");
}

TEST_F(MonsterKindTest, RangesAddTheDrawsOfThePluginsOwnGenerator) {
    WriteMonsterType(4, "blob",
                     {.hp = 30,
                      .hpRange = 7,
                      .xp = 12,
                      .xpRange = 5,
                      .accuracy = 60,
                      .accuracyRange = 11,
                      .attack = 5,
                      .attackRange = 3,
                      .dropClass = 1});
    OpenStandardMap("monster-ranges");
    // Six draws cover one monster: hit points, experience, accuracy and attack, then the loot roll
    // and, for gold, the count.
    const std::vector<int> draws = DrawsFrom(321, 6);
    // Seeded after the map is open and directly before the monster is made, since a draw by the
    // plug-in in between would shift all those expected below.
    SeedPlugin("standard.dll", 321);
    const MonsterData& data = Data(MakeMonster({.type = 4}));
    EXPECT_EQ(data.maxHp, 30 + draws[0] % 7);
    EXPECT_EQ(data.xp, 12 + draws[1] % 5);
    EXPECT_EQ(data.accuracy, 60 + draws[2] % 11);
    EXPECT_EQ(data.attack, 5 + draws[3] % 3);
    // Class 1 gives 7 to 17 gold pieces for a roll below 90 and otherwise a single herb, in which
    // case the sixth draw is not used.
    EXPECT_EQ(data.dropCount, draws[4] % 100 < 90 ? 7 + draws[5] % 11 : 1);
}

TEST_F(MonsterKindTest, TheLootRollOfThePluginsGeneratorChoosesTheItem) {
    OpenStandardMap("monster-loot");
    struct Case {
        uint8_t dropClass;
        int roll;
        const char* item;
    };
    // 93 and 94 sit on either side of the step from herb to fig seed; 98 and 90 are the first
    // rolls of the peach and of class 1's herb.
    for (const Case& c : {Case{2, 93, "Herb"}, Case{2, 94, "Fig Seed"}, Case{2, 98, "Peach"},
                          Case{1, 90, "Herb"}, Case{3, 10, "(none)"}}) {
        // Rewritten with the map already open: the files are read when a monster is made, so the
        // next one sees the new drop class.
        WriteMonsterType(4, "blob", {.dropClass = c.dropClass});
        // With all ranges 0 nothing is drawn before the loot roll, so the seed need only make its
        // very first draw come out at the wanted roll.
        const unsigned seed =
            SeedWhoseDraws(1, [&](const std::vector<int>& d) { return d[0] % 100 == c.roll; });
        SeedPlugin("standard.dll", seed);
        const MonsterData& data = Data(MakeMonster({.type = 4}));
        // The drop class is turned into an int because a uint8_t would be printed as a character.
        EXPECT_EQ(NameText(data.dropItem), c.item) << int{c.dropClass} << " " << c.roll;
        // The cases leave out gold, so whatever is dropped comes singly.
        EXPECT_EQ(data.dropCount, c.dropClass == 3 ? 0 : 1);
    }
}

TEST_F(MonsterKindTest, DamagedOrMissingFilesLeaveTheStatisticsAtZeroAndSayWhy) {
    OpenStandardMap("monster-damaged");
    const StatsBytes stats{.evade = 3, .hp = 20, .dropClass = 0, .terrain = "LAND"};
    std::vector<uint8_t> shortStats = stats.Bytes();
    // Nine bytes end after the attack range, before the reach, the drop class and the terrain
    // word.
    shortStats.resize(9);
    struct Case {
        std::vector<uint8_t> table;
        std::string statsName;
        std::vector<uint8_t> statsBytes;
        std::string line;
    };
    // Most cases put a good stats file under the name that is refused, so the refusal must come
    // from the table's own rule and not from a file that cannot be found. The two names with
    // folders lead back to the existing blob.cfg, and the 80-letter name has a file of its own. In
    // the first case the empty name ends the table before the good record.
    const Case cases[] = {
        {TypeTableBytes({{4, ""}, {4, "blob"}}), "blob", stats.Bytes(),
         "config\\monsters.cfg: no record of type 4"},
        {TypeTableBytes({{4, "ghost"}}), "blob", stats.Bytes(),
         "config\\ghost.cfg: cannot be opened"},
        {TypeTableBytes({{4, "blob"}}), "blob", shortStats,
         "config\\blob.cfg: not read: the file ends before the terrain word"},
        {TypeTableBytes({{4, "blob"}}), "blob", StatsBytes{.hp = 20, .terrain = "LANDLAND"}.Bytes(),
         "config\\blob.cfg: not read: the terrain word is 8 bytes long, longer than 7"},
        {TypeTableBytes({{4, std::string(80, 'b')}}), std::string(80, 'b'), stats.Bytes(),
         "config\\monsters.cfg: the name of type 4 is 80 bytes long, longer than 79"},
        {TypeTableBytes({{4, ".."}}), "blob", stats.Bytes(),
         "config\\monsters.cfg: the name of type 4 is not a plain file name"},
        {TypeTableBytes({{4, "..\\config\\blob"}}), "blob", stats.Bytes(),
         "config\\monsters.cfg: the name of type 4 is not a plain file name"},
        {TypeTableBytes({{4, "../config/blob"}}), "blob", stats.Bytes(),
         "config\\monsters.cfg: the name of type 4 is not a plain file name"},
    };
    for (const Case& c : cases) {
        WriteConfig("monsters.cfg", c.table);
        WriteConfig(c.statsName + ".cfg", c.statsBytes);
        // Opened after the files are written and anew for each case, so the lines compared below
        // belong to this one monster.
        const os::DebugLogCapture log;
        // The monster is still made when its files are refused; MakeMonster itself checks that the
        // object is not 0.
        const MonsterData& data = Data(MakeMonster({.type = 4}));
        EXPECT_EQ(data.evade, 0) << c.line;
        EXPECT_EQ(data.hp, 0) << c.line;
        EXPECT_EQ(data.canWalk, 0) << c.line;
        EXPECT_EQ(data.dropItem, 0u) << c.line;
        // Compares the whole list, so a second line, such as a complaint about the stats file
        // after the table has failed, would also be an error.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
    // The game directory is the test's mirror here and the table a file the loop wrote, so the
    // shared game folder loses nothing.
    std::filesystem::remove(std::filesystem::path(os::GameDirectory()) / "config/monsters.cfg");
    const os::DebugLogCapture log;
    EXPECT_EQ(Data(MakeMonster({.type = 4})).hp, 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"config\\monsters.cfg: cannot be opened"});
}

// Uses are counted in the play mode's list for each plug-in file, so a monster must be charged to
// the library whose code runs it, whichever brain it has.
TEST_F(MonsterKindTest, AMonsterHoldsAUseOfThePluginThatMadeItUntilItIsDestroyed) {
    OpenStandardMap("monster-holds");
    ASSERT_TRUE(LoadedPlugins().AddPlugin(kMonsterTesterLibrary));
    // Taken as a baseline because the open map may already hold uses of the plug-in. PlayUses
    // compares file names as the list stores them, hence the .so ending.
    const int32_t standardUses = PlayUses("standard.so");
    const uint32_t plain = MakeMonster({});
    EXPECT_EQ(PlayUses("standard.so"), standardUses + 1);
    const uint32_t smart = MakeMonster({.ai = 3});
    EXPECT_EQ(PlayUses("standard.so"), standardUses + 2);
    EXPECT_GE(LoadedPlugins().FindPlugin("standard.so"), 0);
    const uint32_t tester = MakeMonster({}, kCreateTesterMonster);
    // Exactly 1: the AddPlugin call above is not counted in the play mode's list, only the monster
    // is.
    EXPECT_EQ(PlayUses(kMonsterTesterFile), 1);
    // The tester's monster is made by the tester's own copy of the library, so the standard
    // plug-in's count stays where the two earlier monsters left it.
    EXPECT_EQ(PlayUses("standard.so"), standardUses + 2);
    // A monster whose plug-in built its block itself took no use, and its
    // destroy gives none back.
    const uint32_t standIn =
        Create(kCreateTestMonster, {IntParam(40), IntParam(40), IntParam(1), IntParam(1)});
    ASSERT_NE(standIn, 0u);
    services().DestroyObject(standIn);
    EXPECT_EQ(PlayUses(kMonsterTesterFile), 1);
    for (const uint32_t monster : {plain, smart, tester}) {
        services().DestroyObject(monster);
    }
    // Back to the baseline, so each monster gave back exactly the one use it took, with the plain
    // and the smart brain alike.
    EXPECT_EQ(PlayUses("standard.so"), standardUses);
    // Checked before the plug-in is released below. PlayUses also answers 0 for a plug-in no
    // longer in the list, so either outcome passes.
    EXPECT_EQ(PlayUses(kMonsterTesterFile), 0);
    LoadedPlugins().ReleasePlugin(kMonsterTesterLibrary);
}

// Two loaded plug-ins export functions of the same names, so a lookup by name alone could bind a
// monster to the other plug-in's code.
TEST_F(MonsterKindTest, EachPluginBindsItsMonstersToItsOwnCopyOfTheLibrary) {
    OpenStandardMap("monster-own-copy");
    ASSERT_TRUE(LoadedPlugins().AddPlugin(kMonsterTesterLibrary));
    // Fetched from the tester library itself, so the lookups made through it run inside that
    // plug-in.
    auto ownExport = reinterpret_cast<TesterOwnExportFunction>(
        LoadedExport(kMonsterTesterLibrary, kTesterOwnExport));
    ASSERT_NE(ownExport, nullptr);
    void* testers = LoadedExport(kMonsterTesterLibrary, "CreateMonster");
    void* standards = LoadedExport("standard.dll", "CreateMonster");
    ASSERT_NE(testers, nullptr);
    // The comparisons below prove something only if the two libraries really hold separate copies
    // at different addresses.
    ASSERT_NE(testers, standards);
    EXPECT_EQ(services().FindPluginFunction("CreateMonster"), standards)
        << "by name alone the standard plug-in's copy is found first";
    EXPECT_EQ(ownExport("CreateMonster"), testers);
    EXPECT_EQ(ownExport("GetMonsterStats"), LoadedExport(kMonsterTesterLibrary, "GetMonsterStats"));
    EXPECT_EQ(ownExport("CreateDoor"), nullptr) << "only the standard plug-in has doors";

    // The default AI of 1 selects the plain brain, hence the handler names without the S.
    const GameObject& record = Record(MakeMonster({}, kCreateTesterMonster));
    EXPECT_EQ(reinterpret_cast<void*>(record.calc),
              LoadedExport(kMonsterTesterLibrary, "CalcMonster"));
    EXPECT_EQ(reinterpret_cast<void*>(record.message),
              LoadedExport(kMonsterTesterLibrary, "MessageMonster"));
    EXPECT_EQ(reinterpret_cast<void*>(record.destroy),
              LoadedExport(kMonsterTesterLibrary, "DestroyMonster"));
    LoadedPlugins().ReleasePlugin(kMonsterTesterLibrary);
}

// From AI 3 on the standard plug-in's monster takes the smart brain of its
// own copy of the library, and it runs: its step draws it and leaves the
// ready state it was made in.
TEST_F(MonsterKindTest, ASmartMonsterRunsOnThePluginsOwnSmartBrain) {
    OpenStandardMap("monster-smart");
    const uint32_t smart = MakeMonster({.ai = 3});
    const GameObject& record = Record(smart);
    // LoadedExport answers null for a missing export, and two nulls would pass the comparisons
    // below. These checks rule that out, where the brain test above allows empty handlers.
    ASSERT_NE(record.calc, nullptr);
    ASSERT_NE(record.message, nullptr);
    ASSERT_NE(record.destroy, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(record.calc), LoadedExport("standard.dll", "CalcSMonster"));
    EXPECT_EQ(reinterpret_cast<void*>(record.message),
              LoadedExport("standard.dll", "MessageSMonster"));
    EXPECT_EQ(reinterpret_cast<void*>(record.destroy),
              LoadedExport("standard.dll", "DestroySMonster"));
    EXPECT_EQ(Data(smart).state, monster_state::kReady);
    // A single step is enough to leave the ready state and to set a frame, which shows that the
    // bound step function really ran.
    WorldStep();
    EXPECT_NE(Data(smart).state, monster_state::kReady);
    EXPECT_NE(Data(smart).frame, 0u);
    // A message the smart brain does not answer.
    EXPECT_EQ(services().SendObjectMessage(smart, msg::kGetState, 0, 0), msg::kNotHandled);
}

}  // namespace
}  // namespace velquin::testing
