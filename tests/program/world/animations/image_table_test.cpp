// The image table's saved form for records that come back without a file.
#include <gtest/gtest.h>

#include "plugins/include/scramble.h"
#include "program/world/animations/image_table.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::LoadTableBytes;
using testing::SavedTableBytes;
using testing::U32Bytes;

// The name is the same whatever the flag, so the tests that save such a record differ only in
// notSaved: 1 keeps the name out of the bytes, 0 writes it.
std::unique_ptr<ImageRecord> FileRecord(uint8_t notSaved) {
    auto record = std::make_unique<ImageRecord>();
    record->name = "art\\door.pcx";
    record->notSaved = notSaved;
    return record;
}

TEST(ImageTable, ARecordNotToBeSavedIsSavedAsNoEntryAndItsHandleIsFreeAfterTheLoad) {
    ImageTable table;
    const uint32_t handle = table.Add(FileRecord(1));
    const std::string bytes = SavedTableBytes(table);
    // The handle is still written, but three zeros follow it where a saved file record has its
    // name length and name.
    EXPECT_EQ(bytes, U32Bytes(32) + U32Bytes(1) + U32Bytes(handle) + U32Bytes(0) + U32Bytes(0) +
                         U32Bytes(0));
    ImageTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    EXPECT_FALSE(loaded.IsLive(handle));
    EXPECT_EQ(loaded.Add(FileRecord(0)), handle);
}

TEST(ImageTable, AFileRecordIsSavedByItsSubstitutedName) {
    ImageTable table;
    table.Add(FileRecord(0));
    std::string name = "art\\door.pcx";
    // Scrambling works in place and keeps the length: the 12 in the expected bytes counts the
    // backslash once.
    ScrambleBytes(name.data(), name.size());
    EXPECT_EQ(SavedTableBytes(table),
              U32Bytes(32) + U32Bytes(1) + U32Bytes(31) + U32Bytes(12) + name);
}

TEST(ImageTable, AnAbsurdBlankImageFailsTheLoad) {
    ImageTable table;
    // A name length of 0 is followed by the two numbers of the blank image; the first is far too
    // large, and the failed load must leave no live record.
    const std::string bytes = U32Bytes(32) + U32Bytes(1) + U32Bytes(31) + U32Bytes(0) +
                              U32Bytes(0xFFFFFFFF) + U32Bytes(1);
    EXPECT_FALSE(LoadTableBytes(table, bytes));
    EXPECT_EQ(table.LiveCount(), 0u);
}

}  // namespace
}  // namespace velquin
