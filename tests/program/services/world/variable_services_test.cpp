/*
 * Runs the variable services the way a plug-in would, through the function table that
 * GetEngineServices returns. The fixture makes the service tables before each test and deletes
 * them afterwards. Tests write through that table, then read back through it or count the entries
 * of the table that should have received the write. Scope 1 reaches the settings table, while the
 * other scopes tried here, 0, 2, -1 and 255, reach whatever table CurrentWorldTables().variables
 * points at. That pointer has to be set by the test itself, and without it those scopes give null
 * answers.
 */
#include <gtest/gtest.h>

#include "os/files/game_files.h"
#include "os/system/library.h"
#include "plugins/include/plugin_info.h"
#include "program/main/service_tables.h"
#include "program/services/table/program_services.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

constexpr int32_t kGame = 0;
constexpr int32_t kSettings = 1;

// The settings table made as at start-up, reached through the plug-ins' table.
class VariableServices : public ::testing::Test {
  protected:
    void SetUp() override { CreateServiceTables(); }
    void TearDown() override {
        // Tests point this at a VariableTable on their own stack, which is already destroyed when
        // TearDown runs, so the pointer must not outlive the test.
        CurrentWorldTables().variables = nullptr;
        DeleteServiceTables();
    }
    // Writes one variable of each type to the scope.
    void DeclareEach(int32_t scope) {
        // ExpectNullAnswers looks for these same four names, so both lists must change together.
        // Each value differs from its type's null answer, so a stored variable can't be mistaken
        // for an absent one.
        services_.DeclareStringVariable(scope, "S", "text");
        services_.DeclareIntVariable(scope, "I", 12);
        services_.DeclareBoolVariable(scope, "B", 1);
        services_.DeclareFloatVariable(scope, "F", 0.5f);
    }
    // Asks all four getters for each of the four names, 16 reads in all, so a value that landed in
    // the field of another type would show as well.
    void ExpectNullAnswers(int32_t scope) {
        for (const char* name : {"S", "I", "B", "F"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(services_.GetStringVariable(scope, name), nullptr);
            EXPECT_EQ(services_.GetIntVariable(scope, name), 0);
            EXPECT_FALSE(services_.GetBoolVariable(scope, name));
            EXPECT_EQ(services_.GetFloatVariable(scope, name), 0.0f);
        }
    }
    // Bound when the fixture is constructed, before SetUp runs, and still called in one test after
    // the service tables are deleted.
    const EngineServices& services_ = GetEngineServices();
};

TEST_F(VariableServices, SettingsScopeKeepsWhatIsDeclared) {
    DeclareEach(kSettings);
    EXPECT_STREQ(services_.GetStringVariable(kSettings, "S"), "text");
    EXPECT_EQ(services_.GetIntVariable(kSettings, "I"), 12);
    EXPECT_TRUE(services_.GetBoolVariable(kSettings, "B"));
    EXPECT_EQ(services_.GetFloatVariable(kSettings, "F"), 0.5f);
    EXPECT_EQ(SettingsVariables()->Count(), 4u);
}

class GameScopeWithoutTable : public VariableServices,
                              public ::testing::WithParamInterface<int32_t> {};

// Scope 0 is tried with no table installed, and so are three numbers that are neither 0 nor 1.
TEST_P(GameScopeWithoutTable, WritesDoNothingAndReadsAnswerNull) {
    const int32_t scope = GetParam();
    DeclareEach(scope);
    services_.SetIntVariable(scope, "I", 3);
    services_.SetStringVariable(scope, "S", "x");
    services_.SetBoolVariable(scope, "B", 1);
    services_.SetFloatVariable(scope, "F", 1.0f);
    services_.DeleteVariable(scope, "I");
    services_.ClearVariables(scope, 0);
    ExpectNullAnswers(scope);
    // A count of 0 shows that the writes were dropped and did not fall through to the settings
    // table.
    EXPECT_EQ(SettingsVariables()->Count(), 0u);
}

class GameScopeWithTable : public VariableServices,
                           public ::testing::WithParamInterface<int32_t> {};

TEST_P(GameScopeWithTable, ReachesTheCurrentGameTable) {
    VariableTable game;
    // The services write straight into this local table, so its count can be checked without going
    // through them.
    CurrentWorldTables().variables = &game;
    DeclareEach(GetParam());
    EXPECT_EQ(game.Count(), 4u);
    EXPECT_EQ(SettingsVariables()->Count(), 0u);
    // Written under the parameter's scope but read under scope 0: with the parameter 255, this
    // finds 12 only if both numbers reach the same table.
    EXPECT_EQ(services_.GetIntVariable(kGame, "I"), 12);
    EXPECT_STREQ(services_.GetStringVariable(GetParam(), "S"), "text");
}

// Any value may be added here except 1, which is the settings scope and would fail both suites.
INSTANTIATE_TEST_SUITE_P(Scopes, GameScopeWithoutTable, ::testing::Values(0, 2, -1, 255));
INSTANTIATE_TEST_SUITE_P(Scopes, GameScopeWithTable, ::testing::Values(0, 2, -1, 255));

TEST_F(VariableServices, WithoutSettingsTableEveryServiceGivesItsNullAnswer) {
    // TearDown calls this again after the test, so deleting tables that are already gone has to
    // work.
    DeleteServiceTables();
    DeclareEach(kSettings);
    services_.ClearVariables(kSettings, 0);
    ExpectNullAnswers(kSettings);
}

TEST_F(VariableServices, DeclareKeepsAndSetReplaces) {
    services_.DeclareIntVariable(kSettings, "X", 5);
    // The second declaration finds X present and leaves it at 5; only the Set call below brings in
    // 7.
    services_.DeclareIntVariable(kSettings, "X", 7);
    EXPECT_EQ(services_.GetIntVariable(kSettings, "X"), 5);
    services_.SetIntVariable(kSettings, "X", 7);
    EXPECT_EQ(services_.GetIntVariable(kSettings, "X"), 7);
}

TEST_F(VariableServices, GettersReadTheirOwnFieldWhateverTheType) {
    services_.SetIntVariable(kSettings, "V", 9);
    // Setting the text does not convert or clear the number: V then holds 9 and "nine" side by
    // side, and its bool and float, which were not written, still give their null answers.
    services_.SetStringVariable(kSettings, "V", "nine");
    EXPECT_EQ(services_.GetIntVariable(kSettings, "V"), 9);
    EXPECT_STREQ(services_.GetStringVariable(kSettings, "V"), "nine");
    EXPECT_FALSE(services_.GetBoolVariable(kSettings, "V"));
    EXPECT_EQ(services_.GetFloatVariable(kSettings, "V"), 0.0f);
}

TEST_F(VariableServices, EmptyTextLeavesAnExistingVariableWithoutText) {
    services_.DeclareStringVariable(kSettings, "T", "full");
    services_.SetStringVariable(kSettings, "T", "");
    // Setting empty text on an existing variable makes it read as null, whereas declaring a new
    // one with empty text makes it read as an empty string. Callers have to cope with both.
    EXPECT_EQ(services_.GetStringVariable(kSettings, "T"), nullptr);
    services_.DeclareStringVariable(kSettings, "U", "");
    EXPECT_STREQ(services_.GetStringVariable(kSettings, "U"), "");
}

TEST_F(VariableServices, BoolArgumentsCountTheirLowByte) {
    // 0x100 has the low byte 0x00 and so stores false, although the whole number is not zero;
    // 0x101 has the low byte 0x01 and stores true.
    services_.SetBoolVariable(kSettings, "Off", 0x100);
    services_.SetBoolVariable(kSettings, "On", 0x101);
    EXPECT_FALSE(services_.GetBoolVariable(kSettings, "Off"));
    EXPECT_TRUE(services_.GetBoolVariable(kSettings, "On"));
}

TEST_F(VariableServices, DeleteAndClearWorkOnTheirScopeOnly) {
    VariableTable game;
    CurrentWorldTables().variables = &game;
    DeclareEach(kGame);
    DeclareEach(kSettings);
    services_.DeleteVariable(kSettings, "I");
    EXPECT_EQ(services_.GetIntVariable(kSettings, "I"), 0);
    EXPECT_EQ(services_.GetIntVariable(kGame, "I"), 12);
    services_.ClearVariables(kGame, 0);
    EXPECT_EQ(game.Count(), 0u);
    EXPECT_EQ(SettingsVariables()->Count(), 3u);
}

// The sample game's outside plug-in declares the look of text and the names
// of the party in the settings.
TEST_F(VariableServices, SampleVariablePluginDeclaresTheSettings) {
    // Kept so that the directory can be put back once the library has been used; LoadLibrary is
    // given only a bare file name.
    const auto previous = os::GameDirectory();
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    os::LibraryHandle library = os::LoadLibrary("variable.dll");
    ASSERT_NE(library, nullptr);
    auto setGlobals = reinterpret_cast<SetGlobalVariablesFunction>(
        os::GetProcAddress(library, "SetGlobalVariables"));
    ASSERT_NE(setGlobals, nullptr);
    services_.DeclareIntVariable(kSettings, "TextRed", 1);  // declared first: kept
    setGlobals(&services_);
    // The reads below come after the library is freed, so the strings they compare must not depend
    // on its memory.
    os::FreeLibrary(library);
    os::SetGameDirectory(previous);

    EXPECT_EQ(services_.GetIntVariable(kSettings, "TextRed"), 1);
    EXPECT_EQ(services_.GetIntVariable(kSettings, "TextBoxStyle"), 1);
    EXPECT_STREQ(services_.GetStringVariable(kSettings, "DefaultFont"), "font.npx");
    EXPECT_STREQ(services_.GetStringVariable(kSettings, "CassiaName"), "Cassia");
    // No game table is installed in this test, so scope 0 answers 0 even though the settings hold
    // a 1 under the same name.
    EXPECT_EQ(services_.GetIntVariable(kGame, "TextBoxStyle"), 0);
}

}  // namespace
}  // namespace velquin
