// The heroine with a power move on her power-move slot, equipped through her
// inventory as the game equips one, its sprite set replaced by one of the
// test's own, and the TargetDummy's targets on her map.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "plugins/inventory/moves/power_move_data.h"
#include "tests/plugins/inventory/target_dummies.h"
#include "tests/plugins/player/player_input_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

using inventory::PowerMoveData;

// A move as the item table names its functions, and the sequences of its
// sprite set.
struct MoveFunctions {
    const char* create;
    const char* use;
    int32_t sequences;
};
inline constexpr MoveFunctions kPowerBlow{"CreatePowerBlow", "DoPowerBlow", 4};
inline constexpr MoveFunctions kUlulating{"CreateUlulating", "DoUlulating", 16};

class PowerMoveTest : public PlayerInputTest {
  protected:
    // The item of the game's table that the tests point at a move's functions.
    static constexpr const char* kMoveItem = "Power Blow";
    static constexpr int32_t kPowerMoveType = 5;
    // Frames of every sequence of the test's sprite sets, one a millisecond,
    // so that each of her draws shows the next.
    static constexpr int32_t kFrames = 3;
    static constexpr int32_t kFrameWidth = 32;
    static constexpr int32_t kFrameHeight = 64;

    void SetUp() override {
        PlayerInputTest::SetUp();
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kTargetDummyLibrary));
        TakeDummyLog();
        RecordAudio(true, false, false);
    }
    void TearDown() override {
        PlayerInputTest::TearDown();
        for (const std::filesystem::path& written : sets_) {
            std::filesystem::remove(written);
        }
    }

    // The move's item added to her inventory, its record pointed at the
    // move's functions, equipped and put on her power-move slot.
    uint32_t GiveMove(const MoveFunctions& move) {
        play_->MakeCurrent();
        InventoryManager* inventory = play_->Tables().inventories->Get(Data().inventory);
        EXPECT_NE(inventory, nullptr);
        if (inventory == nullptr) {
            return 0;
        }
        inventory->AddItem(kMoveItem, 1);
        InventoryItem* held = inventory->FindItem(kMoveItem);
        EXPECT_NE(held, nullptr) << "the item table holds no " << kMoveItem;
        if (held == nullptr) {
            return 0;
        }
        held->record.type = kPowerMoveType;
        held->record.subtype = 0;
        held->record.pluginFile = kInventoryPlugin;
        held->record.createExport = move.create;
        held->record.useExport = move.use;
        const uint32_t item = services().EquipInventoryItem(Data().inventory, kMoveItem, 1);
        Data().powerMoveItem = item;
        PowerMoveData* block = Block(item);
        EXPECT_NE(block, nullptr) << move.create;
        if (block != nullptr) {
            services().ReleaseAnimation(block->animation);
            block->animation = services().CreateAnimation(WriteSprites(move.sequences).c_str());
            EXPECT_EQ(services().GetAnimationFrameCount(block->animation, move.sequences - 1),
                      kFrames);
        }
        return item;
    }
    // Takes the move's item out of her inventory again, which destroys it.
    void TakeMove() {
        services().RemoveInventoryItem(Data().inventory, kMoveItem, 1);
        Data().powerMoveItem = 0;
    }

    static PowerMoveData* Block(uint32_t item) {
        GameObject* object = services().GetGameObject(item);
        return object != nullptr && object->privateSize == sizeof(PowerMoveData)
                   ? static_cast<PowerMoveData*>(object->privateData)
                   : nullptr;
    }

    static int32_t Send(uint32_t item, const char* message, int32_t sender, MessageValue value) {
        return services().SendObjectMessage(item, message, sender, value);
    }
    // Her experience runs the charge down, far enough to make the move ready.
    void MakeReady(uint32_t item) const { Send(item, "DAMAGE", Heroine(), 1000); }
    // Used as her SPECIALATTACK key uses it: through her inventory.
    void UseMove(uint32_t item) const {
        services().UseInventoryObject(Data().inventory, item, static_cast<int32_t>(Heroine()));
    }

    // A target on her map and layer, standing on the rectangle.
    uint32_t Dummy(const Rect& rect) const {
        return PlaceTargetDummy(rect, Data().layer, Data().map);
    }
    // What her moves did to the targets since the last call.
    static std::vector<std::string> TakeDummyLog() {
        return LinesOf(TakeTargetDummyLog(),
                       {msg::kDamage, msg::kParalyze, msg::kPushX, msg::kPushY, msg::kIncMp});
    }
    // A line of the dummy's log for a message from her.
    std::string Line(const char* message, uint32_t dummy, int32_t value) const {
        return std::string(message) + " " + std::to_string(dummy) + " " +
               std::to_string(Heroine()) + " " + std::to_string(value);
    }

    // Steps until she stands again; false when she does not within `limit`.
    bool StepUntilStanding(int limit = 60) {
        for (int step = 0; step < limit; ++step) {
            if (Data().state == player_state::kStand) {
                return true;
            }
            Step();
        }
        return Data().state == player_state::kStand;
    }

    // The move's hooks are gone from her block.
    bool HooksCleared() const {
        return Data().powerMoveStepHook == 0 && Data().powerMoveDrawHook == 0;
    }

  private:
    // A sprite set of the test's own in place of the move's: frames of her
    // frame's size, a colour for each frame of each sequence. Answers its
    // name.
    std::string WriteSprites(int32_t sequenceCount) {
        std::vector<std::vector<tools::NpxFrameSource>> sequences(sequenceCount);
        for (int32_t s = 0; s < sequenceCount; ++s) {
            for (int32_t frame = 0; frame < kFrames; ++frame) {
                const auto shade = static_cast<uint8_t>(20 + s * kFrames + frame);
                sequences[s].push_back(tools::MakeNpxFrame(
                    "f" + std::to_string(frame),
                    tools::RgbPicture{
                        kFrameWidth, kFrameHeight,
                        std::vector<uint8_t>(kFrameWidth * kFrameHeight * 3, shade)}));
            }
        }
        const std::string name =
            "moves-" + std::to_string(getpid()) + "-" + std::to_string(sequenceCount) + ".npx";
        const std::filesystem::path path =
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "art" / name;
        EXPECT_TRUE(tools::SaveFile(path.string(), tools::WriteNpx(1, sequences)));
        sets_.push_back(path);
        return name;
    }

    std::vector<std::filesystem::path> sets_;
};

}  // namespace velquin::testing
