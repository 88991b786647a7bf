#include "program/core/file_bytes.h"

#include <gtest/gtest.h>

#include <array>

namespace velquin {
namespace {

constexpr std::array<uint8_t, 10> kTenBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST(ByteReaderTest, FailedAtNamesWhereTheFirstReadPastTheEndBegan) {
    ByteReader reader(kTenBytes);
    EXPECT_EQ(reader.U32(), 0x04030201u);
    reader.U16();
    EXPECT_TRUE(reader.Ok());
    reader.U32();  // bytes 6 to 9 are there; this read ends the span
    reader.U16();  // nothing is left at 10
    reader.U32();  // later failures keep the first one's offset
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.FailedAt(), 10u);
}

TEST(ByteReaderTest, ARefusedFieldKeepsItsOffsetAndStopsTheReading) {
    ByteReader reader(kTenBytes);
    reader.U32();
    const size_t field = reader.Position();
    reader.U32();
    EXPECT_FALSE(reader.Refuse(field));
    EXPECT_FALSE(reader.Refuse(0));
    EXPECT_EQ(reader.U16(), 0u);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.FailedAt(), 4u);
}

}  // namespace
}  // namespace velquin
