// The map object: the plug-in it names is held while it lives, only that
// plug-in's create and destroy functions are called, and a missing plug-in or
// function leaves an empty object that holds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/plugins/standard/warps/warps_fixture.h"

namespace velquin::testing {
namespace {

// Makes map objects through CreateMapObject from a library name and two function names, and
// watches them through the registry's use count, the play list's use count and the tester's log.
// MapObject creates the object and ExpectEmpty checks that neither a name nor a handler was bound.
// The first two tests read the registry count before the object exists and again after it is
// destroyed and a step has run, so a use that is taken but not given back shows up as a
// difference.
class MapObjectTest : public WarpsTest {
  protected:
    uint32_t MapObject(const char* library, const char* create, const char* destroy) const {
        const uint32_t object =
            Create("CreateMapObject", {TextParam(library), TextParam(create), TextParam(destroy)});
        EXPECT_NE(object, 0u);
        return object;
    }

    static void ExpectEmpty(uint32_t object) {
        const GameObject& record = Record(object);
        EXPECT_EQ(record.className, 0u);
        EXPECT_EQ(record.instanceName, 0u);
        EXPECT_EQ(record.calc, nullptr);
        EXPECT_EQ(record.message, nullptr);
    }
};

TEST_F(MapObjectTest, ItHoldsItsPluginWhileItLivesAndLetsItMakeTheObject) {
    OpenStandardMap("map-object-counts");
    // The fixture's SetUp already took a use of the tester in the registry, so that count is
    // compared with a baseline, whereas the play list's count must start at 0.
    const int32_t baseline = RegistryUses(kWarpsTesterLibrary);
    ASSERT_EQ(PlayUses(kWarpsTesterLibrary), 0) << "the map must not name the tester";

    const uint32_t object =
        MapObject(kWarpsTesterLibrary, "CreateProbeObject", "DestroyProbeObject");
    const std::string created = "create " + std::to_string(object) +
                                " WarpsTester.dll CreateProbeObject DestroyProbeObject\n";
    EXPECT_EQ(Log(), created);
    EXPECT_EQ(RegistryUses(kWarpsTesterLibrary), baseline + 1);
    EXPECT_EQ(PlayUses(kWarpsTesterLibrary), 1);
    // CreateProbeObject binds a Calc but gives no class or instance name, so both lookups find
    // nothing.
    EXPECT_EQ(services().GetObjectClassName(object), nullptr);
    EXPECT_EQ(services().GetObjectInstanceName(object), nullptr);
    WorldStep();
    // The log is not cleared within this test, so each expected text is the previous one plus the
    // line the latest action added.
    const std::string stepped = created + "calc " + std::to_string(object) + "\n";
    EXPECT_EQ(Log(), stepped);

    services().DestroyObject(object);
    EXPECT_EQ(Log(), stepped + "destroy " + std::to_string(object) + "\n");
    EXPECT_EQ(PlayUses(kWarpsTesterLibrary), 0);
    WorldStep();
    EXPECT_EQ(RegistryUses(kWarpsTesterLibrary), baseline);
}

// A create function that only another loaded plug-in exports (the standard
// plug-in's door) is not called, nor its destroy function.
TEST_F(MapObjectTest, AMissingPluginOrCreateFunctionLeavesAnEmptyObject) {
    // held tells whether the object takes a use of the tester; destroyed tells whether its destroy
    // function runs. The two are independent of the create function: with NoSuchExport the library
    // is still held and DestroyProbeObject is still called.
    struct Case {
        const char* library;
        const char* create;
        const char* destroy;
        bool held;
        bool destroyed;
    };
    OpenStandardMap("map-object-missing");
    const int32_t baseline = RegistryUses(kWarpsTesterLibrary);
    const Case cases[] = {
        {"NoSuchPlugin.dll", "CreateProbeObject", "DestroyProbeObject", false, false},
        {nullptr, "CreateProbeObject", "DestroyProbeObject", false, false},
        {kWarpsTesterLibrary, "NoSuchExport", "DestroyProbeObject", true, true},
        {kWarpsTesterLibrary, nullptr, nullptr, true, false},
        {kWarpsTesterLibrary, "CreateDoor", "DestroyDoor", true, false},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, hence the "(none)" labels for the
        // rows that pass null.
        const std::string name = std::string(c.library != nullptr ? c.library : "(none)") + " " +
                                 (c.create != nullptr ? c.create : "(none)");
        ClearLog();
        const uint32_t object = MapObject(c.library, c.create, c.destroy);
        ExpectEmpty(object);
        EXPECT_EQ(PlayUses(kWarpsTesterLibrary), c.held ? 1 : 0) << name;
        EXPECT_EQ(PlayUses("NoSuchPlugin.dll"), 0) << name;
        WorldStep();
        // An empty log after a step shows that no create function ran and that no Calc was bound.
        EXPECT_EQ(Log(), "") << name;
        services().DestroyObject(object);
        EXPECT_EQ(Log(), c.destroyed ? "destroy " + std::to_string(object) + "\n" : "") << name;
        WorldStep();
        EXPECT_EQ(PlayUses(kWarpsTesterLibrary), 0) << name;
        EXPECT_EQ(RegistryUses(kWarpsTesterLibrary), baseline) << name;
        EXPECT_EQ(LoadedPlugins().FindPlugin("NoSuchPlugin.dll"), -1) << name;
    }
}

// A plug-in that was missing when the object was made and arrives later is
// another holder's: the object never took a use of it and gives none back.
TEST_F(MapObjectTest, ItGivesBackOnlyTheUseItTook) {
    OpenStandardMap("map-object-late");
    // The process id keeps test runs going on at the same time from sharing one copied file.
    const std::string late = "WarpsLate" + std::to_string(getpid());
    const std::filesystem::path copy =
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / (late + ".so");
    // The destructor also runs when a failed ASSERT returns early, so the copy does not stay
    // behind in the game directory. The error_code overload reports a failure without throwing out
    // of the destructor.
    struct RemovedAtEnd {
        std::filesystem::path path;
        ~RemovedAtEnd() {
            std::error_code error;
            std::filesystem::remove(path, error);
        }
    } removed{copy};
    const std::string library = late + ".dll";
    const uint32_t object = MapObject(library.c_str(), "CreateProbeObject", "DestroyProbeObject");
    ExpectEmpty(object);

    // The copy appears only now, after the object was made, so the object's own attempt to load
    // the library has already failed.
    std::filesystem::copy_file(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "WarpsTester.so",
                               copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(services().LoadPlugin(library.c_str()));
    services().DestroyObject(object);
    // LoadPlugin took the one use counted here. Had the destroyed object given back a use it never
    // took, the count would be 0.
    EXPECT_EQ(PlayUses(library.c_str()), 1);
    services().UnloadPlugin(library.c_str());
}

}  // namespace
}  // namespace velquin::testing
