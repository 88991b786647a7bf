// Each kinds table that make_map reads must say what its plug-in's GetDLLInfo
// declares: the same kinds in the same order, each with the same parameters,
// order and types.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "plugins/include/plugin_info.h"
#include "tools/map/kinds_table.h"
#include "tools/map/tiled_map.h"

namespace velquin::tools {
namespace {

// One check to make: a library to load and the table that must match it.
struct DeclaredKinds {
    std::string plugin;  // the built library
    std::string table;   // its kinds table
};

// The (plug-in, kinds table) pairs that the build lists, one a line.
std::vector<DeclaredKinds> ListedPairs() {
    // A list that cannot be opened gives no pairs, which the tests catch by asserting on the
    // result.
    std::ifstream in(VELQUIN_DECLARED_KINDS);
    std::vector<DeclaredKinds> pairs;
    for (std::string line; std::getline(in, line);) {
        // The first tab parts library from table, so paths may hold spaces. A line without a tab
        // is skipped.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
    }
    return pairs;
}

Kinds TableAt(const std::string& path) {
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<Kinds> kinds = ParseKindsTable(text, error);
    // The failure is recorded but does not stop the test. The empty table returned then makes each
    // declared kind show up as a difference.
    EXPECT_TRUE(kinds) << path << ": " << error;
    return kinds.value_or(Kinds{});
}

// What the library's GetDLLInfo declares, as a kinds table would say it.
Kinds DeclaredBy(const std::string& library) {
    // RTLD_NOW makes an unresolved symbol fail here with a message instead of at a later call.
    // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded after it.
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        ADD_FAILURE() << library << ": " << dlerror();
        return {};
    }
    Kinds kinds;
    if (auto getInfo = reinterpret_cast<GetDLLInfoFunction>(dlsym(module, "GetDLLInfo"))) {
        // Zeroed first, so a library that fills in nothing declares no kinds instead of leaving a
        // random count.
        PluginInfo info{};
        getInfo(&info);
        for (uint32_t k = 0; k < info.kindCount; ++k) {
            KindDeclaration kind{info.createNames[k], {}};
            // createNames and kinds run in parallel: entry k of one belongs to entry k of the
            // other.
            const KindInfo& declared = info.kinds[k];
            for (uint32_t p = 0; p < declared.propertyCount; ++p) {
                kind.parameters.push_back(
                    {declared.propertyNames[p], static_cast<int32_t>(declared.propertyTypes[p])});
            }
            kinds.push_back(kind);
        }
    } else {
        ADD_FAILURE() << library << " has no GetDLLInfo";
    }
    // Unloading comes after the last read of info, since the arrays it points to may lie in the
    // library itself.
    dlclose(module);
    return kinds;
}

// Puts "nothing" in place of an entry past the end, so lists of unequal length can be compared
// index by index.
template <typename T>
std::string Shown(const std::vector<T>& list, size_t index, std::string (*show)(const T&)) {
    return index < list.size() ? show(list[index]) : "nothing";
}

std::string ShowKind(const KindDeclaration& kind) {
    return kind.createName;
}

std::string ShowParameter(const KindParameter& parameter) {
    return std::string(KindTypeWord(parameter.type)) + " " + parameter.name;
}

// Where the table and the declaration part, one line each.
std::vector<std::string> Differences(const Kinds& table, const Kinds& declared) {
    std::vector<std::string> differences;
    // Running to the longer length reports extra kinds on either side. Kinds are matched by
    // position, so one left out near the front makes the later ones differ too.
    for (size_t k = 0; k < std::max(table.size(), declared.size()); ++k) {
        const std::string inTable = Shown(table, k, ShowKind);
        const std::string inPlugin = Shown(declared, k, ShowKind);
        if (inTable != inPlugin) {
            differences.push_back("kind " + std::to_string(k + 1) + ": the table has " + inTable +
                                  ", the plug-in " + inPlugin);
            // Parameters of two different kinds are not worth comparing. This also keeps the
            // indexing below in range: past the end of one list its name reads "nothing", which
            // differs from the other's kind.
            continue;
        }
        const std::vector<KindParameter>& mine = table[k].parameters;
        const std::vector<KindParameter>& theirs = declared[k].parameters;
        for (size_t p = 0; p < std::max(mine.size(), theirs.size()); ++p) {
            // The length tests must come first, as they keep mine[p] and theirs[p] from being read
            // past the end.
            if (p >= mine.size() || p >= theirs.size() || mine[p] != theirs[p]) {
                differences.push_back(inTable + " parameter " + std::to_string(p + 1) +
                                      ": the table has " + Shown(mine, p, ShowParameter) +
                                      ", the plug-in " + Shown(theirs, p, ShowParameter));
            }
        }
    }
    return differences;
}

// Gives an empty string for no differences. Comparing one string lets a failing test show all the
// lines at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) {
        out << line << "\n";
    }
    return out.str();
}

TEST(DeclaredKinds, EveryKindsTableSaysWhatItsPlugInDeclares) {
    const std::vector<DeclaredKinds> pairs = ListedPairs();
    ASSERT_FALSE(pairs.empty()) << VELQUIN_DECLARED_KINDS;
    for (const DeclaredKinds& pair : pairs) {
        const Kinds declared = DeclaredBy(pair.plugin);
        // An empty declaration would agree with an empty table, so it counts as a failure by
        // itself.
        EXPECT_FALSE(declared.empty()) << pair.plugin;
        EXPECT_EQ(Joined(Differences(TableAt(pair.table), declared)), "")
            << pair.table << " against " << pair.plugin;
    }
}

TEST(DeclaredKinds, AWrongTableIsCaught) {
    const std::vector<DeclaredKinds> pairs = ListedPairs();
    // The deliberately wrong table is set against the plug-in whose real table is
    // PlayTester.kinds, so that pair must be in the build's list.
    const auto tester = std::find_if(pairs.begin(), pairs.end(), [](const DeclaredKinds& pair) {
        return pair.table.ends_with("/PlayTester.kinds");
    });
    ASSERT_NE(tester, pairs.end());
    const Kinds wrong =
        TableAt(std::string(VELQUIN_SOURCE_DIR) + "/tests/tools/map/wrong_play_tester.kinds");
    // Each sort of mismatch appears here. Swapping Label and Count gives two lines, because
    // parameters are compared by position; the rest are a surplus parameter, a wrong type and a
    // surplus kind.
    EXPECT_EQ(Joined(Differences(wrong, DeclaredBy(tester->plugin))),
              "CreatePlayProbe parameter 1: the table has text Label, the plug-in integer Count\n"
              "CreatePlayProbe parameter 2: the table has integer Count, the plug-in text Label\n"
              "CreatePlayProbe parameter 5: the table has integer Spare, the plug-in nothing\n"
              "CreateStatusProbe parameter 3: the table has text Strength, the plug-in integer "
              "Strength\n"
              "kind 4: the table has CreateGhost, the plug-in nothing\n");
}

}  // namespace
}  // namespace velquin::tools
