// The program's own exports: the animated-object kind, which the program
// carries beside the standard plug-in, and nothing else of that kind's code.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names the executable's dynamic symbol table defines, as nm reads it.
std::set<std::string> DefinedExports(const std::string& file) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address;
        std::string type;
        std::string name;
        if (fields >> address >> type >> name) {
            names.insert(name);
        }
    }
    pclose(pipe);
    return names;
}

TEST(ProgramExportsTest, TheProgramExportsTheAnimatedObjectKindAndHidesItsHelpers) {
    const std::set<std::string> names = DefinedExports(std::string(VELQUIN_GAME_DIR) + "/Velquin");
    ASSERT_TRUE(names.contains("main")) << "nm read no exports";
    for (const char* kindExport :
         {"CreateAnimObject", "CalcAnimObject", "DestroyAnimObject", "MessageAnimObject"}) {
        EXPECT_TRUE(names.contains(kindExport)) << kindExport;
    }
    for (const std::string& name : names) {
        // The record helpers it shares with the plug-in stay its own.
        EXPECT_EQ(name.find("SetUpRecord"), std::string::npos) << name;
    }
}

}  // namespace
