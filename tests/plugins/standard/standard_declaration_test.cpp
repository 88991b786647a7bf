// The standard plug-in, as the game folder holds it, declares to the program
// what its kinds table tells the map compiler: the same kinds in the same
// order, each with the same parameters, order and types, and the one word
// "unused".
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/include/plugin_info.h"

namespace velquin::testing {
namespace {

// One kind as a line list: "CreateChest", then "integer Open", "text ChestName", ...
using KindLines = std::vector<std::string>;

// The kinds of the table, read here from its plain form: "kind NAME" starts a
// kind, "integer NAME" and "text NAME" are its parameters, '#' starts a comment.
std::vector<KindLines> KindsOfTable(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<KindLines> kinds;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        std::string name;
        if (!(words >> word)) {
            continue;
        }
        EXPECT_TRUE(words >> name) << line;
        if (word == "kind") {
            kinds.push_back({name});
        } else if (!kinds.empty() && (word == "integer" || word == "text")) {
            kinds.back().push_back(word + " " + name);
        } else {
            ADD_FAILURE() << path << ": " << line;
        }
    }
    return kinds;
}

std::string TypeWord(uint32_t type) {
    switch (type) {
        case kPropertyInteger:
            return "integer";
        case kPropertyText:
            return "text";
        default:
            return "type " + std::to_string(type);
    }
}

class StandardDeclarationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = std::string(VELQUIN_GAME_DIR) + "/standard.so";
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
        auto getInfo = reinterpret_cast<GetDLLInfoFunction>(dlsym(module_, "GetDLLInfo"));
        ASSERT_NE(getInfo, nullptr) << path << " exports no GetDLLInfo";
        getInfo(&info_);
    }

    void TearDown() override {
        if (module_ != nullptr) {
            dlclose(module_);
        }
    }

    std::vector<KindLines> DeclaredKinds() const {
        std::vector<KindLines> kinds;
        for (uint32_t k = 0; k < info_.kindCount; ++k) {
            KindLines kind{info_.createNames[k]};
            const KindInfo& declared = info_.kinds[k];
            for (uint32_t p = 0; p < declared.propertyCount; ++p) {
                kind.push_back(TypeWord(declared.propertyTypes[p]) + " " +
                               declared.propertyNames[p]);
            }
            kinds.push_back(kind);
        }
        return kinds;
    }

    void* module_ = nullptr;
    PluginInfo info_{};
};

TEST_F(StandardDeclarationTest, ListsTheSingleWordUnused) {
    ASSERT_EQ(info_.noteCount, 1u);
    EXPECT_STREQ(info_.notes[0], "unused");
}

TEST_F(StandardDeclarationTest, DeclaresEveryKindOfItsTableWithItsParametersInOrder) {
    const std::vector<KindLines> table =
        KindsOfTable(std::string(VELQUIN_SOURCE_DIR) + "/plugins/standard/standard.kinds");
    EXPECT_EQ(table.size(), 12u) << "the table holds the twelve map kinds";
    EXPECT_EQ(DeclaredKinds(), table);
}

}  // namespace
}  // namespace velquin::testing
