/*
 * Checks the party services, which keep each party as plain integer variables in the current game
 * table. The variable names start with the party number: one holds the size, one the leader, one
 * the cursor for walking the members, and one more each member's handle, counted from 1. The
 * fixture makes its own table current, so a test can act through the services and then read or
 * damage the variables directly. Tables of cases cover member lookup, removal, walking and
 * impossible sizes. Comparing saved bytes before and after a call shows that it changed nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "program/services/table/program_services.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/saved_bytes.h"

namespace velquin {
namespace {

using Members = std::vector<uint32_t>;

// Distinct nonzero handles, because 0 is the services' answer for no member.
constexpr uint32_t kA = 11;
constexpr uint32_t kB = 22;
constexpr uint32_t kC = 33;
constexpr uint32_t kD = 44;

// A game table made current for the party services, as a play mode does.
class PartyServices : public ::testing::Test {
  protected:
    void SetUp() override { CurrentWorldTables().variables = &game_; }
    // game_ ends with the test, so the current tables must not go on pointing at it.
    void TearDown() override { CurrentWorldTables().variables = nullptr; }

    void AddAll(int32_t party, const Members& members) {
        for (uint32_t member : members) {
            services_.AddPartyMember(party, member);
        }
    }
    // Walks indexes 1 to the stored size, so the result follows the size variable and not the
    // member variables that exist. A missing member shows up as 0.
    Members MembersOf(int32_t party) const {
        Members members;
        for (int32_t index = 1; index <= services_.GetPartySize(party); ++index) {
            members.push_back(services_.GetPartyMember(party, index));
        }
        return members;
    }
    // The integer of a variable, none when it is missing.
    std::optional<int32_t> IntOf(const std::string& name) const {
        // GetValue answers a pointer to the variable's integer field, or null when there is no
        // variable of that name.
        const void* field = game_.GetValue(name.c_str(), kIntVariable);
        if (field == nullptr) {
            return std::nullopt;
        }
        return *static_cast<const int32_t*>(field);
    }

    VariableTable game_;
    const EngineServices& services_ = GetEngineServices();
};

// AddPartyMember answers the new size. The cursor variable is made as 1 and later adds leave it
// there, so three members take five variables: size, cursor and three handles.
TEST_F(PartyServices, AddingKeepsMembersInIntegerVariablesOfTheParty) {
    EXPECT_EQ(services_.AddPartyMember(1, kA), 1);
    EXPECT_EQ(services_.AddPartyMember(1, kB), 2);
    EXPECT_EQ(services_.AddPartyMember(1, kC), 3);

    EXPECT_EQ(IntOf("1_PARTY_SIZE"), 3);
    EXPECT_EQ(IntOf("1_PARTY_COUNT"), 1);
    EXPECT_EQ(IntOf("1_PARTY_MEMBER_1"), static_cast<int32_t>(kA));
    EXPECT_EQ(IntOf("1_PARTY_MEMBER_2"), static_cast<int32_t>(kB));
    EXPECT_EQ(IntOf("1_PARTY_MEMBER_3"), static_cast<int32_t>(kC));
    EXPECT_EQ(game_.Count(), 5u);
    EXPECT_EQ(MembersOf(1), (Members{kA, kB, kC}));
}

// Adding makes no check for duplicates; each add takes the next index.
TEST_F(PartyServices, TheSameObjectMayBeAddedTwice) {
    AddAll(0, {kA, kA});
    EXPECT_EQ(MembersOf(0), (Members{kA, kA}));
}

// The number is written out in front of the name, so parties 1 and 11 don't mix, and a negative
// party keeps its minus sign.
TEST_F(PartyServices, PartiesOfDifferentNumbersAreSeparate) {
    AddAll(1, {kA});
    AddAll(11, {kB, kC});
    AddAll(-1, {kD});
    EXPECT_EQ(MembersOf(1), (Members{kA}));
    EXPECT_EQ(MembersOf(11), (Members{kB, kC}));
    EXPECT_EQ(MembersOf(-1), (Members{kD}));
    EXPECT_TRUE(IntOf("-1_PARTY_MEMBER_1").has_value());
}

// Variables hold signed integers, so a handle with the top bit set is stored as a negative number
// and must come back unchanged when read as unsigned.
TEST_F(PartyServices, HandlesKeepEveryBit) {
    const uint32_t high = 0x80000001u;
    AddAll(2, {high});
    services_.SetPartyLeader(2, high);
    EXPECT_EQ(services_.GetPartyMember(2, 1), high);
    EXPECT_EQ(services_.GetPartyLeader(2), high);
}

// No size variable exists, so the party counts as empty and the new member goes to index 1, where
// 99 already sits. AddInt leaves an existing variable alone, so the service has to overwrite it.
TEST_F(PartyServices, AnAddedMemberReplacesAVariableLeftBeyondTheSize) {
    game_.SetInt("3_PARTY_MEMBER_1", 99);
    EXPECT_EQ(services_.AddPartyMember(3, kA), 1);
    EXPECT_EQ(services_.GetPartyMember(3, 1), kA);
}

// Handle 0 is ignored: it makes no variable when there is none and doesn't clear a leader already
// set.
TEST_F(PartyServices, LeaderIsSetUnlessTheHandleIsZero) {
    EXPECT_EQ(services_.GetPartyLeader(4), 0u);
    services_.SetPartyLeader(4, 0);
    EXPECT_FALSE(IntOf("4_PARTY_LEADER").has_value());

    services_.SetPartyLeader(4, kA);
    services_.SetPartyLeader(4, 0);
    EXPECT_EQ(services_.GetPartyLeader(4), kA);
    services_.SetPartyLeader(4, kB);
    EXPECT_EQ(services_.GetPartyLeader(4), kB);
    EXPECT_EQ(IntOf("4_PARTY_LEADER"), static_cast<int32_t>(kB));
}

// A leader variable that exists with 0 reads as no leader, yet a new leader must still be written
// over it.
TEST_F(PartyServices, LeaderVariableHoldingZeroTakesTheNewLeader) {
    game_.AddInt("5_PARTY_LEADER", 0);
    services_.SetPartyLeader(5, kC);
    EXPECT_EQ(services_.GetPartyLeader(5), kC);
}

// An index into a party of three, and the handle expected there.
struct MemberCase {
    int32_t index;
    uint32_t member;
};

class PartyMemberAt : public PartyServices, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(PartyMemberAt, AnswersTheMemberOrZeroOutsideOneToSize) {
    AddAll(6, {kA, kB, kC});
    EXPECT_EQ(services_.GetPartyMember(6, GetParam().index), GetParam().member);
}

// The valid range is 1 to 3, so 0 and 4 are the nearest misses on each side. The integer limits
// catch index arithmetic that would overflow.
INSTANTIATE_TEST_SUITE_P(Indexes, PartyMemberAt,
                         ::testing::Values(MemberCase{1, kA}, MemberCase{2, kB}, MemberCase{3, kC},
                                           MemberCase{0, 0}, MemberCase{4, 0}, MemberCase{-1, 0},
                                           MemberCase{std::numeric_limits<int32_t>::min(), 0},
                                           MemberCase{std::numeric_limits<int32_t>::max(), 0}));

// The answer is the size after the removal, or 0 when nothing was removed. So 0 is also the answer
// when the last member goes.
struct RemoveCase {
    const char* label;
    Members before;
    uint32_t removed;
    int32_t answer;
    Members after;
};

class PartyRemoval : public PartyServices, public ::testing::WithParamInterface<RemoveCase> {};

// Taking B out of A, B, C moves C to index 2 and deletes the variable of index 3. The leader D is
// not a member here, which shows that the leader doesn't depend on membership.
TEST_P(PartyRemoval, RemovesTheFirstMatchAndMovesTheRestDown) {
    const RemoveCase& c = GetParam();
    AddAll(1, c.before);
    services_.SetPartyLeader(1, kD);
    EXPECT_EQ(services_.RemovePartyMember(1, c.removed), c.answer);
    EXPECT_EQ(MembersOf(1), c.after);
    EXPECT_EQ(services_.GetPartySize(1), static_cast<int32_t>(c.after.size()));
    // Only the members left have variables; leader and cursor stay.
    for (size_t index = 1; index <= c.before.size(); ++index) {
        EXPECT_EQ(IntOf("1_PARTY_MEMBER_" + std::to_string(index)).has_value(),
                  index <= c.after.size())
            << index;
    }
    EXPECT_EQ(services_.GetPartyLeader(1), kD);
    // A party that never had a member has no cursor variable, and a failed removal must not make
    // one.
    EXPECT_EQ(IntOf("1_PARTY_COUNT"), c.before.empty() ? std::nullopt : std::optional(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyRemoval,
    ::testing::Values(RemoveCase{"Middle", {kA, kB, kC}, kB, 2, {kA, kC}},
                      RemoveCase{"First", {kA, kB, kC}, kA, 2, {kB, kC}},
                      RemoveCase{"Last", {kA, kB, kC}, kC, 2, {kA, kB}},
                      RemoveCase{"FirstOfTwinsOnly", {kA, kB, kA}, kA, 2, {kB, kA}},
                      RemoveCase{"OnlyMember", {kA}, kA, 0, {}},
                      RemoveCase{"NoMember", {kA, kB, kC}, kD, 0, {kA, kB, kC}},
                      RemoveCase{"ZeroHandle", {kA, kB}, 0, 0, {kA, kB}},
                      RemoveCase{"EmptyParty", {}, kA, 0, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The starting cursor and the handles that repeated calls must then give.
struct NextCase {
    const char* label;
    Members members;
    int32_t cursor;  // 0: as the adds left it
    Members answers;
};

class PartyNext : public PartyServices, public ::testing::WithParamInterface<NextCase> {};

// NextPartyMember moves the cursor first and then answers the member there. With A, B, C the adds
// leave the cursor at 1, so the calls give B, C, then A after the wrap.
TEST_P(PartyNext, WalksTheMembersInTurn) {
    const NextCase& c = GetParam();
    AddAll(7, c.members);
    if (c.cursor != 0) {
        game_.SetInt("7_PARTY_COUNT", c.cursor);
    }
    Members answers;
    for (size_t call = 0; call < c.answers.size(); ++call) {
        answers.push_back(services_.NextPartyMember(7));
    }
    EXPECT_EQ(answers, c.answers);
}

// Stored cursors may lie outside the party. With three members, 3 and -6 lead to member 1, while 5
// leads to member 2. The largest integer is included because adding one to it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartyNext,
    ::testing::Values(
        NextCase{"StartsAfterTheFirst", {kA, kB, kC}, 0, {kB, kC, kA, kB}},
        NextCase{"OneMemberAlways", {kA}, 0, {kA, kA, kA}},
        NextCase{"EmptyGivesZero", {}, 0, {0, 0}},
        NextCase{"CursorAtTheSizeStartsOver", {kA, kB, kC}, 3, {kA, kB}},
        NextCase{"CursorFarBeyondWraps", {kA, kB, kC}, 5, {kB, kC}},
        NextCase{"NegativeCursorStartsOver", {kA, kB, kC}, -6, {kA, kB}},
        NextCase{"LargestCursor", {kA, kB, kC}, std::numeric_limits<int32_t>::max(), {kA, kB}}),
    [](const auto& info) { return std::string(info.param.label); });

// The first call leaves the cursor at 2. Removing C makes the size 2 as well, so the cursor is now
// on the last member and the next call wraps to A.
TEST_F(PartyServices, NextKeepsItsCursorInTheCountVariable) {
    AddAll(8, {kA, kB, kC});
    services_.NextPartyMember(8);
    EXPECT_EQ(IntOf("8_PARTY_COUNT"), 2);
    services_.RemovePartyMember(8, kC);
    EXPECT_EQ(services_.NextPartyMember(8), kA);
    EXPECT_EQ(IntOf("8_PARTY_COUNT"), 1);
}

// The cursor stays at 2 while the party is emptied and filled again. With C and D the size is 2,
// so the next call wraps to the first member, C.
TEST_F(PartyServices, EmptyingAPartyKeepsItsCursorForTheNextMembers) {
    AddAll(9, {kA, kB});
    services_.NextPartyMember(9);
    services_.RemovePartyMember(9, kA);
    services_.RemovePartyMember(9, kB);
    AddAll(9, {kC, kD});
    EXPECT_EQ(services_.NextPartyMember(9), kC);
}

// Size, cursor and leader all have to survive the save. The party is B, C with the cursor still at
// 1, so the next member is C, and A stays leader although it was removed.
TEST_F(PartyServices, APartyComesBackFromTheSavedTable) {
    AddAll(0, {kA, kB, kC});
    services_.SetPartyLeader(0, kA);
    services_.RemovePartyMember(0, kA);
    VariableTable loaded;
    ASSERT_TRUE(testing::LoadBytes(loaded, testing::SavedBytes(game_)));
    // The services look up the current table on every call, so changing the pointer is enough to
    // move them to the loaded one.
    CurrentWorldTables().variables = &loaded;
    EXPECT_EQ(MembersOf(0), (Members{kB, kC}));
    EXPECT_EQ(services_.GetPartyLeader(0), kA);
    EXPECT_EQ(services_.NextPartyMember(0), kC);
}

// Sizes no party can have, as a damaged saved game or a script may leave them.
class DamagedPartySize : public PartyServices, public ::testing::WithParamInterface<int32_t> {};

// The size is checked before any member is touched, so A is not found even though its variable
// still exists. The saved bytes must not change.
TEST_P(DamagedPartySize, ChangesNothingAndAnswersZero) {
    AddAll(1, {kA, kB});
    game_.SetInt("1_PARTY_SIZE", GetParam());
    const std::string before = testing::SavedBytes(game_);

    EXPECT_EQ(services_.AddPartyMember(1, kC), 0);
    EXPECT_EQ(services_.RemovePartyMember(1, kD), 0);
    EXPECT_EQ(services_.RemovePartyMember(1, kA), 0);
    EXPECT_EQ(services_.NextPartyMember(1), 0u);
    EXPECT_EQ(services_.GetPartyMember(1, 1), 0u);
    EXPECT_EQ(testing::SavedBytes(game_), before);
    // GetPartySize passes the stored number on unchecked, so a caller can see a negative or huge
    // size.
    EXPECT_EQ(services_.GetPartySize(1), GetParam());
}

// Both signs and both integer limits. 1000000 is positive but still refused, so the accepted range
// has an upper end too.
INSTANTIATE_TEST_SUITE_P(Sizes, DamagedPartySize,
                         ::testing::Values(-1, std::numeric_limits<int32_t>::min(), 1000000,
                                           std::numeric_limits<int32_t>::max()));

// A size of 3 with two member variables is still workable. Removing A moves B to index 1 and the
// missing third member to index 2 as 0, and the answer is the new size 2.
TEST_F(PartyServices, SizeAboveTheMembersLeftReadsTheMissingOnesAsZero) {
    AddAll(2, {kA, kB});
    game_.SetInt("2_PARTY_SIZE", 3);
    EXPECT_EQ(MembersOf(2), (Members{kA, kB, 0}));
    EXPECT_EQ(services_.RemovePartyMember(2, kA), 2);
    EXPECT_EQ(MembersOf(2), (Members{kB, 0}));
}

TEST_F(PartyServices, ReservedServiceChangesNothing) {
    AddAll(0, {kA});
    const std::string before = testing::SavedBytes(game_);
    services_.ReservedPartyService(0, 1);
    EXPECT_EQ(testing::SavedBytes(game_), before);
}

// With no variable table current, every call must come back with 0 or do nothing.
TEST_F(PartyServices, WithoutGameTableEveryServiceAnswersZero) {
    CurrentWorldTables().variables = nullptr;
    EXPECT_EQ(services_.AddPartyMember(0, kA), 0);
    services_.SetPartyLeader(0, kA);
    EXPECT_EQ(services_.GetPartyLeader(0), 0u);
    EXPECT_EQ(services_.GetPartySize(0), 0);
    EXPECT_EQ(services_.GetPartyMember(0, 1), 0u);
    EXPECT_EQ(services_.NextPartyMember(0), 0u);
    EXPECT_EQ(services_.RemovePartyMember(0, kA), 0);

    CurrentWorldTables().variables = &game_;
    // The game table is made current again and is still empty, so none of the calls wrote to it by
    // another route.
    EXPECT_EQ(game_.Count(), 0u);
}

}  // namespace
}  // namespace velquin
