// The plug-in registry and the reference lists, with the probe plug-ins.
#include <gtest/gtest.h>

#include "os/system/debug_log.h"

#include "program/world/objects/plugin_ref_list.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/world/probe_fixture.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::kFirst;
using testing::kSecond;
using testing::LoadTableBytes;
using testing::SavedTableBytes;
using testing::U32Bytes;

// Points the game directory at the prepared test libraries before each test. The tests build their
// own registries, so use counts and load order start afresh each time, while the directory setting
// itself is not put back afterwards.
class Registry : public ::testing::Test {
  protected:
    void SetUp() override { os::SetGameDirectory(VELQUIN_TEST_GAME_DIR); }
};

// The second AddPlugin of the same name raises the use count to 2 instead of adding an entry. The
// first release brings it to 1 and exports still resolve; the second removes the entry, so the
// lookup gives -1.
TEST_F(Registry, UseCountsKeepALibraryUntilItsLastRelease) {
    PluginRegistry registry;
    ASSERT_TRUE(registry.AddPlugin(kFirst));
    ASSERT_TRUE(registry.AddPlugin(kFirst));
    registry.ReleasePlugin(kFirst);
    EXPECT_EQ(registry.UseCount(registry.FindPlugin(kFirst)), 1);
    EXPECT_NE(registry.FindExport("CreateProbe"), nullptr);
    registry.ReleasePlugin(kFirst);
    EXPECT_EQ(registry.FindPlugin(kFirst), -1);
    EXPECT_EQ(registry.FindExport("CreateProbe"), nullptr);
    registry.ReleasePlugin(kFirst);  // not loaded: nothing
}

// The registry compares names letter for letter, so two spellings make two entries with separate
// use counts, yet both lead to the same loaded module and its static data.
TEST_F(Registry, NamesAreKeptExactlyButEverySpellingIsOneModule) {
    PluginRegistry registry;
    ASSERT_TRUE(registry.AddPlugin(kFirst));
    EXPECT_EQ(registry.FindPlugin("probefirst.dll"), -1);
    ASSERT_TRUE(registry.AddPlugin("probefirst.dll"));
    EXPECT_EQ(registry.LoadedCount(), 2u);
    auto count = reinterpret_cast<ProbeCountFunction>(registry.FindExport(kProbeCount));
    ASSERT_NE(count, nullptr);
    // The counter lives in the library and rises by one per call. It reads before + 1 after the
    // first spelling is released only if the module stayed loaded through the second; a reload
    // would have started the count again.
    const int32_t before = count();
    registry.ReleasePlugin(kFirst);
    auto again = reinterpret_cast<ProbeCountFunction>(registry.FindExport(kProbeCount));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again(), before + 1);
}

TEST_F(Registry, TheEarliestLoadedLibraryAnswersThenTheNext) {
    PluginRegistry registry;
    ASSERT_TRUE(registry.AddPlugin(kFirst));
    ASSERT_TRUE(registry.AddPlugin(kSecond));
    // Loaded outside the registry to get the second library's own address of the export, against
    // which the registry's answers are compared.
    PluginDll second;
    ASSERT_TRUE(second.Load(kSecond));
    void* first = registry.FindExport("CalcProbe");
    EXPECT_NE(first, second.GetExport("CalcProbe"));
    registry.ReleasePlugin(kFirst);
    EXPECT_EQ(registry.FindExport("CalcProbe"), second.GetExport("CalcProbe"));
    EXPECT_EQ(registry.FindExport("CalcNowhere"), nullptr);
}

// Both libraries export a counter of the same name. Two calls into the first must leave the
// second's count alone, which shows that neither library's symbols were bound to the other's copy.
TEST_F(Registry, TwoLibrariesWithTheSameInternalCodeEachCallTheirOwnCopy) {
    PluginRegistry registry;
    PluginDll first;
    PluginDll second;
    ASSERT_TRUE(first.Load(kFirst));
    ASSERT_TRUE(second.Load(kSecond));
    auto countFirst = reinterpret_cast<ProbeCountFunction>(first.GetExport(kProbeCount));
    auto countSecond = reinterpret_cast<ProbeCountFunction>(second.GetExport(kProbeCount));
    ASSERT_NE(countFirst, nullptr);
    ASSERT_NE(countSecond, nullptr);
    const int32_t startFirst = countFirst();
    const int32_t startSecond = countSecond();
    EXPECT_EQ(countFirst(), startFirst + 1);
    EXPECT_EQ(countFirst(), startFirst + 2);
    EXPECT_EQ(countSecond(), startSecond + 1);
    // From here countFirst may point into unmapped code, so only countSecond is called.
    first.Unload();
    EXPECT_EQ(countSecond(), startSecond + 2);
}

TEST_F(Registry, GetDllInfoDescribesTheKinds) {
    PluginDll probe;
    ASSERT_TRUE(probe.Load(kFirst));
    const PluginInfo& info = probe.Info();
    ASSERT_EQ(info.kindCount, 1u);
    EXPECT_STREQ(info.createNames[0], "CreateProbe");
    ASSERT_EQ(info.kinds[0].propertyCount, 2u);
    EXPECT_STREQ(info.kinds[0].propertyNames[1], "InstanceName");
    EXPECT_EQ(info.kinds[0].propertyTypes[0], kPropertyText);
}

// With a limit of 2, the third round would already fail if released libraries still took up room.
TEST_F(Registry, TheLimitCountsLibrariesLoadedAtTheSameTime) {
    PluginRegistry registry(2);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(registry.AddPlugin(kFirst)) << i;
        registry.ReleasePlugin(kFirst);
    }
    ASSERT_TRUE(registry.AddPlugin(kFirst));
    ASSERT_TRUE(registry.AddPlugin(kSecond));
    // A new spelling needs an entry of its own, so it is refused at the limit even though its
    // module is already loaded.
    EXPECT_FALSE(registry.AddPlugin("ProbeFirst.so"));
    EXPECT_TRUE(registry.AddPlugin(kFirst));  // one more use of a loaded one
}

TEST_F(Registry, RefusesMissingLibrariesAndNamesWithAFolder) {
    PluginRegistry registry;
    for (const char* name : {"Nowhere.dll", "../game/ProbeFirst.dll", "sub/ProbeFirst.dll",
                             "..\\ProbeFirst.dll", "/tmp/ProbeFirst.dll", ""}) {
        EXPECT_FALSE(registry.AddPlugin(name)) << name;
    }
    EXPECT_FALSE(registry.AddPlugin(nullptr));
    EXPECT_EQ(registry.LoadedCount(), 0u);
}

TEST_F(Registry, EachRefusedLibraryWritesOneLineNamingIt) {
    PluginRegistry roomy;
    // Room for one library, taken by the next line, so that adding a second name reaches the
    // limit.
    PluginRegistry full(1);
    ASSERT_TRUE(full.AddPlugin(kFirst));
    const struct {
        PluginRegistry* registry;
        const char* name;
        const char* line;
    } cases[] = {
        {&roomy, "Nowhere.dll", "Nowhere.dll: missing, no Nowhere.so in the game directory"},
        {&roomy, "sub/ProbeFirst.dll",
         "sub/ProbeFirst.dll: refused name, a library is named by a plain file name"},
        {&full, kSecond, "ProbeSecond.dll: not loaded, the registry is full (1 plug-ins)"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the lines of earlier cases, and of the setup above,
        // out of the comparison.
        os::DebugLogCapture log;
        EXPECT_FALSE(c.registry->AddPlugin(c.name)) << c.name;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
}

class BrokenLibrary : public testing::TempGameDir {};

TEST_F(BrokenLibrary, ALibraryThatDoesNotLoadWritesOneLineWithTheLoadersReason) {
    // The file ends in .so while the plug-in is asked for as .dll: the registry swaps the ending
    // when it looks in the game directory.
    WriteFile("Broken.so", "not a shared object");
    PluginRegistry registry;
    os::DebugLogCapture log;
    EXPECT_FALSE(registry.AddPlugin("Broken.dll"));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The text after it comes from the system's loader
    // and varies, so it is not compared.
    EXPECT_EQ(lines[0].rfind("Broken.dll: not loaded: ", 0), 0u) << lines[0];
}

class RefList : public Registry {
  protected:
    PluginRegistry registry_;
    // Declared after registry_ because it holds a reference to it: members are destroyed in
    // reverse order, so the list goes while its registry still exists.
    PluginRefList list_{registry_};
};

// Unlike the registry, the list matches names without regard to case. Two spellings give one entry
// with a use count of 2, while the registry counts a single use under the first spelling.
TEST_F(RefList, IgnoresLetterCaseAndHoldsOneRegistryUsePerEntry) {
    ASSERT_TRUE(list_.AddRef(kFirst));
    ASSERT_TRUE(list_.AddRef("probefirst.DLL"));
    ASSERT_EQ(list_.Refs().size(), 1u);
    EXPECT_EQ(list_.Refs().front().useCount, 2);
    EXPECT_EQ(registry_.UseCount(registry_.FindPlugin(kFirst)), 1);
    EXPECT_FALSE(list_.AddRef("Nowhere.dll"));
    EXPECT_EQ(list_.Refs().size(), 1u);
}

// Release only lowers the list's own count; the registry's use is given back by Purge, for entries
// that have reached 0, or by Clear, for entries still in use as well. Null and unknown names
// change nothing.
TEST_F(RefList, AReleasedPluginStaysLoadedUntilThePurge) {
    ASSERT_TRUE(list_.AddRef(kFirst));
    ASSERT_TRUE(list_.AddRef(kSecond));
    list_.Release("PROBEFIRST.dll");
    list_.Release(nullptr);
    list_.Release("Nowhere.dll");
    EXPECT_EQ(registry_.LoadedCount(), 2u);
    list_.Purge();
    EXPECT_EQ(registry_.FindPlugin(kFirst), -1);
    ASSERT_EQ(list_.Refs().size(), 1u);
    EXPECT_EQ(list_.Refs().front().fileName, kSecond);
    list_.Clear();
    EXPECT_EQ(registry_.LoadedCount(), 0u);
}

TEST_F(RefList, SavesNamesPlainWithUseCountsAndLoadsThemInOrder) {
    ASSERT_TRUE(list_.AddRef(kSecond));
    ASSERT_TRUE(list_.AddRef(kFirst));
    ASSERT_TRUE(list_.AddRef(kFirst));
    const std::string bytes = SavedTableBytes(list_);
    // The number of entries comes first, then for each its name length, the name without a
    // terminator, and its use count: 2, then 15 "ProbeSecond.dll" 1, then 14 "ProbeFirst.dll" 2.
    EXPECT_EQ(bytes, U32Bytes(2) + U32Bytes(15) + kSecond + U32Bytes(1) + U32Bytes(14) + kFirst +
                         U32Bytes(2));

    PluginRegistry registry;
    PluginRefList loaded(registry);
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    EXPECT_EQ(SavedTableBytes(loaded), bytes);
    // The index shows the load order. It has to survive a save because the earliest loaded library
    // answers first when several export the same name.
    EXPECT_EQ(registry.FindPlugin(kSecond), 0);
    EXPECT_EQ(registry.FindPlugin(kFirst), 1);
}

TEST_F(RefList, ASavedListNeverReachesTheLoaderWithAFolderAndFailsWhenDamaged) {
    const std::string folder = "../ProbeFirst.dll";
    const std::string withFolder =
        U32Bytes(1) + U32Bytes(static_cast<uint32_t>(folder.size())) + folder + U32Bytes(1);
    // A name with a folder does not fail the load: the entry is read and dropped, and the rest of
    // the saved game can still be used.
    ASSERT_TRUE(LoadTableBytes(list_, withFolder));
    EXPECT_TRUE(list_.Refs().empty());
    EXPECT_EQ(registry_.LoadedCount(), 0u);

    // The last case passes the length 3 explicitly, as a string built from the bare literal would
    // end at its zero byte.
    const std::string damaged[] = {
        U32Bytes(1) + U32Bytes(14) + "ProbeFirst",                         // name cut short
        U32Bytes(1) + U32Bytes(0xFFFFFFF0),                                // absurd length
        U32Bytes(1) + U32Bytes(14) + kFirst,                               // no use count
        U32Bytes(1) + U32Bytes(3) + std::string("a\0b", 3) + U32Bytes(1),  // zero byte
    };
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(LoadTableBytes(list_, bytes));
        EXPECT_TRUE(list_.Refs().empty());
    }
}

class PluginServices : public testing::ProbeTest {};

// LoadPlugin works through the list that playPlugins points to and fails while that is null.
// UnloadPlugin finds the entry in another letter case, and the library stays loaded until the
// purge.
TEST_F(PluginServices, LoadPluginNeedsAPlayModeAndUsesItsReferenceList) {
    EXPECT_FALSE(services().LoadPlugin(kSecond));
    EXPECT_EQ(plugins().FindPlugin(kSecond), -1);
    PluginRefList refs(plugins());
    Program().playPlugins = &refs;
    EXPECT_TRUE(services().LoadPlugin(kSecond));
    EXPECT_NE(plugins().FindPlugin(kSecond), -1);
    services().UnloadPlugin("probesecond.dll");
    EXPECT_NE(plugins().FindPlugin(kSecond), -1);
    refs.Purge();
    EXPECT_EQ(plugins().FindPlugin(kSecond), -1);
    // refs is local to this test, so the program must not keep a pointer to it.
    Program().playPlugins = nullptr;
}

TEST_F(PluginServices, FindPluginFunctionSearchesTheLoadedPlugins) {
    EXPECT_EQ(services().FindPluginFunction("MessageProbe"), plugins().FindExport("MessageProbe"));
    // Needed beside the comparison above, which two null results would also pass.
    EXPECT_NE(services().FindPluginFunction("MessageProbe"), nullptr);
    EXPECT_EQ(services().FindPluginFunction("MessageNowhere"), nullptr);
}

}  // namespace
}  // namespace velquin
