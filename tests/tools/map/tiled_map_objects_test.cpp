// Object entries as the converter writes them: their parameters in the order
// their kind declares, checked against records put together from the map
// file's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "tests/tools/map/tiled_sources.h"
#include "tools/map/map_writer.h"
#include "tools/map/tiled_map.h"

namespace velquin {
namespace {

using nlohmann::json;
using testing::Chest;
using testing::ChestProperty;
using testing::Converted;
using testing::ObjectOfKind;
using testing::ShuffledSource;
using testing::SampleKinds;

// The reference points into the table that SampleKinds keeps for the whole run, so callers may
// hold on to it. The name must be one the tables declare, because the search result is
// dereferenced directly.
const tools::KindDeclaration& StandardKind(const std::string& createName) {
    const tools::Kinds& kinds = SampleKinds();
    return *std::find_if(kinds.begin(), kinds.end(), [&](const tools::KindDeclaration& kind) {
        return kind.createName == createName;
    });
}

// Three tables of growing size are tried on the same source. With no kinds the message names the
// chest; with the chest's kind alone the conversion gets past it and stops at the door. The last
// table lists the door before the chest, so the order of kinds in the table must not matter.
TEST(TiledMap, ObjectsNeedAKindsTableThatDeclaresTheirKind) {
    std::string error;
    EXPECT_FALSE(tools::ConvertTiledMap(ShuffledSource(), {}, error));
    EXPECT_NE(error.find("\"box\" (id 1): no kinds table declares its type CreateChest"),
              std::string::npos)
        << error;
    EXPECT_FALSE(tools::ConvertTiledMap(ShuffledSource(), {StandardKind("CreateChest")}, error));
    EXPECT_NE(error.find("\"gate\" (id 3): no kinds table declares its type CreateDoor"),
              std::string::npos)
        << error;
    EXPECT_TRUE(tools::ConvertTiledMap(
        ShuffledSource(), {StandardKind("CreateDoor"), StandardKind("CreateChest")}, error))
        << error;
}

// Each case changes one property of the chest in an otherwise convertible source, so a refusal can
// come from that change alone. The message must name the object as well as the parameter, since a
// map can hold many objects with the same parameter names.
TEST(TiledMap, RefusesObjectsThatDoNotFitTheirKindNamingObjectAndParameter) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        std::vector<std::string> mentions;
    };
    // The out-of-range numbers are ones that a careless narrowing would let through: 4294967296
    // cut to 32 bits is 0, UINT64_MAX read as a signed number is -1, and one below INT32_MIN wraps
    // to INT32_MAX. A converter that narrows before it checks the range fails these cases.
    const Case cases[] = {
        {"missing parameter",
         [](json& s) {
             json& properties = Chest(s)["properties"];
             properties.erase(std::find_if(properties.begin(), properties.end(),
                                           [](const json& p) { return p["name"] == "YPos"; }));
         },
         {"\"box\" (id 1)", "YPos", "missing"}},
        {"undeclared property",
         [](json& s) {
             Chest(s)["properties"].push_back({{"name", "Colour"}, {"type", "int"}, {"value", 3}});
         },
         {"\"box\" (id 1)", "Colour"}},
        {"property given twice",
         [](json& s) { Chest(s)["properties"].push_back(ChestProperty(s, "Open")); },
         {"\"box\" (id 1)", "Open", "twice"}},
        {"integer for a text",
         [](json& s) {
             ChestProperty(s, "ChestName") = {{"name", "ChestName"}, {"type", "int"}, {"value", 3}};
         },
         {"\"box\" (id 1)", "ChestName", "text"}},
        {"text for an integer",
         [](json& s) {
             // The text holds digits, yet it must still be refused: a string is not parsed into an
             // integer.
             ChestProperty(s, "XPos") = {{"name", "XPos"}, {"type", "string"}, {"value", "96"}};
         },
         {"\"box\" (id 1)", "XPos", "integer"}},
        {"text without a type for an integer",
         [](json& s) {
             ChestProperty(s, "Layer") = {{"name", "Layer"}, {"value", "0"}};
         },
         {"\"box\" (id 1)", "Layer"}},
        {"float for an integer",
         [](json& s) {
             // The declared type is wrong here, while the case "fraction in an int" keeps the type
             // int and makes the value wrong, so type and value are checked separately.
             ChestProperty(s, "YPos") = {{"name", "YPos"}, {"type", "float"}, {"value", 1.5}};
         },
         {"\"box\" (id 1)", "YPos", "float"}},
        {"fraction in an int",
         [](json& s) { ChestProperty(s, "NumContents")["value"] = 1.5; },
         {"\"box\" (id 1)", "NumContents"}},
        {"int beyond 32 bits",
         [](json& s) { ChestProperty(s, "NumContents")["value"] = 4294967296; },
         {"\"box\" (id 1)", "NumContents"}},
        {"int beyond 63 bits",
         [](json& s) { ChestProperty(s, "NumContents")["value"] = UINT64_MAX; },
         {"\"box\" (id 1)", "NumContents"}},
        {"int below 32 bits",
         [](json& s) { ChestProperty(s, "XPos")["value"] = int64_t{INT32_MIN} - 1; },
         {"\"box\" (id 1)", "XPos"}},
        {"number in a string",
         [](json& s) { ChestProperty(s, "Contents")["value"] = 7; },
         {"\"box\" (id 1)", "Contents"}},
    };
    for (const Case& c : cases) {
        // The source is loaded anew for each case, so damage from one case cannot reach the next.
        json source = ShuffledSource();
        c.damage(source);
        // A fresh string per case keeps an earlier message from satisfying the word search below.
        std::string error;
        EXPECT_FALSE(tools::ConvertTiledMap(source, SampleKinds(), error)) << c.what;
        for (const std::string& word : c.mentions) {
            EXPECT_NE(error.find(word), std::string::npos) << c.what << ": " << error;
        }
    }
}

using Bytes = std::vector<uint8_t>;

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. The
// cast keeps the lowest eight bits of the shifted value.
void PutU32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length goes first and no terminator follows, so "box" becomes 03 00 00 00 and then its three
// letters.
void PutString(Bytes& bytes, const std::string& text) {
    PutU32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// One parameter as an object record holds it: an integer (type 0) or a
// string (type 2).
struct Parameter {
    std::string name;
    // The alternative held decides the type number written to the record. In a braced list 16
    // picks the integer and "box" picks the string.
    std::variant<int32_t, std::string> value;
};

// An object record of the map file, put together from its layout: the record
// length, the Create export and instance names, 16 bytes, the property count
// and the properties.
Bytes ObjectRecord(const std::string& createName, const std::string& instanceName,
                   const std::vector<Parameter>& parameters) {
    // Four bytes are reserved because the length is known once the rest has been appended.
    Bytes record(4, 0);  // the length, filled in last
    PutString(record, createName);
    PutString(record, instanceName);
    // Grows the record by 16 zero bytes, which stand between the instance name and the property
    // count.
    record.resize(record.size() + 16, 0);
    PutU32(record, static_cast<uint32_t>(parameters.size()));
    // Parameters go out in the order given, without sorting, so the caller's list is what states
    // the expected order.
    for (const Parameter& parameter : parameters) {
        PutString(record, parameter.name);
        if (const auto* number = std::get_if<int32_t>(&parameter.value)) {
            PutU32(record, 0);
            // A negative number keeps its two's complement bits: -1 is written as FF FF FF FF.
            PutU32(record, static_cast<uint32_t>(*number));
        } else {
            PutU32(record, 2);
            PutString(record, std::get<std::string>(parameter.value));
        }
    }
    // The length leaves out its own four bytes. For the chest with "Potion" the names, the 16
    // bytes and the count take 42 bytes and the eight properties 167, so 209 is stored, as D1 00
    // 00 00.
    const size_t length = record.size() - 4;
    for (size_t i = 0; i < 4; ++i) {
        record[i] = static_cast<uint8_t>(length >> (8 * i));
    }
    return record;
}

// The part must appear as one unbroken run of bytes, so a single parameter out of place, or one
// wrong byte, makes an object record go unfound. Where in the file it lies is not checked.
bool Holds(const Bytes& file, const Bytes& part) {
    return std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
}

// The record of the shuffled map's chest, in its kind's declared order.
Bytes ShuffledChestRecord(int32_t open, const char* contents) {
    // The fixed values repeat those in shuffled.json, and a change there must be made here too.
    // The opening flag and the contents are arguments because another test replaces them in the
    // source.
    return ObjectRecord("CreateChest", "box",
                        {{"Open", open},
                         {"ChestName", "box"},
                         {"AnimName", "chest.npx"},
                         {"XPos", 16},
                         {"YPos", 32},
                         {"Layer", 0},
                         {"NumContents", 2},
                         {"Contents", contents}});
}

// The expected records are built by this test's own code and not by the writer under test, so an
// error in the writer cannot hide in both sides of the comparison.
TEST(TiledMap, WritesObjectParametersInTheOrderTheirKindDeclares) {
    const Bytes chest = ShuffledChestRecord(0, "Potion");
    const Bytes door = ObjectRecord(
        "CreateDoor", "gate",
        {{"Dir", 2}, {"AnimName", "door.npx"}, {"XPos", 48}, {"YPos", 0}, {"Layer", 0}});
    json shuffled = ShuffledSource();
    const Bytes fromShuffled = tools::WriteMapFile(Converted(shuffled));
    EXPECT_TRUE(Holds(fromShuffled, chest));
    EXPECT_TRUE(Holds(fromShuffled, door));

    // Sorted by name, as Tiled saves them: the same file.
    for (json* object : {&Chest(shuffled), &ObjectOfKind(shuffled, "CreateDoor")}) {
        // A reference, so the sort changes the source itself; a copy would leave the second
        // conversion with the shuffled order and prove nothing.
        json& properties = (*object)["properties"];
        std::sort(properties.begin(), properties.end(),
                  [](const json& a, const json& b) { return a["name"] < b["name"]; });
    }
    // Compares whole files, which also shows that the order of properties affects nothing outside
    // the two records.
    EXPECT_EQ(tools::WriteMapFile(Converted(shuffled)), fromShuffled);
}

// The record must look as if the source had held an int and a string: true is stored as the
// integer 1 with type 0, and the file name as a string with type 2.
TEST(TiledMap, TakesBoolsAsIntegersAndFilesAsTexts) {
    json source = ShuffledSource();
    // Assigning the whole property replaces its type along with its value.
    ChestProperty(source, "Open") = {{"name", "Open"}, {"type", "bool"}, {"value", true}};
    ChestProperty(source, "Contents") = {
        {"name", "Contents"}, {"type", "file"}, {"value", "herb.txt"}};
    EXPECT_TRUE(Holds(tools::WriteMapFile(Converted(source)), ShuffledChestRecord(1, "herb.txt")));
}

}  // namespace
}  // namespace velquin
