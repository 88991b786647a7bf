// The real program started headless, with a play mode on the sample map
// stepped for a thousand steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "program/main/startup.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kSteps = 1000;

class HeadlessPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::FreezeClock(true);
        os::SetTickCount(kStartTime);
        Platform() = PlatformState{};
        Platform().createDisplay = [](int kind, os::Window* window, int flags) -> Display* {
            if (kind != kScreenDisplay) {
                return CreateDisplay(kind, window, flags);
            }
            auto* screen = new RawDisplay(window, flags);
            screen->kind = kScreenDisplay;
            return screen;
        };
    }
    void TearDown() override {
        Shutdown();
        Platform() = PlatformState{};
        os::FreezeClock(false);
    }
};

// One line per object: handle, class, instance and map.
std::string DumpObjects(const PlayMode& play) {
    std::ostringstream dump;
    const GameObjectTable& objects = *play.Tables().objects;
    const NameTable& names = *play.Tables().names;
    for (uint32_t handle = 1; handle < objects.Capacity(); ++handle) {
        if (const GameObject* record = objects.Get(handle)) {
            dump << handle << " " << names.TextOf(record->className) << " "
                 << names.TextOf(record->instanceName) << " map " << record->map << "\n";
        }
    }
    return dump.str();
}

std::string DumpMaps(const PlayMode& play) {
    std::ostringstream dump;
    const MapTable& maps = *play.Tables().maps;
    for (uint32_t handle = 1; handle < maps.Capacity(); ++handle) {
        if (const MapHolder* holder = maps.Get(handle)) {
            dump << handle << " " << holder->fileName << " uses " << holder->useCount << " layers "
                 << holder->map.LayerCount() << "\n";
        }
    }
    return dump.str();
}

std::string DumpPlugins(PlayMode& play) {
    std::ostringstream dump;
    for (const PluginRefList::Ref& ref : play.Plugins().Refs()) {
        dump << ref.fileName << " " << ref.useCount << "\n";
    }
    return dump.str();
}

TEST_F(HeadlessPlayTest, APlayModeOnTheSampleMapRunsAThousandSteps) {
    ASSERT_TRUE(StartGame(nullptr));
    ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
    GetEngineServices().OpenPlayMode(0, 0);
    PlayMode* play = CurrentPlayMode();
    ASSERT_NE(play, nullptr);
    ModeManager& manager = *Program().modeManager;
    manager.Update();
    play->MakeCurrent();
    const uint32_t town = GetEngineServices().LoadMap("town.map");
    ASSERT_NE(town, 0u);
    Program().requestedMap = town;
    // The switch to the map starts the clock over: the next step is due two
    // steps after it. Frames then come a step apart, each 1 ms past the due time.
    os::AdvanceClock(StepClock::kStepMs + 1);
    manager.Update();
    ASSERT_EQ(Program().shownMap, town);
    os::AdvanceClock(StepClock::kStepMs + 1 + StepClock::kStepMs);
    TakeLog();

    for (int frame = 0; frame < kSteps; ++frame) {
        os::AdvanceClock(StepClock::kStepMs);
        ASSERT_TRUE(manager.Update());
    }

    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "calc 31"), kSteps);
    EXPECT_EQ(std::count(log.begin(), log.end(), "rect 31"), kSteps);
    EXPECT_EQ(Program().shownMap, town);
    EXPECT_EQ(manager.ActiveMode(), play);
    // The sample map's chest comes from a plug-in that does not exist yet:
    // only the player lives, and the missing plug-in holds no reference.
    EXPECT_EQ(DumpObjects(*play), "31 PLAYERCLASS player map 0\n");
    EXPECT_EQ(DumpMaps(*play), std::to_string(town) + " town.map uses 1 layers 3\n");
    EXPECT_EQ(DumpPlugins(*play), "");
    ASSERT_NE(CurrentDrawLayers(), nullptr);
    EXPECT_EQ(CurrentDrawLayers()->TreeCount(), 4);
}

}  // namespace
}  // namespace velquin::testing
