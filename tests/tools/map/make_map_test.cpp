// make_map run as the built program: its kinds tables on the command line,
// its refusals, and maps that come out of Tiled's own export unchanged.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/captured_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velquin::testing::CapturedRun;
using velquin::testing::FileContents;

const std::string kSource = VELQUIN_SOURCE_DIR;
// Built from kSource, which must stay defined above it: globals of one source file are initialised
// in the order of their definitions.
const std::string kStandardKinds = kSource + "/plugins/standard/standard.kinds";
const std::string kTownsfolkKinds = kSource + "/sample/plugins/townsfolk/townsfolk.kinds";
const std::string kShuffled = kSource + "/tests/tools/map/shuffled.json";

// Quotes a word for the shell. The text must not hold a single quote itself.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class MakeMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/velquin-make-map-XXXXXX";
        work_ = mkdtemp(pattern);
        captured_ = work_ / "captured";
        fs::create_directory(captured_);
    }
    void TearDown() override { fs::remove_all(work_); }

    CapturedRun Run(const std::string& command) const {
        // Starting in the work folder lets tests use bare names such as "out.map" and keeps what
        // the programs write there, where TearDown removes it.
        return velquin::testing::RunCapturing("cd " + Quoted(work_.string()) + " && " + command,
                                              captured_);
    }

    CapturedRun MakeMap(const std::vector<std::string>& arguments) const {
        std::string command = Quoted(TOOL_make_map);
        for (const std::string& argument : arguments) {
            command += " " + Quoted(argument);
        }
        return Run(command);
    }

    fs::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a program reads it. Binary mode keeps the line endings as given.
        std::ofstream(work_ / name, std::ios::binary) << text;
        return work_ / name;
    }

    fs::path work_;
    fs::path captured_;
};

TEST_F(MakeMapTest, ReadsEveryKindsTableGiven) {
    const CapturedRun run = MakeMap({"--kinds", kSource + "/tests/program/world/probe/Probe.kinds",
                                     "--kinds", kStandardKinds, kShuffled, "out.map"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The length of 10 is given because the mark ends in a zero byte after its nine letters;
    // without it the string would stop before that byte.
    EXPECT_TRUE(FileContents(work_ / "out.map").starts_with(std::string("TreluxMap\0", 10)));
}

TEST_F(MakeMapTest, RefusesBadKindsTablesAndObjectsWithoutWritingTheMap) {
    json missingParameter = json::parse(FileContents(kShuffled));
    // A reference into missingParameter, so the erase below changes the document that is written
    // out.
    json& chest = missingParameter["layers"][0]["layers"][3]["objects"][0];
    // Guards the fixed indices above: if shuffled.json is rearranged, the test stops here instead
    // of damaging some other object.
    ASSERT_EQ(chest["name"], "box");
    chest["properties"].erase(0);  // XPos
    Write("missing.json", missingParameter.dump());
    Write("bad.kinds", "kind CreateChest\n  number XPos\n");

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // 1 where a table or map is refused, 2 where the command line itself is wrong and the
        // usage text is shown.
        int exitCode;
        std::vector<std::string> mentions;
    };
    // The cases share one work folder, and none may leave an out.map. The same table given twice
    // serves as the kind declared in two tables, and a second "--kinds" is not taken as the name
    // of a table.
    const Case cases[] = {
        {"no kinds table", {kShuffled, "out.map"}, 1, {"\"box\"", "CreateChest"}},
        {"missing table", {"--kinds", "none.kinds", kShuffled, "out.map"}, 1, {"none.kinds"}},
        {"malformed table",
         {"--kinds", "bad.kinds", kShuffled, "out.map"},
         1,
         {"bad.kinds", "line 2", "number"}},
        {"kind in two tables",
         {"--kinds", kStandardKinds, "--kinds", kStandardKinds, kShuffled, "out.map"},
         1,
         {"CreateChest", "declared in"}},
        {"missing parameter",
         {"--kinds", kStandardKinds, "missing.json", "out.map"},
         1,
         {"missing.json", "\"box\"", "XPos"}},
        {"kinds without a table", {kShuffled, "out.map", "--kinds"}, 2, {"usage: make_map"}},
        {"kinds after the files",
         {kShuffled, "out.map", "--kinds", kStandardKinds},
         2,
         {"usage: make_map"}},
        {"kinds naming an option",
         {"--kinds", "--kinds", kShuffled, "out.map"},
         2,
         {"usage: make_map"}},
    };
    for (const Case& c : cases) {
        const CapturedRun run = MakeMap(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        for (const std::string& word : c.mentions) {
            // Each listed word has to appear in the error output, in whatever order.
            EXPECT_NE(run.err.find(word), std::string::npos) << c.what << ": " << run.err;
        }
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_FALSE(fs::exists(work_ / "out.map")) << c.what;
    }
}

bool TiledIsInstalled() {
    // The shell's "command -v" succeeds only if it finds the program, and it does so without
    // starting Tiled.
    return std::system("command -v tiled >/dev/null 2>&1") == 0;
}

// The names of the first CreateChest's properties, in the source's order.
std::vector<std::string> ChestPropertyOrder(const json& source) {
    std::vector<std::string> names;
    for (const json& group : source["layers"]) {
        // Looks exactly two levels down, at the objects of layers inside top-level groups. A layer
        // without the key counts as having an empty list.
        for (const json& child : group.value("layers", json::array())) {
            for (const json& object : child.value("objects", json::array())) {
                // Once names is filled, later chests are passed over.
                if (object.value("type", "") == "CreateChest" && names.empty()) {
                    for (const json& property : object["properties"]) {
                        names.push_back(property["name"]);
                    }
                }
            }
        }
    }
    return names;
}

// Tiled saves a map with each object's properties sorted by name; the map file
// made from its save must be the one made from the source.
TEST_F(MakeMapTest, AMapSavedByTiledConvertsToTheSameBytes) {
    if (!TiledIsInstalled()) {
        GTEST_SKIP() << "tiled is not installed (scripts/install-deps installs it)";
    }
    // Qt's runtime files and Tiled's settings go to private folders.
    std::string environment = "QT_QPA_PLATFORM=offscreen";
    for (const auto& [variable, folder] :
         {std::pair{"XDG_RUNTIME_DIR", "runtime"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"}}) {
        fs::create_directory(work_ / folder);
        // The XDG rules ask for a runtime folder that only its owner can use.
        fs::permissions(work_ / folder, fs::perms::owner_all);
        // Adds an assignment in front of the command, so it holds for the Tiled run alone and not
        // for this process or make_map.
        environment += std::string(" ") + variable + "=" + Quoted((work_ / folder).string());
    }
    for (const std::string& path : {kSource + "/sample/maps/town.json", kShuffled}) {
        SCOPED_TRACE(path);
        // Exported beside the source copy, so that file properties, which
        // Tiled writes relative to the map, keep their text.
        fs::copy_file(path, work_ / "source.json", fs::copy_options::overwrite_existing);
        // Without this, the save from the first map could pass for the second one's if Tiled wrote
        // nothing.
        fs::remove(work_ / "saved.json");
        const CapturedRun save =
            Run(environment + " tiled --export-map json source.json saved.json");
        ASSERT_EQ(save.exitCode, 0) << save.err;
        const json source = json::parse(FileContents(work_ / "source.json"));
        // The false turns exceptions off, so broken output becomes a discarded value that the next
        // line reports.
        const json saved = json::parse(FileContents(work_ / "saved.json"), nullptr, false);
        ASSERT_FALSE(saved.is_discarded());
        // Shows that Tiled really reordered the properties of this map; otherwise equal map files
        // would prove nothing about order. The town map is not held to this.
        if (path == kShuffled) {
            EXPECT_NE(ChestPropertyOrder(saved), ChestPropertyOrder(source));
        }

        for (const char* name : {"source", "saved"}) {
            const std::string from = std::string(name) + ".json";
            // Both tables are given for either map, so the two conversions differ in their input
            // file alone.
            const CapturedRun run = MakeMap({"--kinds", kStandardKinds, "--kinds", kTownsfolkKinds,
                                             from, std::string(name) + ".map"});
            ASSERT_EQ(run.exitCode, 0) << from << ": " << run.err;
        }
        const std::string fromSource = FileContents(work_ / "source.map");
        // Two empty files would be equal as well.
        EXPECT_FALSE(fromSource.empty());
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not the bytes
        // of both maps.
        EXPECT_TRUE(fromSource == FileContents(work_ / "saved.map"))
            << "the map file made from Tiled's save differs";
    }
}

}  // namespace
