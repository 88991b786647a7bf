// The probe plug-ins loaded through the program's registry, with their logs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "program/core/program_state.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/program/world/probe/probe_exports.h"
#include "tests/program/world/world_fixture.h"

namespace velquin::testing {

// The fixture registers the first probe library before each test and gives tests short ways to
// create probes and read their logs. Probes are made through the engine services, as a plug-in
// would make them, and live in the fixture's world. A test that needs the second library has to
// add it through plugins().
inline constexpr const char* kFirst = "ProbeFirst.dll";
inline constexpr const char* kSecond = "ProbeSecond.dll";

class ProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        ASSERT_TRUE(plugins().AddPlugin(kFirst));
    }
    void TearDown() override {
        // The current tables are pointed at this fixture's world again before its objects are
        // cleared.
        CurrentWorldTables() = fixture_.world.Tables();
        // Objects hold pointers to handlers inside the libraries, so they must go before
        // UnloadAll.
        fixture_.world.objects.Clear();
        plugins().UnloadAll();
    }

    static PluginRegistry& plugins() { return LoadedPlugins(); }

    // The lines the library has logged since the last call.
    static std::vector<std::string> TakeLog(const char* library) {
        PluginDll probe;  // shares the module the registry loaded
        std::vector<std::string> lines;
        if (!probe.Load(library)) {
            return lines;
        }
        auto log = reinterpret_cast<ProbeLogFunction>(probe.GetExport(kProbeLog));
        auto clear = reinterpret_cast<ProbeClearLogFunction>(probe.GetExport(kProbeClearLog));
        // The stream keeps its own copy of the text. A library that cannot be loaded gives the
        // same empty result as an empty log.
        std::istringstream text(log());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        clear();
        return lines;
    }

    // Creates a probe through the services table; its handle or 0.
    uint32_t CreateProbe(const char* behaviour, const char* instance = "probe", uint32_t map = 0) {
        const CreateParam params[] = {TextParam(behaviour), TextParam(instance)};
        return services().CreateObject("CreateProbe", params, map);
    }

    static const EngineServices& services() { return GetEngineServices(); }
    GameObjectTable& objects() { return fixture_.world.objects; }

    WorldFixture fixture_;
};

}  // namespace velquin::testing
