/*
 * Checks pooled records through ordinary make_unique calls, so the pool is reached only through
 * the record type's own allocation. The tests cover many live records at once, reuse of a freed
 * block, and a derived type too big for the pool.
 */
#include "program/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace velquin {
namespace {

// The double makes the alignment stricter than the int alone would ask for.
struct Record : PooledRecord<Record> {
    explicit Record(int v) : value(v) {}
    double weight = 0.5;
    int value;
};

// Bigger than the record: made from the heap, not from the record's pool.
struct Extended : Record {
    Extended() : Record(7) {}
    char more[64] = {};
};

// All 3000 records stay alive together, so a block handed out twice would show as a changed value
// or a smaller address set.
TEST(BlockPool, RecordsAreDistinctAlignedAndKeepTheirValuesAcrossSlabs) {
    std::vector<std::unique_ptr<Record>> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back(std::make_unique<Record>(i));
    }
    std::set<const Record*> addresses;
    for (int i = 0; i < 3000; ++i) {
        const Record* record = records[static_cast<size_t>(i)].get();
        EXPECT_EQ(record->value, i);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % alignof(Record), 0u);
        addresses.insert(record);
    }
    EXPECT_EQ(addresses.size(), records.size());
}

TEST(BlockPool, AFreedRecordsBlockIsTakenByTheNextRecord) {
    if (!kPoolBlocks) {
        GTEST_SKIP() << "records come from the heap in this build";
    }
    auto first = std::make_unique<Record>(1);
    // Kept for comparison only; it is not dereferenced after the reset.
    const Record* freed = first.get();
    first.reset();
    auto second = std::make_unique<Record>(2);
    EXPECT_EQ(second.get(), freed);
    EXPECT_EQ(second->value, 2);
}

TEST(BlockPool, ALargerDerivedRecordComesFromTheHeap) {
    auto extended = std::make_unique<Extended>();
    // The last byte of the array, where a block of only Record's size would be overrun.
    extended->more[63] = 'x';
    EXPECT_EQ(extended->value, 7);
    EXPECT_EQ(extended->more[63], 'x');
}

}  // namespace
}  // namespace velquin
