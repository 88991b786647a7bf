/*
 * Checks the variable table in memory: adding, setting, reading, deleting and clearing named
 * values. Each variable has an int, a float, a bool and a text field, and GetValue answers a
 * pointer to the field asked for. Adding leaves an existing name alone, while setting makes or
 * overwrites it. Names are spread over buckets by their length, so the tests use names of equal
 * length to build long chains and delete from them. The small readers at the top fetch one field
 * each for the checks.
 */
#include "program/world/variables/variable_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velquin {
namespace {

// Follows the pointer without a null check, so the name must exist. The float and bool readers
// below need the same.
int32_t IntOf(const VariableTable& table, const char* name) {
    return *static_cast<const int32_t*>(table.GetValue(name, kIntVariable));
}

float FloatOf(const VariableTable& table, const char* name) {
    return *static_cast<const float*>(table.GetValue(name, kFloatVariable));
}

uint8_t BoolOf(const VariableTable& table, const char* name) {
    return *static_cast<const uint8_t*>(table.GetValue(name, kBoolVariable));
}

// Null can mean a missing variable or one without text, so a test that needs to tell them apart
// has to check another field as well.
const char* TextOf(const VariableTable& table, const char* name) {
    return static_cast<const char*>(table.GetValue(name, kTextVariable));
}

// The first add decides both type and value. Later adds of any type are ignored, leaving the other
// fields at zero or null, and SetInt is needed to get from 5 to 7.
TEST(VariableTable, AddingAnExistingNameChangesNeitherValueNorType) {
    VariableTable table;
    table.AddInt("X", 5);
    table.AddInt("X", 7);
    table.AddString("X", "seven");
    table.AddBool("X", 1);
    table.AddFloat("X", 7.0f);
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(IntOf(table, "X"), 5);
    EXPECT_EQ(TextOf(table, "X"), nullptr);
    EXPECT_EQ(BoolOf(table, "X"), 0);
    EXPECT_EQ(FloatOf(table, "X"), 0.0f);

    table.SetInt("X", 7);
    EXPECT_EQ(IntOf(table, "X"), 7);
}

// The fields of the other types can be read on any variable and start as zero, or as null for
// text.
TEST(VariableTable, NewVariableHasOnlyTheFieldItWasMadeWith) {
    VariableTable table;
    table.AddFloat("F", 2.5f);
    EXPECT_EQ(FloatOf(table, "F"), 2.5f);
    EXPECT_EQ(IntOf(table, "F"), 0);
    EXPECT_EQ(BoolOf(table, "F"), 0);
    EXPECT_EQ(TextOf(table, "F"), nullptr);
}

// One setter and the check of its result, used on an empty table and again on a table that already
// holds "V".
struct SetCase {
    const char* label;
    std::function<void(VariableTable&)> set;
    std::function<void(const VariableTable&)> check;
    int32_t intAfterChange;  // the int field once an int 42 was set over
};

void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.label;
}

class VariableSet : public ::testing::TestWithParam<SetCase> {};

// Every setter makes a missing variable and overwrites an existing one of
// another type; the fields of the old type stay readable.
TEST_P(VariableSet, MakesOrChangesTheVariable) {
    VariableTable fresh;
    GetParam().set(fresh);
    EXPECT_EQ(fresh.Count(), 1u);
    GetParam().check(fresh);

    VariableTable existing;
    // The int field holds 42 before the setter runs. A setter of another type must leave it there,
    // while SetInt replaces it with 9.
    existing.AddInt("V", 41);
    existing.SetInt("V", 42);
    GetParam().set(existing);
    EXPECT_EQ(existing.Count(), 1u);
    GetParam().check(existing);
    EXPECT_EQ(IntOf(existing, "V"), GetParam().intAfterChange);
}

INSTANTIATE_TEST_SUITE_P(
    Types, VariableSet,
    ::testing::Values(SetCase{"int", [](VariableTable& t) { t.SetInt("V", 9); },
                              [](const VariableTable& t) { EXPECT_EQ(IntOf(t, "V"), 9); }, 9},
                      SetCase{"float", [](VariableTable& t) { t.SetFloat("V", -1.5f); },
                              [](const VariableTable& t) { EXPECT_EQ(FloatOf(t, "V"), -1.5f); },
                              42},
                      SetCase{"bool", [](VariableTable& t) { t.SetBool("V", 1); },
                              [](const VariableTable& t) { EXPECT_EQ(BoolOf(t, "V"), 1); }, 42},
                      SetCase{"text", [](VariableTable& t) { t.SetString("V", "hello"); },
                              [](const VariableTable& t) { EXPECT_STREQ(TextOf(t, "V"), "hello"); },
                              42}),
    [](const auto& info) { return std::string(info.param.label); });

// Names are case-sensitive, so "x" doesn't find "X". Type numbers outside 0 to 3 answer null even
// for a name that exists.
TEST(VariableTable, GetValueAnswersNullForMissingNamesAndUnknownTypes) {
    VariableTable table;
    table.AddInt("X", 1);
    EXPECT_EQ(table.GetValue("Y", kIntVariable), nullptr);
    EXPECT_EQ(table.GetValue("x", kIntVariable), nullptr);
    EXPECT_EQ(table.GetValue("X", 4), nullptr);
    EXPECT_EQ(table.GetValue("X", -1), nullptr);
    EXPECT_EQ(table.GetValue(nullptr, kIntVariable), nullptr);
}

// existsBefore puts "old" in place first, and useSet chooses SetString over AddString.
struct TextCase {
    const char* label;
    bool existsBefore;
    bool useSet;
    const char* text;
    const char* expected;  // null: no text
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

class VariableText : public ::testing::TestWithParam<TextCase> {};

TEST_P(VariableText, FollowsTheEmptyTextRules) {
    const TextCase& c = GetParam();
    VariableTable table;
    if (c.existsBefore) {
        table.AddString("T", "old");
    }
    if (c.useSet) {
        table.SetString("T", c.text);
    } else {
        table.AddString("T", c.text);
    }
    // Every variable has an int field, so this proves that "T" exists. A null text further down
    // then means no text, not no variable.
    ASSERT_NE(table.GetValue("T", kIntVariable), nullptr);
    if (c.expected == nullptr) {
        EXPECT_EQ(TextOf(table, "T"), nullptr);
    } else {
        EXPECT_STREQ(TextOf(table, "T"), c.expected);
    }
}

// Empty and null text are treated alike, but the result depends on the variable: a new one gets
// "", while an existing one loses its text and reads as null.
INSTANTIATE_TEST_SUITE_P(Texts, VariableText,
                         ::testing::Values(TextCase{"AddEmpty", false, false, "", ""},
                                           TextCase{"AddNull", false, false, nullptr, ""},
                                           TextCase{"SetEmptyOnMissing", false, true, "", ""},
                                           TextCase{"SetNullOnMissing", false, true, nullptr, ""},
                                           TextCase{"SetEmptyOnExisting", true, true, "", nullptr},
                                           TextCase{"SetNullOnExisting", true, true, nullptr,
                                                    nullptr},
                                           TextCase{"SetTextOnExisting", true, true, "new", "new"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The caller may change or free its buffer after the call, since the table keeps its own
// characters.
TEST(VariableTable, TextIsACopy) {
    VariableTable table;
    char text[] = "abc";
    table.AddString("T", text);
    text[0] = 'z';
    EXPECT_STREQ(TextOf(table, "T"), "abc");
}

// A null name is ignored by adding, setting and deleting alike, so no variable appears.
TEST(VariableTable, NullNameFindsAndMakesNothing) {
    VariableTable table;
    table.AddInt(nullptr, 1);
    table.SetString(nullptr, "x");
    table.SetBool(nullptr, 1);
    table.Delete(nullptr);
    EXPECT_EQ(table.Count(), 0u);
}

// "ab", "cd" and the long name all fall into bucket 2, and the empty name into bucket 0. Chains
// run newest first, so "ab" is the end of its chain and the long name the front, and both ends get
// deleted.
TEST(VariableTable, NamesSharingABucketStayApart) {
    VariableTable table;
    const std::string longName(258, 'q');  // 258 modulo 256 is bucket 2
    table.AddInt("ab", 1);
    table.AddInt("cd", 2);
    table.AddInt(longName.c_str(), 3);
    table.AddInt("", 4);

    table.Delete("ab");
    EXPECT_EQ(table.GetValue("ab", kIntVariable), nullptr);
    EXPECT_EQ(IntOf(table, "cd"), 2);
    EXPECT_EQ(IntOf(table, longName.c_str()), 3);
    EXPECT_EQ(IntOf(table, ""), 4);
    EXPECT_EQ(table.Count(), 3u);

    // The same length as "cd" but not in the table: the search goes through the chain and must
    // remove nothing.
    table.Delete("zz");
    table.Delete(longName.c_str());
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(IntOf(table, "cd"), 2);
}

// Many names, most deleted in a scattered order and some made again: every
// name left is found with its own value and no deleted one is found.
TEST(VariableTable, DeletingAmongManyNamesKeepsTheOthersFound) {
    constexpr int kNames = 3000;
    // 10007 is prime, so the names differ for every index below it: 1 gives "n7919" and 2 gives
    // "n5831". Most have the same length and so share a chain.
    auto nameOf = [](int i) { return "n" + std::to_string(i * 7919 % 10007); };
    VariableTable table;
    for (int i = 0; i < kNames; ++i) {
        table.AddInt(nameOf(i).c_str(), i);
    }
    std::vector<bool> live(kNames, true);
    for (int step = 0; step < kNames; ++step) {
        // 1237 and 3000 have no common factor, so the steps reach each index exactly once: 0,
        // 1237, 2474, 711 and so on.
        const int i = step * 1237 % kNames;  // every index once, scattered
        // Keeps every fourth index, which leaves 750 of the 3000 names.
        if (i % 4 != 0) {
            table.Delete(nameOf(i).c_str());
            live[i] = false;
        }
    }
    // Indexes 1, 9, 17 and so on aren't multiples of 4, so all 375 were deleted above. The
    // negative value tells a name made again from a leftover of the first round.
    for (int i = 1; i < kNames; i += 8) {
        table.AddInt(nameOf(i).c_str(), -i);
        live[i] = true;
    }
    uint32_t expectedCount = 0;
    for (int i = 0; i < kNames; ++i) {
        const void* value = table.GetValue(nameOf(i).c_str(), kIntVariable);
        // Stops the test on a mismatch, so that IntOf below doesn't follow a null pointer.
        ASSERT_EQ(value != nullptr, live[i]) << nameOf(i);
        if (live[i]) {
            EXPECT_EQ(IntOf(table, nameOf(i).c_str()), i % 8 == 1 ? -i : i) << nameOf(i);
            ++expectedCount;
        }
    }
    // 750 names kept and 375 made again should give 1125.
    EXPECT_EQ(table.Count(), expectedCount);
}

TEST(VariableTable, ClearEmptiesTheTableAndLeavesItUsable) {
    VariableTable table;
    for (int i = 0; i < 20000; ++i) {  // one long chain
        // Starting at 100000 keeps every name at seven characters, so all 20000 share one bucket.
        // Clear has to cope with a chain of that length, where a call nested once per variable
        // would go 20000 deep.
        table.AddInt(("v" + std::to_string(100000 + i)).c_str(), i);
    }
    table.AddString("T", "text");
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.GetValue("T", kTextVariable), nullptr);
    EXPECT_EQ(table.GetValue("v100000", kIntVariable), nullptr);
    // "T" held text before, so finding the int 3 shows that nothing of the old variable blocks the
    // new one.
    table.AddInt("T", 3);
    EXPECT_EQ(IntOf(table, "T"), 3);
}

}  // namespace
}  // namespace velquin
