// The program's rooms as the source tree has them: each folder under program/
// is a room, and a room's includes of another room are its arrows. The rooms
// must form layers (no cycle), with the program-wide state in core/ at the
// bottom and the start-up in main/ at the top; tests and benchmarks sit in
// folders that mirror the rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostFilesInARoom = 15;

using RoomGraph = std::map<std::string, std::set<std::string>>;

fs::path SourceDir() {
    return fs::path(VELQUIN_SOURCE_DIR);
}

bool IsSourceFile(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

std::string RoomOf(const fs::path& relativeFile) {
    return relativeFile.parent_path().generic_string();
}

// Every room under program/ with the rooms its files include.
RoomGraph ReadRoomGraph() {
    static const std::regex include(R"(^\s*#\s*include\s+"(program/[^"]+)\")");
    RoomGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "program")) {
        if (!entry.is_regular_file() || !IsSourceFile(entry.path())) {
            continue;
        }
        const std::string room = RoomOf(fs::relative(entry.path(), SourceDir()));
        std::set<std::string>& arrows = graph[room];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, include)) {
                const std::string target = RoomOf(fs::path(match[1].str()));
                if (target != room) {
                    arrows.insert(target);
                }
            }
        }
    }
    return graph;
}

// One cycle of rooms as "a -> b -> a", or empty when the graph has none.
std::string FindCycle(const RoomGraph& graph) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string cycle;
    auto visit = [&](auto& self, const std::string& room) -> bool {
        marks[room] = Mark::OnPath;
        path.push_back(room);
        auto found = graph.find(room);
        if (found != graph.end()) {
            for (const std::string& next : found->second) {
                if (marks[next] == Mark::OnPath) {
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end();
                         ++it) {
                        cycle += *it + " -> ";
                    }
                    cycle += next;
                    return true;
                }
                if (marks[next] == Mark::Unseen && self(self, next)) {
                    return true;
                }
            }
        }
        path.pop_back();
        marks[room] = Mark::Done;
        return false;
    };
    for (const auto& [room, arrows] : graph) {
        if (marks[room] == Mark::Unseen && visit(visit, room)) {
            break;
        }
    }
    return cycle;
}

TEST(ProgramLayout, TheRoomsIncludeOneAnotherWithoutACycle) {
    const RoomGraph graph = ReadRoomGraph();
    ASSERT_GT(graph.size(), 1u);
    EXPECT_EQ(FindCycle(graph), "");
}

TEST(ProgramLayout, FindCycleNamesTheRoomsOfACycle) {
    const RoomGraph graph = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(FindCycle(graph), "a -> b -> c -> a");
    EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}), "");
}

TEST(ProgramLayout, CoreIncludesNoOtherRoomAndNoRoomIncludesMain) {
    const RoomGraph graph = ReadRoomGraph();
    ASSERT_TRUE(graph.count("program/core"));
    EXPECT_EQ(graph.at("program/core"), std::set<std::string>{});
    for (const auto& [room, arrows] : graph) {
        EXPECT_FALSE(arrows.count("program/main")) << room << " includes the start-up";
    }
}

TEST(ProgramLayout, NoRoomHoldsMoreThanAHandfulOfFiles) {
    std::map<std::string, size_t> counts;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "program")) {
        if (entry.is_regular_file() && IsSourceFile(entry.path())) {
            ++counts[RoomOf(fs::relative(entry.path(), SourceDir()))];
        }
    }
    for (const auto& [room, count] : counts) {
        EXPECT_LE(count, kMostFilesInARoom) << room << " wants splitting by area";
    }
}

// A folder of tests, fuzz targets or benchmarks names the room it covers.
TEST(ProgramLayout, TestsAndBenchmarksMirrorTheRooms) {
    static const std::regex covering(R"(_(test|fuzz|bench)\.cpp$)");
    for (const char* top : {"tests", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / top / "program")) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !std::regex_search(name, covering)) {
                continue;
            }
            fs::path folder = fs::relative(entry.path().parent_path(), SourceDir() / top);
            if (folder == "program") {
                continue;  // the tests of the program as a whole
            }
            EXPECT_TRUE(fs::is_directory(SourceDir() / folder))
                << top << "/" << folder.generic_string() << "/" << name
                << " has no room of that name";
        }
    }
}

}  // namespace
