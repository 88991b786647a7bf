/*
 * Checks the item table format from both sides: records are encoded by the table writer, put into
 * a temporary file and read back by the game's search by name or by the tools' whole-table reader.
 * Damaged, cut and joined tables are made by editing the encoded bytes before they reach the file.
 * The last tests take the text source through the same path, from formatting and parsing to
 * encoding and reading, and check how its errors are reported.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plugins/include/scramble.h"
#include "program/world/inventory/item_table.h"
#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"

namespace velquin::testing {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Writing leaves the position at the end, so the file is rewound for the reader to start at byte
// 0. The returned handle owns the temporary file, which disappears when it is closed.
File FileOf(const std::string& bytes) {
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

ItemRecord Named(std::string name, std::string text = "") {
    ItemRecord record;
    record.name = std::move(name);
    record.text = std::move(text);
    return record;
}

// An ordinary record, one with empty strings and a negative price, and one at the limits: 255-byte
// strings, the greatest type and the lowest price. The order matters: the cut-file test expects
// the last record to be the one that loses bytes, and the damage test expects the claws to follow
// the potion.
std::vector<ItemRecord> SampleRecords() {
    ItemRecord potion{"Heal Potion",
                      0,
                      0,
                      "inventory.dll",
                      "CreateHealPotion",
                      "UsePotion",
                      50,
                      "art\\items\\items.npx",
                      3,
                      "Restores 50 HP"};
    ItemRecord claws{
        "Steel Claws", 1, 1, "inventory.dll", "CreateSteelClaws", "UseClaws", -7, "", 0, ""};
    ItemRecord wide{std::string(255, 'w'),
                    255,
                    254,
                    std::string(255, 'p'),
                    "",
                    "",
                    INT32_MIN,
                    std::string(255, 'i'),
                    255,
                    std::string(255, 't')};
    return {potion, claws, wide};
}

// A refusal is reported as a test failure but yields an empty string, so the calling test carries
// on with an empty table.
std::string Encode(const std::vector<ItemRecord>& records) {
    std::string error;
    const auto bytes = tools::EncodeItemTable(records, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

void ExpectSameRecord(const ItemRecord& found, const ItemRecord& expected) {
    EXPECT_EQ(found.name, expected.name);
    EXPECT_EQ(found.type, expected.type);
    EXPECT_EQ(found.subtype, expected.subtype);
    EXPECT_EQ(found.pluginFile, expected.pluginFile);
    EXPECT_EQ(found.createExport, expected.createExport);
    EXPECT_EQ(found.useExport, expected.useExport);
    EXPECT_EQ(found.price, expected.price);
    EXPECT_EQ(found.iconFile, expected.iconFile);
    EXPECT_EQ(found.iconSequence, expected.iconSequence);
    EXPECT_EQ(found.text, expected.text);
}

TEST(ItemTableTest, EveryWrittenRecordIsFoundByItsName) {
    const std::vector<ItemRecord> records = SampleRecords();
    const std::string bytes = Encode(records);
    for (const ItemRecord& record : records) {
        SCOPED_TRACE(record.name.substr(0, 20));
        // Each search gets its own file, so it starts from the first record whatever the previous
        // search left as its position.
        File file = FileOf(bytes);
        const std::optional<ItemRecord> found = FindItemRecord(file.get(), record.name);
        ASSERT_TRUE(found);
        ExpectSameRecord(*found, record);
    }
}

TEST(ItemTableTest, StringsAreStoredSubstitutedWithAByteLength) {
    const std::string bytes = Encode({Named("Herb")});
    std::string name = "Herb";
    ScrambleBytes(name.data(), name.size());
    // For "Herb" the table opens with the length byte 4 and then the four substituted letters. The
    // length itself is stored as it is. The table closes the same way, with 3 and the substituted
    // "END".
    EXPECT_EQ(bytes.substr(0, 5), "\x04" + name);
    EXPECT_EQ(bytes.find("Herb"), std::string::npos) << "no plain text";
    std::string end = "END";
    ScrambleBytes(end.data(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x03" + end);
}

TEST(ItemTableTest, TheSearchStopsAtEnd) {
    // Two complete tables are joined, so "Hidden" is intact but lies behind the first table's end
    // mark. The mark itself must not be found as an item either.
    std::string bytes = Encode({Named("Herb")});
    bytes += Encode({Named("Hidden")});
    File file = FileOf(bytes);
    EXPECT_FALSE(FindItemRecord(file.get(), "Hidden"));
    File again = FileOf(bytes);
    EXPECT_FALSE(FindItemRecord(again.get(), "END"));
}

TEST(ItemTableTest, NamesMatchExactly) {
    const std::string bytes = Encode(SampleRecords());
    // These differ from a stored name by case, by a trailing space or by being just its beginning;
    // the last is empty.
    for (const char* name : {"heal potion", "Heal Potion ", "Heal", ""}) {
        File file = FileOf(bytes);
        EXPECT_FALSE(FindItemRecord(file.get(), name)) << name;
    }
}

TEST(ItemTableTest, ACutFileFindsNothingBeyondTheCut) {
    const std::vector<ItemRecord> records = SampleRecords();
    const std::string bytes = Encode(records);
    // The end mark takes the last four bytes, a length and three letters. The longest cut tried is
    // therefore five bytes short of the whole, which takes the mark and the final byte of the last
    // record. With one byte more, that record would be complete and the search could find it.
    for (size_t length = 0; length + 4 < bytes.size(); ++length) {
        File file = FileOf(bytes.substr(0, length));
        EXPECT_FALSE(FindItemRecord(file.get(), records.back().name)) << length;
        std::vector<ItemRecord> read;
        File whole = FileOf(bytes.substr(0, length));
        EXPECT_FALSE(tools::ReadItemTable(whole.get(), read)) << length;
    }
}

TEST(ItemTableTest, AStringHoldingAZeroByteIsDamage) {
    std::string bytes = Encode(SampleRecords());
    // A byte of the first name becomes 0.
    const size_t letter = bytes.find(static_cast<char>(ScrambleByte('P')));
    ASSERT_NE(letter, std::string::npos);
    bytes[letter] = '\0';
    File file = FileOf(bytes);
    // The claws come after the damaged potion and are themselves intact, so finding nothing shows
    // that the search gives up at damage and does not skip to the next record.
    EXPECT_FALSE(FindItemRecord(file.get(), "Steel Claws"));
}

// A length byte reaches 255, so 256 characters do not fit. The explicit size 5 keeps the letters
// behind the zero in the string; without it the name would be just "He". An item called "END"
// would read as the end of the table.
TEST(ItemTableTest, TheWriterRefusesWhatTheFileCannotHold) {
    const std::vector<std::vector<ItemRecord>> refused = {
        {Named(std::string(256, 'n'))},
        {Named("Herb", std::string(256, 't'))},
        {Named(std::string("He\0rb", 5))},
        {Named("END")},
    };
    for (const auto& records : refused) {
        std::string error;
        EXPECT_FALSE(tools::EncodeItemTable(records, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ItemTableTest, TheDumpReadsBackWhatTheSourceWrote) {
    const std::vector<ItemRecord> records = SampleRecords();
    std::string error;
    const auto parsed = tools::ParseItemSource(tools::FormatItemSource(records), error);
    ASSERT_TRUE(parsed) << error;
    File file = FileOf(Encode(*parsed));
    std::vector<ItemRecord> read;
    ASSERT_TRUE(tools::ReadItemTable(file.get(), read));
    // Comparing the formatted text covers all records at once, in order.
    EXPECT_EQ(tools::FormatItemSource(read), tools::FormatItemSource(records));
}

TEST(ItemTableTest, SourceErrorsNameTheirLine) {
    const char* const sources[] = {
        "type = 1\n",              // before any item
        "[Herb]\ncolour = red\n",  // unknown key
        "[Herb]\ntype = 256\n",    // out of range
        "[Herb]\nprice = 1e3\n",   // not a number
        "[Herb]\nprice\n",         // no value
        "[Herb\n",                 // unclosed
        "[]\n",                    // no name
    };
    for (const char* source : sources) {
        std::string error;
        EXPECT_FALSE(tools::ParseItemSource(source, error)) << source;
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the message begins with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    std::string error;
    // Comment lines, blank lines, indentation, trailing spaces and a carriage return before the
    // line end are all accepted.
    const auto parsed = tools::ParseItemSource("# items\n\n[Herb]\n  price = -3  \r\n", error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ(parsed->front().price, -3);
}

}  // namespace
}  // namespace velquin::testing
