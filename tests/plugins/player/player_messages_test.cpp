// What the messages of the shared vocabulary do to the heroine: her answers,
// her stats and levels, the setters and script control, what other objects
// ask of her, damage and the change of map.
#include <cstdint>
#include <string>

#include "program/core/program_state.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

namespace s = player_state;

using PlayerMessagesTest = PlayerSceneTest;

// A message sent without a value, and the number she must give back; -1 is the answer to a name
// she does not know, such as NO_SUCH below.
struct Answer {
    const char* message;
    int32_t answer;
};

// The block is filled with values that differ from one another where they could be confused, so an
// answer taken from the wrong field shows up as a wrong number.
TEST_F(PlayerMessagesTest, QueriesAnswerFromTheBlock) {
    OpenOn("queries", EmptyMap(20, 15, 3), 100, 50, 1);
    PlayerData& data = Data();
    // The fractions show that position answers are cut to whole pixels after the picture offset is
    // added: 100.5 + 7 gives 107, and 50.25 - 3 gives 47.
    data.x = 100.5f;
    data.y = 50.25f;
    data.pictureOffsetX = 7;
    data.pictureOffsetY = -3;
    data.width = 30;
    data.height = 60;
    data.facing = 3;
    data.lastImage = 1234;
    // The bonuses tell which answers include them. GETEVADE and GET_STR stay at the bare 6 despite
    // bonuses of 5 and 3, while GET_ALT_STR answers 6 + 4 = 10 and leaves strBonus out.
    data.evadeBonus = 5;
    data.strBonus = 3;
    data.altStrBonus = 4;
    // HITWARP, the two PLAYER_ messages, SAVE and LOAD give the same -1 as an unknown name, so a
    // sender cannot tell from the answer whether they were handled. SCRIPT_QUERY answers 0 here
    // because no script is moving her.
    const Answer answers[] = {
        {"GETPOSX", 107}, {"GETPOSY", 47},     {"GETWIDTH", 30},      {"GETHEIGHT", 60},
        {"GETLAYER", 1},  {"GETDIR", 3},       {"GETFRAME", 1234},    {"GETEVADE", 6},
        {"GET_STR", 6},   {"GET_ALT_STR", 10}, {"GETGAMEHEIGHT", 1},  {"SCRIPT_QUERY", 0},
        {"NO_SUCH", -1},  {"HITWARP", -1},     {"PLAYER_POISON", -1}, {"PLAYER_FROZEN", -1},
        {"SAVE", -1},     {"LOAD", -1},
    };
    for (const Answer& want : answers) {
        EXPECT_EQ(Send(want.message), want.answer) << want.message;
    }
}

// One message sent to the heroine as `prepare` leaves her: its answer, and
// what holds of her block afterwards.
struct MessageCase {
    const char* message;
    // Narrowed to 32 bits when sent, so a row must stay within the range of int32_t.
    int64_t value;
    // Runs on a freshly restored block just before the message is sent, so a row sets just the
    // fields in which it differs from the opening state.
    void (*prepare)(PlayerData&);
    int64_t answer;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever a check
    // compares with must be written into it as a constant.
    bool (*holds)(const PlayerData&);
};

// For rows that start from the unchanged block: health 30 of 30, magic 10 of 10, strength 6 and no
// bonuses.
void Nothing(PlayerData&) {}

// Health is capped at its maximum but has no floor here (30 - 50 answers -20), while magic is held
// between 0 and its maximum. Bonus messages change the bonus field and answer base plus bonus:
// INC_STR 2 on a bonus of 3 makes it 5 and answers 6 + 5 = 11. The rows with 2147483647 guard
// against overflow: 30 or 5 plus that value does not fit in 32 bits, so the sum must end at the
// maximum health or at the largest gold value and not wrap to a negative number.
const MessageCase kMessageCases[] = {
    {"SETPOSX", 40, Nothing, -1, [](const PlayerData& d) { return d.x == 40.0f; }},
    {"SETPOSY", 41, Nothing, -1, [](const PlayerData& d) { return d.y == 41.0f; }},
    {"SETLAYER", 5, Nothing, 5, [](const PlayerData& d) { return d.layer == 5; }},
    {"SCRIPT_SETDIR", 2, Nothing, -1, [](const PlayerData& d) { return d.facing == 2; }},
    // Stats: the answer is the new value.
    {"INC_HP", 5, [](PlayerData& d) { d.hp = 20; }, 25,
     [](const PlayerData& d) { return d.hp == 25; }},
    {"INC_HP", 50, Nothing, 30, [](const PlayerData& d) { return d.hp == 30; }},
    {"INC_HP", -50, Nothing, -20, [](const PlayerData& d) { return d.hp == -20; }},
    {"INC_MP", -50, Nothing, 0, [](const PlayerData& d) { return d.mp == 0; }},
    {"INC_MP", 50, [](PlayerData& d) { d.mp = 2; }, 10,
     [](const PlayerData& d) { return d.mp == 10; }},
    {"INC_MAX_HP", 7, Nothing, 37, [](const PlayerData& d) { return d.maxHp == 37; }},
    {"INC_MAX_MP", -3, Nothing, 7, [](const PlayerData& d) { return d.maxMp == 7; }},
    {"INC_GOLD", 15, [](PlayerData& d) { d.gold = 5; }, 20,
     [](const PlayerData& d) { return d.gold == 20; }},
    {"INC_STR", 2, [](PlayerData& d) { d.strBonus = 3; }, 11,
     [](const PlayerData& d) { return d.strBonus == 5 && d.str == 6; }},
    {"INC_ALT_STR", 2, [](PlayerData& d) { d.altStrBonus = 4; }, 12,
     [](const PlayerData& d) { return d.altStrBonus == 6 && d.strBonus == 0; }},
    {"INC_DEFENSE", 1, Nothing, 5, [](const PlayerData& d) { return d.defenseBonus == 1; }},
    {"INC_DEX", -2, Nothing, 6, [](const PlayerData& d) { return d.dexBonus == -2; }},
    {"INC_EVADE", 1, [](PlayerData& d) { d.evadeBonus = 5; }, 12,
     [](const PlayerData& d) { return d.evadeBonus == 6; }},
    {"INC_MAGIC_STR", 3, Nothing, 7, [](const PlayerData& d) { return d.magicStrBonus == 3; }},
    {"INC_MAGIC_DEF", 3, Nothing, 6, [](const PlayerData& d) { return d.magicDefBonus == 3; }},
    {"INC_HP", 2147483647, Nothing, 30, [](const PlayerData& d) { return d.hp == 30; }},
    {"INC_GOLD", 2147483647, [](PlayerData& d) { d.gold = 5; }, 2147483647,
     [](const PlayerData& d) { return d.gold == 2147483647; }},
    {"INC_XP", 10, Nothing, -1, [](const PlayerData& d) { return d.xp == 10 && d.level == 1; }},
    {"SLEEP", 0, [](PlayerData& d) { d.hp = 1, d.mp = 0; }, 0,
     [](const PlayerData& d) { return d.hp == 30 && d.mp == 10; }},
    // Control by scripts and by the ground that pushes.
    {"PARALYZE", 1, Nothing, -1, [](const PlayerData& d) { return d.controllable == 0; }},
    {"PARALYZE", 0, [](PlayerData& d) { d.controllable = 0; }, -1,
     [](const PlayerData& d) { return d.controllable == 1; }},
    {"SCRIPT_FREEZE", 0, [](PlayerData& d) { d.x = 60.75f, d.y = 70.5f; }, -1,
     [](const PlayerData& d) {
         // Freezing makes the spot where she stands her script target, cut to whole pixels: 60.75
         // becomes 60 and 70.5 becomes 70.
         return d.controllable == 0 && d.scripted == 1 && d.scriptTargetX == 60 &&
                d.scriptTargetY == 70;
     }},
    {"SCRIPT_TARGET_X", 300, Nothing, -1,
     [](const PlayerData& d) {
         // Naming a target is enough to take control from the player; no SCRIPT_FREEZE has to come
         // first.
         return d.controllable == 0 && d.scripted == 1 && d.scriptTargetX == 300;
     }},
    {"SCRIPT_TARGET_Y", 310, Nothing, -1,
     [](const PlayerData& d) {
         return d.controllable == 0 && d.scripted == 1 && d.scriptTargetY == 310;
     }},
    {"SCRIPT_RELEASE", 0, [](PlayerData& d) { d.controllable = 0, d.scripted = 1; }, -1,
     [](const PlayerData& d) { return d.controllable == 1 && d.scripted == 0; }},
    {"SCRIPT_QUERY", 0,
     [](PlayerData& d) { d.scripted = 1, d.scriptTargetX = 100, d.scriptTargetY = 50; }, 1,
     [](const PlayerData&) { return true; }},
    {"SCRIPT_QUERY", 0,
     [](PlayerData& d) {
         // Half a pixel short of the target does not count as arrival. The row above, standing
         // exactly on 100, 50, answers 1; comparing positions cut to whole pixels would wrongly
         // give 1 here as well.
         d.scripted = 1, d.scriptTargetX = 100, d.scriptTargetY = 50, d.y = 50.5f;
     },
     0, [](const PlayerData&) { return true; }},
    {"PUSHX", 4, Nothing, -1, [](const PlayerData& d) { return d.dx == 4.0f; }},
    {"PUSHY", -3, Nothing, -1, [](const PlayerData& d) { return d.dy == -3.0f; }},
    {"PUSHX", 4, [](PlayerData& d) { d.controllable = 0; }, -1,
     [](const PlayerData& d) { return d.dx == 0.0f; }},
    {"PUSHY", 4, [](PlayerData& d) { d.state = s::kPowerMove; }, -1,
     [](const PlayerData& d) { return d.dy == 0.0f; }},
};

// Runs the table above, one message per row. The rows do not build on one another, so they can be
// reordered or extended freely.
TEST_F(PlayerMessagesTest, SettersAndStatsChangeTheBlockAndAnswerTheNewValue) {
    OpenOn("setters", EmptyMap(20, 15, 3), 100, 50, 1);
    const PlayerData baseline = Data();
    for (const MessageCase& c : kMessageCases) {
        // Restores the whole block, since a row may leave her without control, under a script or
        // in another state, and the push rows depend on exactly those fields.
        Data() = baseline;
        c.prepare(Data());
        EXPECT_EQ(Send(c.message, static_cast<int32_t>(c.value)), c.answer)
            << c.message << " " << c.value;
        // Checked apart from the answer, because many setters answer -1 whether or not they
        // changed anything.
        EXPECT_TRUE(c.holds(Data())) << c.message << " " << c.value;
    }
}

// The third argument of Send is the sender, which she stores as the one to attack or the object to
// carry. The numbers 77, 78, 12 and 13 are mere marks for telling senders apart.
TEST_F(PlayerMessagesTest, OthersAskHerToAttackPushAndCarry) {
    OpenOn("asked", EmptyMap(20, 15, 3), 100, 50, 1);
    const PlayerData baseline = Data();
    EXPECT_EQ(Send("ATTACKME", 0, 77), -1);
    EXPECT_EQ(Data().state, s::kAttack);
    EXPECT_EQ(Data().attacker, 77u);
    // Already attacking: the one she attacks stays.
    Send("ATTACKME", 0, 78);
    EXPECT_EQ(Data().attacker, 77u);

    Data() = baseline;
    Send("PUSHME", 1, 9);
    EXPECT_EQ(Data().state, s::kPushing);
    // The state before the push is kept because the end of the push, PUSHME with 0, returns her to
    // it.
    EXPECT_EQ(Data().previousState, s::kStand);
    Send("PUSHME", 0, 9);
    EXPECT_EQ(Data().state, s::kStand);

    Data() = baseline;
    EXPECT_EQ(Send("PICK_ME_UP", 0, 12), -1);
    EXPECT_EQ(Data().state, s::kPickUp);
    EXPECT_EQ(Data().carrying, 1);
    EXPECT_EQ(Data().carriedObject, 12u);
    // Her hands are full: a second object is not taken up.
    Data().state = s::kHolding;
    Send("PICK_ME_UP", 0, 13);
    EXPECT_EQ(Data().state, s::kHolding);
    EXPECT_EQ(Data().carriedObject, 12u);
}

// INC_HP changes the number alone and leaves her standing at -20; the world step notices the low
// health and starts the dying. DAMAGE differs: it stops health at 0 and changes the state at once.
TEST_F(PlayerMessagesTest, HealthDrivenBelowOneBringsDyingInTheNextStep) {
    OpenOn("dying", EmptyMap(20, 15, 3), 100, 50, 1);
    EXPECT_EQ(Send("INC_HP", -50), -20);
    EXPECT_EQ(Data().state, s::kStand);
    WorldStep();
    EXPECT_EQ(Data().state, s::kDying);
}

// The level rises by the table of the character's own level-up file.
TEST_F(PlayerMessagesTest, ExperienceRaisesTheLevelByTheCharactersFile) {
    const struct {
        int32_t character;
        int32_t level;
        int32_t maxHp;
    } cases[] = {
        {0, 2, 52},  // config\thael.cfg
        {1, 2, 34},  // config\koplio.cfg
        {2, 2, 44},  // config\quessa.cfg
        {3, 2, 44},  // also config\quessa.cfg
        {9, 1, 30},  // no file: the level stays
    };
    OpenOn("levels", EmptyMap(20, 15, 3), 100, 50, 1);
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        Data() = baseline;
        // Set after the block is restored, as the restored copy carries the original character
        // number.
        Data().character = c.character;
        Send("INC_XP", 100);
        EXPECT_EQ(Data().xp, 100) << c.character;
        EXPECT_EQ(Data().level, c.level) << c.character;
        EXPECT_EQ(Data().maxHp, c.maxHp) << c.character;
    }
}

// 300 points pass the first threshold and also the next one, 250, yet one message raises a single
// level. The level check runs even on a gain of 0, so the second message brings level 3.
TEST_F(PlayerMessagesTest, OneGainRaisesOneLevelAndTheNextTakesUpTheRest) {
    OpenOn("two-levels", EmptyMap(20, 15, 3), 100, 50, 1);
    Send("INC_XP", 300);
    EXPECT_EQ(Data().level, 2);
    EXPECT_EQ(Data().nextLevelXp, 250);
    Send("INC_XP", 0);
    EXPECT_EQ(Data().level, 3);
    EXPECT_EQ(Data().maxHp, 58);
}

// Every gain charges the power move on her button by 5, 10 or 15.
TEST_F(PlayerMessagesTest, ExperienceChargesThePowerMove) {
    OpenOn("charge", EmptyMap(20, 15, 3), 100, 50, 1);
    MapFile withProbe = EmptyMap(20, 15, 3);
    withProbe.plugins = {kPlayTesterLibrary};
    // A probe object stands in for the item on the button because it logs the messages it
    // receives, which makes the charge visible.
    withProbe.layers[0].objects = {ProbeEntry({IntProperty("Count", 0)})};
    const uint32_t probeMap = services().LoadMap(WriteMap("charge-probe", withProbe).c_str());
    ASSERT_NE(probeMap, 0u);
    uint32_t* probes = services().FindObjects("PROBECLASS", nullptr);
    ASSERT_NE(probes, nullptr);
    const uint32_t item = probes[0];
    // The array from FindObjects belongs to the caller, so the handle is copied out before the
    // array is freed.
    services().FreeEngineMemory(probes);
    // Empties the log, so that what the probe wrote while its map was loading is not counted
    // below.
    TakeLog();
    Data().powerMoveItem = item;
    Send("INC_XP", 1);
    const std::vector<std::string> log = TakeLog();
    const std::string prefix = "message " + std::to_string(item) + " DAMAGE ";
    // Exactly one line: a gain must charge the item once. The assertions also protect the indexing
    // and the number parsing that follow.
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].rfind(prefix, 0), 0u) << log[0];
    const int charge = std::stoi(log[0].substr(prefix.size()));
    // Any of the three amounts is accepted, as the test does not fix which one a gain gives.
    EXPECT_TRUE(charge == 5 || charge == 10 || charge == 15) << charge;
    services().ReleaseMap(probeMap);
}

TEST_F(PlayerMessagesTest, SleepEndsEveryActiveSpecialStateAndTakesItsBoostOff) {
    OpenOn("sleep", EmptyMap(20, 15, 3), 100, 50, 1);
    PlayerData& data = Data();
    data.specialStates[special_state::kPoison].active = 1;
    data.specialStates[special_state::kFrozen].active = 1;
    // The second value marks the slot active and the fifth is the size of the boost. The strength
    // boost counts in both bonuses, so ending it takes 4 from each: 4 becomes 0 and 6 becomes 2.
    data.specialStates[special_state::kStrBoost] = {0, 1, 1, {}, 4, 0};
    data.strBonus = 4;
    data.altStrBonus = 6;
    // Ending this boost lowers the maximum from 50 to 30, and health is then filled to the lowered
    // maximum, not to 50.
    data.specialStates[special_state::kMaxHpBoost] = {0, 1, 1, {}, 20, 0};
    data.maxHp = 50;
    data.hp = 15;
    // An inactive slot keeps what it holds.
    data.specialStates[special_state::kDexBoost] = {0, 0, 1, {}, 3, 0};
    // Smaller than the slot's 3 on purpose: if the inactive boost were taken off too, the bonus
    // would fall to -2.
    data.dexBonus = 1;
    EXPECT_EQ(Send("SLEEP"), 0);
    for (const SpecialStateSlot& slot : data.specialStates) {
        EXPECT_EQ(slot.active, 0);
    }
    // An ended state gets the present tick as its end, not a time still to come.
    EXPECT_EQ(data.specialStates[special_state::kPoison].endTick, os::GetTickCount());
    EXPECT_EQ(data.strBonus, 0);
    EXPECT_EQ(data.altStrBonus, 2);
    EXPECT_EQ(data.maxHp, 30);
    EXPECT_EQ(data.hp, 30);
    EXPECT_EQ(data.dexBonus, 1);
    EXPECT_EQ(data.mp, data.maxMp);
}

TEST_F(PlayerMessagesTest, DamageHurtsRecordsTheAttackerAndStrikesHerDown) {
    MapFile map = EmptyMap(20, 15, 3);
    // Set on layer 1, where she stands, before the map is written; the top layer is checked for
    // this same rate after the blow.
    map.layers[1].parallaxX = 0.5f;
    const uint32_t handle = OpenOn("damage", map, 100, 50, 1);
    PlayerData& data = Data();
    data.facing = 3;
    const auto self = static_cast<int32_t>(Heroine());
    // Struck by herself, she learns the striker's facing from her own answer.
    EXPECT_EQ(Send("DAMAGE", 12, self), -1);
    EXPECT_EQ(data.hp, 18);
    EXPECT_EQ(data.state, s::kBeingHit);
    EXPECT_EQ(data.attacker, Heroine());
    EXPECT_EQ(data.attackerFacing, 3);
    EXPECT_EQ(data.invulnerable, 1);
    // The damage number rises on the top layer, which moves with hers.
    const Map* shown = Maps(play_).MapOf(handle);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Layer(shown->LayerCount() - 1).parallaxX, 0.5f);

    // The first blow left her being hit and invulnerable, and either one would make her refuse the
    // next.
    data.state = s::kStand;
    data.invulnerable = 0;
    Send("DAMAGE", 40, 0);
    // 18 - 40 would be -22, but damage stops at 0.
    EXPECT_EQ(data.hp, 0);
    EXPECT_EQ(data.state, s::kDying);
}

// Three things can refuse a blow: a state from being hit onwards, a power move, or the
// invulnerable mark even while she stands. Carrying something or landing gives no protection.
TEST_F(PlayerMessagesTest, DamageIsTakenOnlyBeforeBeingHitUnprotectedAndOutsideAPowerMove) {
    const struct {
        int32_t state;
        uint8_t invulnerable;
        int32_t hp;
    } cases[] = {
        {s::kStand, 0, 20},    {s::kHoldingRun, 0, 20}, {s::kLanding, 0, 20},
        {s::kBeingHit, 0, 30}, {s::kRecovering, 0, 30}, {s::kDying, 0, 30},
        {s::kDead, 0, 30},     {s::kPowerMove, 0, 30},  {s::kStand, 1, 30},
    };
    OpenOn("refused", EmptyMap(20, 15, 3), 100, 50, 1);
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        Data() = baseline;
        Data().state = c.state;
        Data().invulnerable = c.invulnerable;
        // A mark that a refused blow must leave alone; an accepted one replaces it with the
        // sender, 7.
        Data().attacker = 5;
        Send("DAMAGE", 10, 7);
        EXPECT_EQ(Data().hp, c.hp) << c.state;
        // The expected health alone tells whether the blow counts: 30 - 10 = 20 when taken, 30
        // when refused.
        const bool taken = c.hp != 30;
        EXPECT_EQ(Data().state, taken ? s::kBeingHit : c.state) << c.state;
        EXPECT_EQ(Data().attacker, taken ? 7u : 5u) << c.state;
    }
}

TEST_F(PlayerMessagesTest, SwitchingPlayersExchangesDevicesWithAnotherPlayerOnly) {
    MapFile map = EmptyMap(20, 15, 3);
    OpenOn("switch", map, 100, 50, 1);
    const CreateParam member[] = {IntParam(1)};
    const uint32_t other = services().CreateObject("CreatePlayer", member, 0);
    ASSERT_NE(other, 0u);
    auto* otherData = static_cast<PlayerData*>(services().GetGameObject(other)->privateData);
    // Values unlike her own mode 2 and device 0, so that the exchange can be seen on both sides.
    otherData->controlMode = 0;
    otherData->inputDevice = 1;
    Send("SWITCHPLAYERS", 0, static_cast<int32_t>(other));
    EXPECT_EQ(Data().controlMode, 0);
    EXPECT_EQ(Data().inputDevice, 1);
    EXPECT_EQ(Data().switchMark, 1);
    EXPECT_EQ(otherData->controlMode, 2);
    EXPECT_EQ(otherData->inputDevice, 0);
    EXPECT_EQ(otherData->switchMark, 1);

    // Objects that are not whole players: one of another class with a block
    // large enough, and one of the players' class with a small block.
    MapFile withProbes = EmptyMap(20, 15, 3);
    withProbes.plugins = {kPlayTesterLibrary};
    const uint32_t probeMap = services().LoadMap(WriteMap("switch-probes", withProbes).c_str());
    for (const auto& [className, size] :
         {std::pair{"Monster", 4096}, std::pair{"PLAYERCLASS", 16}}) {
        // Each probe meets one condition and fails the other, so both the class name and the block
        // size have to be checked. Treating the 16-byte block as a player's would read and write
        // past its end.
        const CreateParam params[] = {TextParam(className), IntParam(size), IntParam(0)};
        const uint32_t probe = services().CreateObject("CreateStatusProbe", params, probeMap);
        ASSERT_NE(probe, 0u);
        // Taken after the real exchange, so it holds mode 0 and device 1; a refused switch must
        // keep those.
        const PlayerData before = Data();
        Send("SWITCHPLAYERS", 0, static_cast<int32_t>(probe));
        EXPECT_EQ(Data().controlMode, before.controlMode) << className;
        EXPECT_EQ(Data().inputDevice, before.inputDevice) << className;
    }
    services().ReleaseMap(probeMap);
}

TEST_F(PlayerMessagesTest, TheFootBoxJoinsHerMapsGridOnAsking) {
    const uint32_t map = OpenOn("box", EmptyMap(20, 15, 3), 100, 50, 1);
    // Opening the map has already put her box in the grid, so it is taken out first; otherwise the
    // message could do nothing and the test would still pass.
    services().RemoveCollisionRects(Heroine(), nullptr, 1, map);
    ASSERT_EQ(services().GetCollisionRect(Heroine(), map), nullptr);
    EXPECT_EQ(Send("COLLISIONRECT"), -1);
    EXPECT_NE(services().GetCollisionRect(Heroine(), map), nullptr);
}

TEST_F(PlayerMessagesTest, ChangingMapsLoadsTheNamedMapAndLetsTheOldOneGo) {
    const uint32_t oldMap = OpenOn("from", EmptyMap(20, 15, 3), 200, 150, 1);
    const std::string next = WriteMap("to", EmptyMap(60, 40, 3));
    PlayerData& data = Data();
    // Cleared so that the 200 and 150 expected later can come only from the change of map.
    data.safeX = data.safeY = 0;
    ASSERT_EQ(Maps(play_).UseCountOf(oldMap), 1);
    const Rect* oldBox = services().GetCollisionRect(Heroine(), oldMap);
    ASSERT_NE(oldBox, nullptr);
    // Copied by value, because the pointer leads to the old grid's own record, which is gone once
    // the box leaves that grid.
    const Rect box = *oldBox;

    // A value that names nothing leaves her where she is.
    EXPECT_EQ(Send("CHANGEMAP", 999999, 0), -1);
    EXPECT_EQ(data.map, oldMap);
    EXPECT_EQ(Maps(play_).UseCountOf(oldMap), 1);

    // A message carries only a number, so the path travels as the handle of a registered name. The
    // name must live until Send returns, and the caller releases it.
    const uint32_t name = services().AddName(next.c_str());
    const int32_t answer = Send("CHANGEMAP", static_cast<int32_t>(name), 0);
    services().ReleaseName(name);

    // On success the answer is the handle of the new map, not a plain yes or no.
    const auto newMap = static_cast<uint32_t>(answer);
    ASSERT_NE(newMap, oldMap);
    EXPECT_EQ(data.map, newMap);
    // 60 tiles of 16 pixels make 960; the old map is 20 tiles wide, so the width shows that the
    // named map was loaded.
    EXPECT_EQ(services().GetMapWidth(newMap), 60 * 16);
    // Her use was the only one, so the old map is now free to go; by the end of the next world
    // step it is gone.
    EXPECT_EQ(Maps(play_).UseCountOf(oldMap), 0);
    // The camera looks at her from the new map, half a screen on.
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    uint32_t cameraMap = 0;
    services().GetCameraTarget(&cameraX, &cameraY, &cameraMap);
    EXPECT_EQ(cameraX, 200 + 160);
    EXPECT_EQ(cameraY, 150 + 120);
    EXPECT_EQ(cameraMap, newMap);
    // The foot box left the old grid for the new one.
    EXPECT_EQ(services().GetCollisionRect(Heroine(), oldMap), nullptr);
    const Rect* newBox = services().GetCollisionRect(Heroine(), newMap);
    ASSERT_NE(newBox, nullptr);
    // She keeps her coordinates across the change, so the box must be the same in the new grid.
    EXPECT_EQ(newBox->left, box.left);
    EXPECT_EQ(newBox->top, box.top);
    EXPECT_EQ(newBox->right, box.right);
    EXPECT_EQ(newBox->bottom, box.bottom);
    // A pit on the new map puts her back here, not at a spot of the old one.
    EXPECT_EQ(data.safeX, 200);
    EXPECT_EQ(data.safeY, 150);
    EXPECT_EQ(data.safeLayer, 1);

    WorldStep();
    EXPECT_EQ(Program().shownMap, newMap);
    EXPECT_EQ(Maps(play_).MapOf(oldMap), nullptr);
    // The old map's removal must not take her with it, although she was opened on it.
    EXPECT_NE(HeroineObject(), nullptr);
}

}  // namespace
}  // namespace velquin::testing
