// A plug-in built against the interface headers alone, loaded the way the
// program loads plug-ins, calling the program through the filled table.
#include <gtest/gtest.h>

#include <vector>

#include "os/files/game_files.h"
#include "os/system/library.h"
#include "program/services/table/program_services.h"
#include "tests/plugins/test_plugin_exports.h"

namespace velquin {
namespace {

// Loads through the same library calls the program uses and remembers each handle, so that
// TearDown frees them even when an ASSERT ends a test early.
class TestPlugin : public ::testing::Test {
  protected:
    void SetUp() override { os::SetGameDirectory(VELQUIN_TEST_GAME_DIR); }

    void TearDown() override {
        // One release for each successful load: two spellings of one library are two entries and
        // are freed twice.
        for (os::LibraryHandle library : loaded_) {
            os::FreeLibrary(library);
        }
    }

    os::LibraryHandle Load(const char* name) {
        os::LibraryHandle library = os::LoadLibrary(name);
        // Failed loads are not kept, so TearDown never passes on a null handle.
        if (library != nullptr) {
            loaded_.push_back(library);
        }
        return library;
    }

    // Gives null for an unknown name, which the tests check before calling. The cast itself is
    // unchecked.
    template <typename Function>
    static Function Export(os::LibraryHandle library, const char* name) {
        return reinterpret_cast<Function>(os::GetProcAddress(library, name));
    }

  private:
    std::vector<os::LibraryHandle> loaded_;
};

TEST_F(TestPlugin, EverySpellingIsOneModuleWithOneState) {
    os::LibraryHandle upper = Load("Test.DLL");
    os::LibraryHandle lower = Load("test.dll");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    auto probeUpper = Export<ProbeServicesFunction>(upper, "ProbeServices");
    auto probeLower = Export<ProbeServicesFunction>(lower, "ProbeServices");
    ASSERT_NE(probeUpper, nullptr);
    EXPECT_EQ(probeUpper, probeLower);

    ServiceAnswers answers{};
    // The probe's result rises by one with each call. If the second spelling had a state of its
    // own, it would not continue from the first one's number.
    int32_t first = probeUpper(&GetEngineServices(), &answers);
    EXPECT_EQ(probeLower(&GetEngineServices(), &answers), first + 1);
}

TEST_F(TestPlugin, UnbuiltServicesGiveTheirNullAnswers) {
    os::LibraryHandle library = Load("Test.DLL");
    ASSERT_NE(library, nullptr);
    auto probe = Export<ProbeServicesFunction>(library, "ProbeServices");
    ASSERT_NE(probe, nullptr);

    EngineServices table{};
    FillEngineServices(table);
    // Filled with values that are not null, so the zeros expected below must have been written by
    // the probe.
    ServiceAnswers answers{reinterpret_cast<void*>(1), 99};
    probe(&table, &answers);
    EXPECT_EQ(answers.foundFunction, nullptr);
    EXPECT_EQ(answers.addedName, 0u);
}

TEST_F(TestPlugin, PluginAndProgramShareTheSubstitution) {
    os::LibraryHandle library = Load("Test.DLL");
    ASSERT_NE(library, nullptr);
    auto scramble = Export<ScrambleThroughServicesFunction>(library, "ScrambleThroughServices");
    ASSERT_NE(scramble, nullptr);

    // A writable array, since the text is changed in place. The substitution undoes itself, so a
    // second pass brings the text back.
    char text[] = "config\\inventory.cfg";
    scramble(&GetEngineServices(), text);
    EXPECT_STREQ(text, "config\\inventory.cfg");
}

TEST_F(TestPlugin, NamesWithAFolderAreRefused) {
    // The plain name must load first: it proves that the library is there and that the nulls below
    // come from the folder in the name.
    ASSERT_NE(Load("Test.DLL"), nullptr);
    for (const char* name : {"../Test.DLL", "sub/Test.dll", "sub\\Test.dll", "./Test.dll"}) {
        EXPECT_EQ(Load(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace velquin
