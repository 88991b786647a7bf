/*
 * Checks the table that ties a key's name, its row number and its key code together. Parameterised
 * cases take sample rows and look each one up by name and by row, expecting both ways to agree.
 * The remaining tests cover the edges: unknown names, rows outside the table, and a name that two
 * rows share. Row 0 doubles as the "none" entry and as the answer for a name that is not found.
 */
#include <gtest/gtest.h>

#include <string>

#include "program/platform/input/key_table.h"

namespace velquin {
namespace {

struct NamedRow {
    const char* name;
    int row;
    // The bits from 16 up hold the source: 1 for the keyboard, 3 for joysticks, 5 for the mouse.
    // The low bits number the key within it, and joystick directions follow the 32 buttons:
    // joyright is 0x30023, that is 32 + 3.
    KeyCode code;
};

class KeyTableRows : public ::testing::TestWithParam<NamedRow> {};

TEST_P(KeyTableRows, NameFindsRowAndCode) {
    const NamedRow& key = GetParam();
    EXPECT_EQ(KeyIndexFromName(key.name), key.row);
    EXPECT_EQ(KeyCodeFromName(key.name), key.code);
    EXPECT_STREQ(KeyName(key.row), key.row == 0 ? "none" : key.name);
    EXPECT_EQ(KeyCodeOfRow(key.row), key.code);
}

// The capital letters at the end have rows but code 0, so a zero code does not prove that a name
// is unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTableRows,
    ::testing::Values(
        NamedRow{"none", 0, 0}, NamedRow{"backspace", 1, 0x10008}, NamedRow{"keypad5", 3, 0x1000C},
        NamedRow{"escape", 10, 0x1001B}, NamedRow{"delete", 21, 0x1002E},
        NamedRow{"0", 22, 0x10030}, NamedRow{"9", 31, 0x10039}, NamedRow{"a", 32, 0x10041},
        NamedRow{"z", 57, 0x1005A}, NamedRow{"keypad0", 58, 0x10060},
        NamedRow{"keypad9", 67, 0x10069}, NamedRow{"keypad*", 68, 0x1006A},
        NamedRow{"keypad-", 70, 0x1006D}, NamedRow{"keypad/", 72, 0x1006F},
        NamedRow{"f1", 73, 0x10070}, NamedRow{"f12", 84, 0x1007B}, NamedRow{"num", 85, 0x10090},
        NamedRow{"scroll", 86, 0x10091}, NamedRow{":", 87, 0x100BA}, NamedRow{"~", 93, 0x100C0},
        NamedRow{"]", 95, 0x100DD}, NamedRow{"\\", 96, 0x100DE}, NamedRow{"joy0", 97, 0x30000},
        NamedRow{"joy31", 128, 0x3001F}, NamedRow{"joyup", 129, 0x30020},
        NamedRow{"joyright", 132, 0x30023}, NamedRow{"mouse1", 133, 0x50001},
        NamedRow{"mouse3", 135, 0x50003}, NamedRow{"A", 136, 0}, NamedRow{"Z", 161, 0}));

// Names match by exact case, and numbers one past a family's end, such as joy32 or mouse4, are not
// accepted.
TEST(KeyTable, NamesAreCaseSensitiveAndUnknownNamesGiveRowZero) {
    for (const char* name : {"Up", "ESCAPE", "", "joy32", "mouse4", "keypad10"}) {
        EXPECT_EQ(KeyIndexFromName(name), 0) << name;
        EXPECT_EQ(KeyCodeFromName(name), 0) << name;
    }
    EXPECT_EQ(KeyIndexFromName(nullptr), 0);
}

// Row 3 bears the same name with code 0x1000C. Going through the name always lands there, so row
// 63 can be reached by its number alone.
TEST(KeyTable, SecondKeypadFiveIsTheNumberKey) {
    EXPECT_STREQ(KeyName(63), "keypad5");
    EXPECT_EQ(KeyCodeOfRow(63), 0x10065);
}

TEST(KeyTable, RowsOutsideTheTableHaveNoNameOrCode) {
    // kKeyCount is the first row past the end, so it must be refused just like -1.
    for (int row : {-1, kKeyCount, 1000}) {
        EXPECT_EQ(KeyName(row), nullptr) << row;
        EXPECT_EQ(KeyCodeOfRow(row), 0) << row;
    }
}

TEST(KeyTable, EveryNamedRowIsFoundByItsName) {
    // The sweep starts at 1 because row 0 is also the not-found answer, and a failed search would
    // pass unnoticed there.
    for (int row = 1; row < kKeyCount; ++row) {
        int found = KeyIndexFromName(KeyName(row));
        // Only the second "keypad5" is shadowed by the first.
        EXPECT_EQ(found, row == 63 ? 3 : row) << KeyName(row);
    }
}

}  // namespace
}  // namespace velquin
