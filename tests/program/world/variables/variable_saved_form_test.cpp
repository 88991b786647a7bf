/*
 * Pins down the bytes a variable table saves and what loading accepts. The form is a count
 * followed by the variables, each with a scrambled name, a type number and a value whose size
 * depends on the type. Small helpers build those bytes by hand, so the expected form doesn't rest
 * on the code under test. Loading reverses the order inside each bucket, so one round trip keeps
 * the values but not the bytes, and two rounds give the first bytes again. Damaged input must be
 * refused as a whole, with the old contents left in place.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "plugins/include/scramble.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/saved_bytes.h"

namespace velquin {
namespace {

using testing::LoadBytes;
using testing::SavedBytes;

// Lowest byte first, whatever the machine: 0x3F800000 becomes 00 00 80 3F.
std::string U32(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// The length stands in front unscrambled. The text is taken by value because ScrambleBytes changes
// it in place.
std::string Scrambled(std::string text) {
    ScrambleBytes(text.data(), text.size());
    return U32(static_cast<uint32_t>(text.size())) + text;
}

// The value comes in already encoded, since its size follows the type: one byte for a bool, four
// for an int or float, a length and scrambled bytes for text.
std::string Entry(const std::string& name, uint32_t type, const std::string& value) {
    return Scrambled(name) + U32(type) + value;
}

// A table whose buckets hold one, two and one variable.
void FillSample(VariableTable& table) {
    table.AddInt("ab", -2);
    table.AddBool("c", 1);
    table.AddFloat("de", 1.0f);
    table.AddString("xyz", "hi");
    table.AddString("empty", "");
    // The variable has to exist before the empty SetString. On a missing name that call would make
    // a variable with empty text instead of one without text.
    table.AddInt("name", 1);
    table.SetString("name", "");  // text type without text
}

// Buckets go by name length, so "c" comes first, then "de" and "ab", then "xyz". "de" was added
// after "ab" and stands ahead of it in their chain.
TEST(VariableSavedForm, ListsBucketsInOrderAndEachChainNewestFirst) {
    VariableTable table;
    table.AddInt("ab", -2);
    table.AddBool("c", 1);
    table.AddFloat("de", 1.0f);
    table.AddString("xyz", "hi");
    // 0x3F800000 is the bit pattern of 1.0f and 0xFFFFFFFE that of -2.
    const std::string expected = U32(4) + Entry("c", 2, std::string(1, '\1')) +
                                 Entry("de", 3, U32(0x3F800000)) + Entry("ab", 1, U32(0xFFFFFFFE)) +
                                 Entry("xyz", 0, Scrambled("hi"));
    const std::string saved = SavedBytes(table);
    EXPECT_EQ(saved, expected);
    // Names must not be readable in the saved bytes.
    EXPECT_EQ(saved.find("xyz"), std::string::npos);
}

// The saved form can't tell missing text from empty text: both are four zero bytes, so null turns
// into "" on loading.
TEST(VariableSavedForm, TextVariableWithoutTextSavesLengthZeroAndLoadsEmpty) {
    VariableTable table;
    table.AddString("T", "old");
    table.SetString("T", "");
    ASSERT_EQ(table.GetValue("T", kTextVariable), nullptr);
    EXPECT_EQ(SavedBytes(table), U32(1) + Entry("T", 0, U32(0)));

    VariableTable loaded;
    ASSERT_TRUE(LoadBytes(loaded, SavedBytes(table)));
    EXPECT_STREQ(static_cast<const char*>(loaded.GetValue("T", kTextVariable)), "");
}

TEST(VariableSavedForm, LoadBringsBackEveryValueAndReversesEachChain) {
    VariableTable table;
    FillSample(table);
    VariableTable loaded;
    // A successful load replaces the contents, so this variable must be gone afterwards.
    loaded.AddInt("stale", 1);
    ASSERT_TRUE(LoadBytes(loaded, SavedBytes(table)));

    EXPECT_EQ(loaded.Count(), table.Count());
    EXPECT_EQ(loaded.GetValue("stale", kIntVariable), nullptr);
    EXPECT_EQ(*static_cast<const int32_t*>(loaded.GetValue("ab", kIntVariable)), -2);
    EXPECT_EQ(*static_cast<const uint8_t*>(loaded.GetValue("c", kBoolVariable)), 1);
    EXPECT_EQ(*static_cast<const float*>(loaded.GetValue("de", kFloatVariable)), 1.0f);
    EXPECT_STREQ(static_cast<const char*>(loaded.GetValue("xyz", kTextVariable)), "hi");
    EXPECT_STREQ(static_cast<const char*>(loaded.GetValue("empty", kTextVariable)), "");
    EXPECT_STREQ(static_cast<const char*>(loaded.GetValue("name", kTextVariable)), "");
    // Only the saved field comes back: "name" was saved as text.
    EXPECT_EQ(*static_cast<const int32_t*>(loaded.GetValue("name", kIntVariable)), 0);
    // "ab" and "de" have changed places in their chain, so the bytes differ although every saved
    // value is the same.
    EXPECT_NE(SavedBytes(loaded), SavedBytes(table));
}

// It takes an even number of loads to bring the chains back to their first order, hence two
// tables.
TEST(VariableSavedForm, SaveLoadSaveLoadSaveIsByteIdentical) {
    VariableTable table;
    FillSample(table);
    const std::string first = SavedBytes(table);
    VariableTable once;
    ASSERT_TRUE(LoadBytes(once, first));
    VariableTable twice;
    ASSERT_TRUE(LoadBytes(twice, SavedBytes(once)));
    EXPECT_EQ(SavedBytes(twice), first);
}

// The table is followed by other data in the same stream, so the reader must stop right after the
// last variable.
TEST(VariableSavedForm, LoadReadsOnlyTheTablesBytes) {
    VariableTable table;
    FillSample(table);
    VariableTable loaded;
    std::string rest;
    ASSERT_TRUE(LoadBytes(loaded, SavedBytes(table), "NEXT", &rest));
    EXPECT_EQ(rest, "NEXT");
}

// A repeated name doesn't fail the load. The first one wins with its type and value, and the
// second is read past, so the count is 1 although the bytes announce 2.
TEST(VariableSavedForm, SecondVariableOfANameIsDropped) {
    const std::string saved = U32(2) + Entry("X", 1, U32(5)) + Entry("X", 0, Scrambled("later"));
    VariableTable loaded;
    ASSERT_TRUE(LoadBytes(loaded, saved));
    EXPECT_EQ(loaded.Count(), 1u);
    EXPECT_EQ(*static_cast<const int32_t*>(loaded.GetValue("X", kIntVariable)), 5);
    EXPECT_EQ(loaded.GetValue("X", kTextVariable), nullptr);
}

TEST(VariableSavedForm, EmptyTableRoundTrips) {
    VariableTable table;
    EXPECT_EQ(SavedBytes(table), U32(0));
    VariableTable loaded;
    loaded.AddInt("stale", 1);
    ASSERT_TRUE(LoadBytes(loaded, U32(0)));
    EXPECT_EQ(loaded.Count(), 0u);
}

// A table that a failed load must leave exactly as it was.
class DamagedVariables : public ::testing::Test {
  protected:
    void SetUp() override {
        table_.AddInt("kept", 77);
        table_.AddString("text", "stays");
        before_ = SavedBytes(table_);
    }
    // Comparing saved bytes catches a changed value, type or order, not just a changed count.
    void ExpectRejected(const std::string& bytes) {
        EXPECT_FALSE(LoadBytes(table_, bytes));
        EXPECT_EQ(SavedBytes(table_), before_);
    }
    VariableTable table_;
    std::string before_;
};

// The leading count says how many variables must follow, so no shorter piece is complete. This
// includes the empty input and a cut right between two variables.
TEST_F(DamagedVariables, EveryTruncationIsRejected) {
    VariableTable sample;
    FillSample(sample);
    const std::string saved = SavedBytes(sample);
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectRejected(saved.substr(0, length));
    }
}

struct DamageCase {
    const char* label;
    std::string bytes;
};

// GoogleTest calls this to show a failing case by its label instead of by its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.label;
}

class DamagedVariableCases : public DamagedVariables,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedVariableCases, AreRejected) {
    ExpectRejected(GetParam().bytes);
}

// Lengths and counts far beyond the data must fail without being believed. Types run from 0 to 3,
// so 4 is the first bad one and 0xFFFFFFFF is -1 when read as signed. The strings with a zero
// inside give their length, 3, because the literal alone would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedVariableCases,
    ::testing::Values(
        DamageCase{"HugeCount", U32(0xFFFFFFFF) + Entry("a", 1, U32(1))},
        DamageCase{"HugeNameLength", U32(1) + U32(0xFFFFFFFF) + "abc"},
        DamageCase{"HugeTextLength", U32(1) + Scrambled("t") + U32(0) + U32(0x7FFFFFFF) + "x"},
        DamageCase{"UnknownType", U32(1) + Entry("a", 4, U32(1))},
        DamageCase{"NegativeType", U32(1) + Entry("a", 0xFFFFFFFF, "")},
        DamageCase{"ZeroInName", U32(1) + Scrambled(std::string("a\0b", 3)) + U32(1) + U32(1)},
        DamageCase{"ZeroInText", U32(1) + Entry("a", 0, Scrambled(std::string("x\0y", 3)))}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velquin
