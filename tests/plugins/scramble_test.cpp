/*
 * Checks the byte substitution first over all 256 values and then through the calls for texts and
 * for counted bytes. The rule the others build on is that only zero maps to zero: a scrambled text
 * keeps its length, and a second pass restores it.
 */
#include "scramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace velquin {
namespace {

TEST(Scramble, IsAnInvolutionOfAllBytesKeepingOnlyZeroAtZero) {
    std::set<int> images;
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t image = ScrambleByte(static_cast<uint8_t>(byte));
        EXPECT_EQ(ScrambleByte(image), byte) << byte;
        EXPECT_EQ(image == 0, byte == 0) << byte;
        // 256 different images mean that no two bytes share one.
        images.insert(image);
    }
    EXPECT_EQ(images.size(), 256u);
}

TEST(Scramble, ChangesPrintableText) {
    for (int byte = ' '; byte <= '~'; ++byte) {
        EXPECT_NE(ScrambleByte(static_cast<uint8_t>(byte)), byte) << byte;
    }
}

TEST(Scramble, StringStopsAtItsTerminator) {
    // "Koplio" begins at index 6, behind the zero at 5.
    char text[] = "Thael\0Koplio";
    ScrambleString(text);
    EXPECT_STRNE(text, "Thael");
    EXPECT_EQ(std::strlen(text), 5u);
    EXPECT_STREQ(text + 6, "Koplio");
    ScrambleString(text);
    EXPECT_STREQ(text, "Thael");
}

TEST(Scramble, EmptyAndNullTextsAreLeftAlone) {
    char empty[] = "";
    ScrambleString(empty);
    EXPECT_EQ(empty[0], '\0');
    ScrambleString(nullptr);
}

TEST(Scramble, BytesCoverTheGivenLengthIncludingZeros) {
    // The explicit length of 10 keeps the bytes after the zero.
    std::string bytes("in\0ventory", 10);
    ScrambleBytes(bytes.data(), 6);
    EXPECT_EQ(bytes[2], '\0');
    EXPECT_NE(bytes.substr(0, 6), std::string("in\0ven", 6));
    EXPECT_EQ(bytes.substr(6), "tory");
    ScrambleBytes(bytes.data(), 6);
    EXPECT_EQ(bytes, std::string("in\0ventory", 10));
}

}  // namespace
}  // namespace velquin
