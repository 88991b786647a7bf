// Names: the NameString operations, the name table's saved form against a
// golden file, and the name services on the current table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "program/core/program_state.h"
#include "program/services/table/program_services.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::LoadTableBytes;
using testing::SavedTableBytes;

// A null Assign takes the text away but leaves the buffer size alone: after "abc" the capacity
// stays 3 while Text() is null and the length is 0. Capacity counts characters without the closing
// zero.
TEST(NameString, AssignCopiesAndNullKeepsTheCapacity) {
    NameString name;
    name.Assign("abc");
    EXPECT_STREQ(name.Text(), "abc");
    EXPECT_EQ(name.GetCapacity(), 3u);
    name.Assign(nullptr);
    EXPECT_EQ(name.Text(), nullptr);
    EXPECT_EQ(name.GetCapacity(), 3u);
    EXPECT_EQ(name.GetLength(), 0u);
}

// One Reserve call on a fresh name. A null text stands for a name that holds none, and kept is the
// text expected afterwards.
struct ReserveCase {
    const char* text;
    uint32_t capacity;
    const char* kept;
};

class NameReserve : public ::testing::TestWithParam<ReserveCase> {};

// Reserve sets the capacity to exactly the number asked for, down as well as up. Shrinking cuts
// the text, so "abcdef" at 3 becomes "abc", and a name without text comes out with an empty one,
// not null.
TEST_P(NameReserve, KeepsTheTextCutToTheCapacity) {
    NameString name;
    name.Assign(GetParam().text);
    ASSERT_TRUE(name.Reserve(GetParam().capacity));
    EXPECT_EQ(name.GetCapacity(), GetParam().capacity);
    EXPECT_STREQ(name.Text(), GetParam().kept);
    // The view takes in capacity + 1 bytes so that the closing zero is checked too. With "ab" at
    // capacity 10, bytes 2 to 10 must all be zero; with "abc" at 3 just byte 3 is left to check.
    const std::string_view buffer(name.Text(), size_t{GetParam().capacity} + 1);
    EXPECT_EQ(buffer.find_first_not_of('\0', std::strlen(GetParam().kept)), std::string_view::npos)
        << "zero-filled after the text";
}

// Short and long buffers, and the moves between them.
INSTANTIATE_TEST_SUITE_P(Cases, NameReserve,
                         ::testing::Values(ReserveCase{"abcdef", 3, "abc"},
                                           ReserveCase{"ab", 10, "ab"}, ReserveCase{nullptr, 4, ""},
                                           ReserveCase{"ab", 0, ""}, ReserveCase{"ab", 100, "ab"},
                                           ReserveCase{"a name much longer than a short one", 5,
                                                       "a nam"},
                                           ReserveCase{"a name much longer than a short one", 60,
                                                       "a name much longer than a short one"}));

// The argument points into the name's own buffer, which growing may replace or overwrite, so
// Append must still have the old text when it copies. The length doubles from 10 to 20 to 40, and
// the capacity ends at exactly 40.
TEST(NameString, AppendTakesItsOwnTextShortOrLong) {
    NameString name;
    name.Assign("abcdefghij");
    ASSERT_TRUE(name.Append(name.Text()));
    EXPECT_STREQ(name.Text(), "abcdefghijabcdefghij");
    ASSERT_TRUE(name.Append(name.Text()));
    EXPECT_STREQ(name.Text(), "abcdefghijabcdefghijabcdefghijabcdefghij");
    EXPECT_EQ(name.GetCapacity(), 40u);
}

// Append leaves a larger buffer as it is: "ab" plus "cd" needs 4 of 10, so the capacity stays 10.
// Seven more characters need 11, and the capacity becomes 11 with no spare room.
TEST(NameString, AppendRaisesTheCapacityOnlyAsFarAsNeeded) {
    NameString name;
    name.Assign("ab");
    name.Reserve(10);
    ASSERT_TRUE(name.Append("cd"));
    EXPECT_STREQ(name.Text(), "abcd");
    EXPECT_EQ(name.GetCapacity(), 10u);
    ASSERT_TRUE(name.Append("efghijk"));
    EXPECT_STREQ(name.Text(), "abcdefghijk");
    EXPECT_EQ(name.GetCapacity(), 11u);
    // A capacity above the limit is refused with false, and the text must survive the refused
    // call.
    EXPECT_FALSE(name.Reserve(NameString::kMaxCapacity + 1));
    EXPECT_STREQ(name.Text(), "abcdefghijk");
}

// A name without text equals nothing, and a null argument equals no name, even one that has text.
TEST(NameString, EqualsNeedsBothTextsAndIsCaseSensitive) {
    NameString name;
    EXPECT_FALSE(name.Equals("a"));
    name.Assign("Probe");
    EXPECT_TRUE(name.Equals("Probe"));
    EXPECT_FALSE(name.Equals("probe"));
    EXPECT_FALSE(name.Equals(nullptr));
}

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string instead of
// an error, so the save test checks for that before it compares.
std::string GoldenBytes() {
    std::ifstream file(VELQUIN_SOURCE_DIR "/tests/program/world/tables/golden/name_table.bin",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// 31 "Probe", 30 without text, 29 "ab" in a buffer of 4.
void FillGoldenNames(NameTable& table) {
    // The order of these calls decides the handles, which count down from 31 in an empty table.
    // Changing it changes the saved bytes and the handles the load test looks up.
    table.AddText("Probe");
    table.AddText(nullptr);
    table.AddText("ab");
    // Makes the capacity 4 differ from the text length 2, so that a saved form which lost the
    // capacity would show up in the load test.
    table.Get(29)->Reserve(4);
}

TEST(NameTable, SavesByteForByteAsTheGoldenFile) {
    NameTable table;
    FillGoldenNames(table);
    const std::string golden = GoldenBytes();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SavedTableBytes(table), golden);
}

// Handle 30 went in with null text and comes back with an empty one. Both save as length 0, which
// is why the second save can still match the golden bytes.
TEST(NameTable, LoadsTheGoldenFileBack) {
    NameTable table;
    ASSERT_TRUE(LoadTableBytes(table, GoldenBytes()));
    EXPECT_STREQ(table.TextOf(31), "Probe");
    EXPECT_STREQ(table.TextOf(30), "");  // saved as length 0
    EXPECT_STREQ(table.TextOf(29), "ab");
    EXPECT_EQ(table.Get(29)->GetCapacity(), 4u);
    EXPECT_EQ(SavedTableBytes(table), GoldenBytes());
}

// Makes a fresh, empty name table the current one for each test, since the services look their
// table up through the current world tables.
class NameServices : public ::testing::Test {
  protected:
    void SetUp() override { CurrentWorldTables().names = &names_; }
    void TearDown() override {
        CurrentWorldTables().names = nullptr;
        // A test may point playTables at its own local tables, so the pointer is cleared here
        // before another test can follow it.
        Program().playTables = nullptr;
    }

    NameTable names_;
    const EngineServices& services_ = GetEngineServices();
};

// A name without text still gets a real, nonzero handle. Two such names don't compare equal, and a
// copy of one has no text either.
TEST_F(NameServices, NamesWithoutTextAreNullAndNeverEqual) {
    const uint32_t a = services_.AddName(nullptr);
    const uint32_t b = services_.AddName(nullptr);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(services_.GetName(a), nullptr);
    EXPECT_FALSE(services_.NamesEqual(a, b));
    EXPECT_EQ(services_.GetName(services_.CopyName(a)), nullptr);
}

TEST_F(NameServices, CopyAppendAndCompare) {
    const uint32_t base = services_.AddName("Door");
    const uint32_t copy = services_.CopyName(base);
    EXPECT_NE(copy, base);
    EXPECT_TRUE(services_.NamesEqual(base, copy));
    // AppendName changes the first name in place and answers its handle. The base keeps "Door",
    // which shows that CopyName made a separate text.
    EXPECT_EQ(services_.AppendName(copy, services_.AddName("Frame")), copy);
    EXPECT_STREQ(services_.GetName(copy), "DoorFrame");
    EXPECT_STREQ(services_.GetName(base), "Door");
    // Handle 0 names nothing, so the append answers 0 rather than the target's handle.
    EXPECT_EQ(services_.AppendName(copy, 0), 0u);
    services_.ReleaseName(base);
    EXPECT_EQ(services_.GetName(base), nullptr);
}

// A name made as a buffer starts with empty text, not null, at the capacity asked for. Negative
// sizes are refused: reserving -1 leaves the capacity at 4, and a buffer of -5 gives handle 0.
TEST_F(NameServices, BuffersAndCapacities) {
    const uint32_t buffer = services_.AddNameBuffer(16);
    EXPECT_STREQ(services_.GetName(buffer), "");
    EXPECT_EQ(services_.GetNameCapacity(buffer), 16);
    services_.ReserveName(buffer, 4);
    EXPECT_EQ(services_.GetNameCapacity(buffer), 4);
    services_.ReserveName(buffer, -1);
    EXPECT_EQ(services_.GetNameCapacity(buffer), 4);
    EXPECT_EQ(services_.AddNameBuffer(-5), 0u);
    // One live name proves that the refused buffer left no entry behind.
    EXPECT_EQ(names_.LiveCount(), 1u);
}

// The handle exists in the world table alone. GetWorldName finds it once playTables is set, while
// GetName looks in the empty names_ and answers null.
TEST_F(NameServices, WorldNameReadsThePlayModesTableNotTheCurrentOne) {
    NameTable world;
    const uint32_t handle = world.AddText("world");
    EXPECT_EQ(services_.GetWorldName(handle), nullptr);  // no play mode
    WorldTables playTables;
    playTables.names = &world;
    Program().playTables = &playTables;
    EXPECT_STREQ(services_.GetWorldName(handle), "world");
    EXPECT_EQ(services_.GetName(handle), nullptr);
}

// Runs without the fixture, so no name table is current. Even a handle compared with itself is not
// equal, because there is no text to compare.
TEST(NameServicesWithoutTable, AnswerNullAndChangeNothing) {
    const EngineServices& services = GetEngineServices();
    EXPECT_EQ(services.AddName("x"), 0u);
    EXPECT_EQ(services.GetName(31), nullptr);
    EXPECT_EQ(services.GetNameCapacity(31), 0);
    EXPECT_FALSE(services.NamesEqual(31, 31));
}

}  // namespace
}  // namespace velquin
