// The heroine on a map of the test's own, with what the drawing and message
// tests look at: messages sent to her, the sprites her step queued, monsters
// that stand where the test says, and the menus open.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugins/include/messages.h"
#include "program/core/program_state.h"
#include "program/text/modes/menu_mode.h"
#include "program/world/layers/draw_command.h"
#include "program/world/layers/draw_layers.h"
#include "tests/plugins/player/player_fixture.h"

namespace velquin::testing {

class PlayerSceneTest : public PlayerTest {
  protected:
    void TearDown() override {
        Positions().clear();
        PlayerTest::TearDown();
    }

    // Play open, the map written and loaded, the heroine on it at (x, y), and
    // one whole step of hers there after the switch to it. She is a party
    // member, who belongs to no map, as the play mode creates her.
    uint32_t OpenOn(const std::string& stem, const MapFile& map, float x, float y, int32_t layer) {
        OpenPlayWithHeroine();
        const uint32_t handle = PutHeroineOn(WriteMap(stem, map), x, y, layer);
        HeroineObject()->map = 0;
        for (int step = 0; step < 4 && Program().shownMap != handle; ++step) {
            WorldStep();
        }
        EXPECT_EQ(Program().shownMap, handle) << "the map is not shown";
        // The switch's step let the start map go, which empties every grid.
        WorldStep();
        return handle;
    }

    // Frames of one step's length until the world has taken one step: just
    // after a map switch the clock starts over, and the first frames run none.
    void WorldStep() {
        const uint32_t before = play_->Clock().NextStepTime();
        for (int frame = 0; frame < 8 && play_->Clock().NextStepTime() == before; ++frame) {
            Step();
        }
        ASSERT_NE(play_->Clock().NextStepTime(), before) << "no world step ran";
        play_->MakeCurrent();
    }
    void WorldSteps(int count) {
        for (int i = 0; i < count; ++i) {
            WorldStep();
        }
    }

    int32_t Send(const char* message, int32_t value = 0, int32_t sender = 0) const {
        return services().SendObjectMessage(Heroine(), message, sender, value);
    }

    // The commands queued on one draw layer, in drawing order.
    static std::vector<DrawCommand> Queued(int layer) {
        std::vector<DrawCommand> commands;
        if (const DrawLayers* layers = CurrentDrawLayers()) {
            layers->Tree(layer).Visit([&](const DrawBatch& batch) {
                commands.insert(commands.end(), batch.commands.begin(), batch.commands.end());
            });
        }
        return commands;
    }

    // An object of class "Monster" on the map whose "GETPOSX" and "GETPOSY"
    // answer (x, y). The map must name the PlayTester plug-in, whose status
    // probe stands in for the monster.
    uint32_t AddMonster(uint32_t map, int32_t x, int32_t y) const {
        const CreateParam params[] = {TextParam("Monster"), IntParam(16), IntParam(0)};
        const uint32_t monster = services().CreateObject("CreateStatusProbe", params, map);
        if (GameObject* object = services().GetGameObject(monster)) {
            object->message = AnswerPosition;
            Positions()[monster] = {x, y};
        }
        return monster;
    }

    int OpenMenus(const char* name) const {
        int count = 0;
        for (const GameMode* mode : manager_->Modes()) {
            count += mode->kind == kMenuMode && static_cast<const MenuMode*>(mode)->Name() == name;
        }
        return count;
    }

  private:
    static std::map<uint32_t, std::pair<int32_t, int32_t>>& Positions() {
        static std::map<uint32_t, std::pair<int32_t, int32_t>> positions;
        return positions;
    }
    static int32_t AnswerPosition(GameObject* object, const char* message, int32_t, MessageValue) {
        const auto found = Positions().find(object->handle);
        if (found == Positions().end() || message == nullptr) {
            return msg::kNotHandled;
        }
        if (std::strcmp(message, msg::kGetPosX) == 0) {
            return found->second.first;
        }
        if (std::strcmp(message, msg::kGetPosY) == 0) {
            return found->second.second;
        }
        return msg::kNotHandled;
    }
};

}  // namespace velquin::testing
