/*
 * Feeds ParseKindsTable small texts, checking the kinds and parameters it returns for a good one
 * and the line number and reason it reports for each bad one.
 */
#include "tools/map/kinds_table.h"

#include <gtest/gtest.h>

#include "program/world/maps/map_file.h"

namespace velquin::tools {
namespace {

TEST(KindsTable, ReadsKindsAndParametersInOrderPastCommentsAndBlankLines) {
    // Mixes tabs, runs of spaces, CRLF endings, a comment after a declaration, a kind without
    // parameters and a last line without a newline; none of these may change the result.
    const char* text =
        "# two kinds\n"
        "\n"
        "kind CreateLamp   # a lamp\n"
        "    text    AnimName\n"
        "\tinteger XPos\n"
        "kind CreateMark\n"
        "kind CreateSign\r\n"
        "  integer   Layer\r\n"
        "  text Words";
    std::string error;
    const std::optional<std::vector<KindDeclaration>> kinds = ParseKindsTable(text, error);
    ASSERT_TRUE(kinds) << error;
    const std::vector<KindDeclaration> expected = {
        {"CreateLamp", {{"AnimName", kMapPropertyString}, {"XPos", kMapPropertyInteger}}},
        {"CreateMark", {}},
        {"CreateSign", {{"Layer", kMapPropertyInteger}, {"Words", kMapPropertyString}}},
    };
    EXPECT_EQ(*kinds, expected);
}

TEST(KindsTable, RefusesAMalformedLineNamingIt) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"kind CreateLamp\n  int XPos\n", "line 2: unknown word \"int\""},
        {"integer XPos\nkind CreateLamp\n", "line 1: parameter XPos before the first kind"},
        {"kind CreateLamp\nkind CreateLamp\n", "line 2: kind CreateLamp is declared twice"},
        {"kind CreateLamp\n text A\n\n integer A\n", "line 4: parameter A of CreateLamp"},
        {"kind\n", "line 1: wanted two words"},
        {"kind CreateLamp\n text Anim Name\n", "line 2: wanted two words"},
        {"Kind CreateLamp\n", "line 1: unknown word \"Kind\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseKindsTable(c.text, error)) << c.text;
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace velquin::tools
