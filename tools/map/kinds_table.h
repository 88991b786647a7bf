// Kinds tables: what a plug-in declares to maps, as text beside the plug-in,
// so that make_map can write each object's parameters in the order its kind
// receives them.
//
// A kinds table is read line by line:
//
//   # a comment runs from '#' to the end of the line; blank lines do nothing
//   kind CreateChest        a kind: the Create export that an object's type names
//     integer Open          its parameters, one a line, in the order the kind
//     text ChestName        receives them: "integer" or "text", then the name
//
// Names are single words and case-sensitive. A kind may have no parameters; a
// kind or a parameter named twice is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::tools {

struct KindParameter {
    std::string name;
    // kMapPropertyInteger or kMapPropertyString, as in the map file.
    int32_t type = 0;

    bool operator==(const KindParameter&) const = default;
};

struct KindDeclaration {
    std::string createName;
    std::vector<KindParameter> parameters;

    bool operator==(const KindDeclaration&) const = default;
};

// The kinds of one table in its order, or nothing with `error` naming the
// line and what is wrong with it.
std::optional<std::vector<KindDeclaration>> ParseKindsTable(std::string_view text,
                                                            std::string& error);

// The word a table uses for a parameter type.
const char* KindTypeWord(int32_t type);

}  // namespace velquin::tools
