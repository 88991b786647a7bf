// Map entries checked against their kind's declaration as the play mode
// spawns them, through the PlayTester plug-in in the program's registry.
#include "program/world/maps/map_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

// Refusals finds its lines by this text, and the parameterised test also builds its expected line
// from it. The test of the other entries spells the same words out, so a new wording has to change
// in both places.
constexpr const char* kNotMade = " is not made: ";

// Carries a number under the raw type, with an empty text. The cases below expect it to pass where
// a number is declared and to be refused as a number where a text is declared.
MapProperty RawProperty(std::string name, int32_t value) {
    return {std::move(name), kMapPropertyRaw, value, {}};
}

// An entry of type 9 is expected to count as no value at all: its slot is filled as if the
// property were absent, and it is not refused for its type.
MapProperty ValuelessProperty(std::string name) {
    return {std::move(name), 9, 0, {}};
}

// The debug log lines that tell of entries not made.
std::vector<std::string> Refusals(const os::DebugLogCapture& log) {
    // The order of the log is kept, so a test can compare the whole list and notice an extra or a
    // doubled refusal.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.find(kNotMade) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// One of created and reason is empty in each case, and an empty created selects the refusal branch
// of the test. The label also names the map file and the test itself.
struct FitCase {
    const char* label;
    std::vector<MapProperty> properties;
    // The probe's log line when it is made, or empty when it is refused.
    std::string created;
    // The reason the debug log gives when it is refused.
    std::string reason;
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the bytes of the struct.
void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.label;
}

class DeclarationFitTest : public PlayTest, public ::testing::WithParamInterface<FitCase> {};

// Writes a map with a single entry, loads it through the services and compares two logs: the
// probe's own lines, which tell that it was made, and the debug log, which tells why it was not.
TEST_P(DeclarationFitTest, DecidesWhetherTheProbeIsMade) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    // Empties the probe log, so that the next TakeLog holds just what loading the map adds.
    TakeLog();
    // The capture has to exist before LoadMap, or the refusal written during the load would be
    // missed.
    const os::DebugLogCapture log;
    const std::string name = WriteProbeMap(GetParam().label, {ProbeEntry(GetParam().properties)});
    services().LoadMap(name.c_str());

    const std::vector<std::string> made = TakeLog();
    if (GetParam().created.empty()) {
        // The streamed front() is evaluated only when the check fails, and then the list has an
        // element; on an empty list it is not reached.
        EXPECT_TRUE(made.empty()) << made.front();
        // Layers are numbered from 0 but objects and properties from 1, so the first entry of the
        // map reads as layer 0 object 1.
        EXPECT_EQ(
            Refusals(log),
            (std::vector<std::string>{name + ": layer 0 object 1 (CreatePlayProbe \"probe\")" +
                                      kNotMade + GetParam().reason}));
    } else {
        EXPECT_EQ(made, (std::vector<std::string>{GetParam().created}));
        EXPECT_TRUE(Refusals(log).empty()) << Refusals(log).front();
    }
}

// The kind declares number, text, number, text. Missing places are padded with 0 or null, as in 4
// null 0 null, and properties past the fourth are neither checked nor shown. The raw value 0x1234
// appears as 4660.
INSTANTIATE_TEST_SUITE_P(
    Entries, DeclarationFitTest,
    ::testing::Values(
        FitCase{"text-for-number",
                {TextProperty("Count", "7"), TextProperty("Label", "a")},
                "",
                "property 1 \"Count\" is a text where the kind declares a number"},
        FitCase{"number-for-text",
                {IntProperty("Count", 1), IntProperty("Label", 5)},
                "",
                "property 2 \"Label\" is a number where the kind declares a text"},
        FitCase{"raw-for-text",
                {IntProperty("Count", 1), RawProperty("Label", 5)},
                "",
                "property 2 \"Label\" is a number where the kind declares a text"},
        FitCase{"last-declared-wrong",
                {IntProperty("Count", 1), TextProperty("Label", "a"), IntProperty("Extra", 2),
                 IntProperty("Tail", 3)},
                "",
                "property 4 \"Tail\" is a number where the kind declares a text"},
        FitCase{"raw-for-number",
                {RawProperty("Count", 0x1234), TextProperty("Label", "a")},
                "create 30 probe 4660 \"a\" 0 null",
                ""},
        FitCase{"missing-padded", {IntProperty("Count", 4)}, "create 30 probe 4 null 0 null", ""},
        FitCase{"valueless-is-missing",
                {IntProperty("Count", 4), ValuelessProperty("Label"), ValuelessProperty("Extra")},
                "create 30 probe 4 null 0 null",
                ""},
        FitCase{"extras-unchecked",
                {IntProperty("Count", 1), TextProperty("Label", "a"), IntProperty("Extra", 2),
                 TextProperty("Tail", "b"), TextProperty("More", "c"), IntProperty("Last", 9)},
                "create 30 probe 1 \"a\" 2 \"b\"",
                ""}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        // GoogleTest takes letters, digits and underscores in the name of a parameterised test, so
        // the hyphens of the label have to go.
        std::string name = info.param.label;
        std::ranges::replace(name, '-', '_');
        return name;
    });

// A refusal concerns one entry: the entries before and after it, on the same layer or another, are
// still made.
TEST_F(PlayTest, ARefusedEntryLeavesTheOthersOfItsMap) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    MapFile file = EmptyMap(8, 8, 2);
    file.plugins = {kPlayTesterLibrary};
    MapObjectEntry wrong = ProbeEntry({IntProperty("Count", 2), IntProperty("Label", 3)});
    wrong.instanceName = "crate";
    file.layers[0].objects = {ProbeEntry({IntProperty("Count", 1)}), wrong};
    // Here the refused entry comes first on its layer, whereas on layer 0 it comes last.
    file.layers[1].objects = {ProbeEntry({TextProperty("Count", "x")}),
                              ProbeEntry({IntProperty("Count", 4)})};
    TakeLog();
    const os::DebugLogCapture log;
    const std::string name = WriteMap("refused", file);
    services().LoadMap(name.c_str());
    // The two probes get the adjoining handles 30 and 29, so the refused entry between them used
    // up none.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 30 probe 1 null 0 null",
                                                   "create 29 probe 4 null 0 null"}));
    EXPECT_EQ(Refusals(log),
              (std::vector<std::string>{
                  name + ": layer 0 object 2 (CreatePlayProbe \"crate\") is not made: property 2 "
                         "\"Label\" is a number where the kind declares a text",
                  name + ": layer 1 object 1 (CreatePlayProbe \"probe\") is not made: property 1 "
                         "\"Count\" is a text where the kind declares a number"}));
    // The two probes made and the object that was live before the map was loaded.
    EXPECT_EQ(Objects(play).LiveCount(), 3u);
}

// Without a declaration there is nothing to check or pad against. The probe reads its slots by the
// layout text in the first one: tii stands for that text and two numbers, it for a number and a
// text.
TEST_F(PlayTest, AKindThatDeclaresNothingReceivesItsPropertiesAsStored) {
    PlayMode* play = OpenPlay();
    play->MakeCurrent();
    TakeLog();
    const os::DebugLogCapture log;
    const std::string name = WriteProbeMap(
        "loose", {ProbeEntry({TextProperty("Layout", "tii"), TextProperty("Word", "word"),
                              IntProperty("Five", 5), RawProperty("Minus", -2)},
                             "CreateLooseProbe"),
                  ProbeEntry({TextProperty("Layout", "it"), IntProperty("Three", 3),
                              TextProperty("Word", "x")},
                             "CreateLooseProbe")});
    services().LoadMap(name.c_str());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 30 loose \"word\" 5 -2",
                                                   "create 29 loose 3 \"x\""}));
    EXPECT_TRUE(Refusals(log).empty()) << Refusals(log).front();
}

}  // namespace
}  // namespace velquin::testing
