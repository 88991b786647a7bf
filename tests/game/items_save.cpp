// Writes the saved game that the items' window test loads with F7: the real
// program runs headless in the game folder named on the command line (a
// memory display, a clock moved frame by frame), starts a new game as the
// intro's New game does, puts the heroine where the scene wants her, hurts
// her, puts throwing stars on her first button and herbs on her second, and
// saves. It prints her HP and maximum as saved ("HP 17 of 30") and ends with
// 0, or names what went wrong and ends with 1.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "plugins/include/player_data.h"
#include "program/core/platform_state.h"
#include "program/core/program_state.h"
#include "program/main/startup.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/step_clock.h"
#include "tests/game/items_scene.h"
#include "tests/program/main/headless_screen.h"

namespace {

using namespace velquin;
namespace scene = velquin::testing::items_scene;

constexpr uint32_t kStartTime = 200000;
constexpr int32_t kGameScope = 0;
constexpr int32_t kSettingsScope = 1;
// Frames enough for the map switch and the camera to settle.
constexpr int kFramesToShowTheMap = 100;
constexpr int kFramesAfterward = 10;

int Fail(const char* what) {
    std::fprintf(stderr, "items_save: %s\n", what);
    Shutdown();
    return 1;
}

void Frame() {
    os::AdvanceClock(StepClock::kStepMs);
    Program().modeManager->Update();
}

// Outside a frame the play mode's tables need not be current: what the
// heroine is told and given goes into them, as when play itself does it.
void MakePlayCurrent() {
    if (PlayMode* play = CurrentPlayMode()) {
        play->MakeCurrent();
    }
}

// What the intro's New game does: play opens and the heroine goes to the
// start map, here at the scene's spot.
uint32_t StartNewGame(const EngineServices& services) {
    services.OpenPlayMode(0, 0);
    MakePlayCurrent();
    const auto heroine = static_cast<uint32_t>(services.GetIntVariable(kGameScope, "QuessaHandle"));
    const char* startMap = services.GetStringVariable(kSettingsScope, "StartMap");
    if (heroine == 0 || startMap == nullptr) {
        return 0;
    }
    const uint32_t mapName = services.AddName(startMap);
    services.SendObjectMessage(heroine, "CHANGEMAP", 0, mapName);
    services.ReleaseName(mapName);
    services.SendObjectMessage(heroine, "SETPOSX", 0, scene::kHerX);
    services.SendObjectMessage(heroine, "SETPOSY", 0, scene::kHerY);
    services.SendObjectMessage(heroine, "SETLAYER", 0, 0);
    services.CloseMenu("intro", 0);
    return heroine;
}

bool ShowsHerMap(const PlayerData& data) {
    return data.map != 0 && Program().shownMap == data.map;
}

// Hurt by more than a herb gives back, and still above half her maximum, so
// that the status bar draws her HP untinted before the herb and after it.
int32_t HurtHp(const PlayerData& data) {
    return data.maxHp / 2 + 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: items_save GAME_FOLDER\n");
        return 2;
    }
    os::SetGameDirectory(argv[1]);
    os::FreezeClock(true);
    os::SetTickCount(kStartTime);
    testing::UseHeadlessScreen();
    if (!StartGame(nullptr)) {
        return Fail("the program did not start");
    }
    const EngineServices& services = GetEngineServices();
    const uint32_t heroine = StartNewGame(services);
    GameObject* object = heroine != 0 ? services.GetGameObject(heroine) : nullptr;
    if (object == nullptr || object->privateData == nullptr) {
        return Fail("a new game made no heroine");
    }
    auto& data = *static_cast<PlayerData*>(object->privateData);
    for (int frame = 0; frame < kFramesToShowTheMap && !ShowsHerMap(data); ++frame) {
        Frame();
    }
    if (!ShowsHerMap(data)) {
        return Fail("play did not show her map");
    }

    MakePlayCurrent();
    data.facing = scene::kFacingLeft;
    data.hp = HurtHp(data);
    if (data.hp + scene::kHerbHp > data.maxHp) {
        return Fail("her maximum HP leaves no room for a herb");
    }
    services.AddInventoryItem(data.inventory, scene::kStars, scene::kStarCount);
    services.AddInventoryItem(data.inventory, scene::kHerbs, scene::kHerbCount);
    // As the equipment screen puts them on her buttons.
    data.firstButtonItem = services.EquipInventoryItem(data.inventory, scene::kStars, 1);
    data.secondButtonItem = services.EquipInventoryItem(data.inventory, scene::kHerbs, 1);
    if (data.firstButtonItem == 0 || data.secondButtonItem == 0) {
        return Fail("the items were not put on her buttons");
    }
    for (int frame = 0; frame < kFramesAfterward; ++frame) {
        Frame();
    }

    services.SaveGame(scene::kSaveName);
    const std::filesystem::path save =
        std::filesystem::path(argv[1]) / "save" / (std::string(scene::kSaveName) + ".sav");
    if (!std::filesystem::exists(save)) {
        return Fail("the game was not saved");
    }
    std::printf("HP %d of %d\n", data.hp, data.maxHp);
    std::fflush(stdout);
    Shutdown();
    return 0;
}
