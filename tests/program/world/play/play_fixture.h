// A play mode driven by the real mode manager, headless: a memory display, a
// clock the test sets, the PlayTester plug-in standing in for the player, and
// small maps written into the game directory for the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/input/keyboard.h"
#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/maps/map_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/plugin_dll.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "tests/program/world/maps/map_fixtures.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"
#include "tools/map/map_writer.h"

namespace velquin::testing {

inline constexpr uint32_t kStartTime = 200000;

// A map object entry of the PlayTester probe kind with these properties.
inline MapObjectEntry ProbeEntry(std::vector<MapProperty> properties,
                                 std::string createName = "CreatePlayProbe") {
    MapObjectEntry entry;
    entry.createName = std::move(createName);
    entry.instanceName = "probe";
    entry.properties = std::move(properties);
    return entry;
}

inline MapProperty IntProperty(std::string name, int32_t value) {
    return {std::move(name), kMapPropertyInteger, value, {}};
}

inline MapProperty TextProperty(std::string name, std::string text) {
    return {std::move(name), kMapPropertyString, 0, std::move(text)};
}

// The PlayTester plug-in's log lines since the last call.
inline std::vector<std::string> TakeLog() {
    PluginDll tester;  // shares the module the registry loaded
    std::vector<std::string> lines;
    if (!tester.Load(kPlayTesterLibrary)) {
        return lines;
    }
    auto log = reinterpret_cast<PlayTesterLogFunction>(tester.GetExport(kPlayTesterLog));
    auto clear =
        reinterpret_cast<PlayTesterClearLogFunction>(tester.GetExport(kPlayTesterClearLog));
    std::istringstream text(log());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    clear();
    return lines;
}

// A memory display that shows the test every picture presented on it.
class WatchedDisplay : public RawDisplay {
  public:
    WatchedDisplay() : RawDisplay(nullptr, 0) {}
    void Present(int /*ignored*/ = 0) override {
        if (onPresent) {
            onPresent(*GetBackBuffer());
        }
    }

    std::function<void(Surface&)> onPresent;
};

class StubMenu : public GameMode {
  public:
    explicit StubMenu(Display* display) : GameMode(display) { kind = kMenuMode; }
    void Enter() override { SetRunning(); }
    void Exit() override { SetClosed(); }
};

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        display_.SetMode(320, 240, 16, false);
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
        TakeLog();
    }
    void TearDown() override {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        LoadedPlugins().UnloadAll();
        for (const std::filesystem::path& written : written_) {
            std::filesystem::remove(written);
        }
        os::FreezeClock(false);
    }

    // Opens the play mode and runs the frame that enters it.
    PlayMode* OpenPlay() {
        PlayMode* play = manager_->OpenPlayMode();
        manager_->Update();
        return play;
    }
    // One frame, `ms` after the last.
    void Frame(uint32_t ms) {
        os::AdvanceClock(ms);
        manager_->Update();
    }

    // Writes the map into the game's maps folder under a name of this test
    // process; answers the name to load it by.
    std::string WriteMap(const std::string& stem, const MapFile& map) {
        const std::string name = "playtest-" + std::to_string(getpid()) + "-" + stem + ".map";
        const std::filesystem::path path =
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "maps" / name;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(tools::SaveMapFile(map, path));
        written_.push_back(path);
        return name;
    }
    // A 3-layer map naming the PlayTester plug-in, with these entries on layer 0.
    std::string WriteProbeMap(const std::string& stem, std::vector<MapObjectEntry> entries) {
        MapFile map = EmptyMap(20, 15, 3);
        map.plugins = {kPlayTesterLibrary};
        map.midi = "meadow.mid";
        map.layers[0].objects = std::move(entries);
        return WriteMap(stem, map);
    }

    static const EngineServices& services() { return GetEngineServices(); }

    static GameObjectTable& Objects(PlayMode* play) { return *play->Tables().objects; }
    static MapTable& Maps(PlayMode* play) { return *play->Tables().maps; }

    WatchedDisplay display_;
    ModeManager* manager_ = nullptr;

  private:
    std::vector<std::filesystem::path> written_;
};

// A play test with the program's input manager and services tables, and a
// keyboard the test presses.
class PlayInputTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        os::ResetKeyState();
        CreateServiceTables();
        input_ = std::make_unique<InputManager>();
        Program().inputManager = input_.get();
    }
    void TearDown() override {
        PlayTest::TearDown();
        Program().inputManager = nullptr;
        input_.reset();
        DeleteServiceTables();
        os::ResetKeyState();
    }

    std::unique_ptr<InputManager> input_;
};

}  // namespace velquin::testing
