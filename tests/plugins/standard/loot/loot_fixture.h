// Chests and loot of the standard plug-in with the real heroine in a headless
// play mode: open grass naming the plug-in, the chests and loot the test
// places, the notices, sounds and sprites they bring about, and a stand-in
// inventory for items the game's table does not hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/standard/loot/loot_blocks.h"
#include "tests/plugins/player/player_input_fixture.h"
#include "tests/plugins/queued_sprites.h"

namespace velquin::testing {

// What the stand-ins write down and answer.
struct LootRecord {
    static inline EngineServices original{};
    // The texts handed to ShowNotice, whole; the notice shows them cut.
    static inline std::vector<std::string> noticeTexts;
    // Counts by item, of the one inventory the stand-in keeps.
    static inline std::map<std::string, int32_t> items;
};

class LootTest : public PlayerInputTest {
  protected:
    static constexpr float kHerX = 100;
    static constexpr float kHerY = 100;
    static constexpr int32_t kLayer = 1;

    void SetUp() override {
        PlayerInputTest::SetUp();
        // First, so that the table the base restores is the program's own.
        RecordAudio(true, false, false);
        LootRecord::original = GetEngineServices();
        LootRecord::items.clear();
        LootRecord::noticeTexts.clear();
        MapFile map = EmptyMap(80, 30, 3);
        map.images = {Image("ground", 0, kGrass)};
        map.layers[kLayer] = FilledLayer("ground", 80, 30, 0, 0);
        map.plugins = {"standard.dll"};
        map_ = PutHeroineOn(WriteMap("loot", map), kHerX, kHerY, kLayer);
        Data().state = player_state::kStand;
        services().CloseNotices();
        AudioRecord::calls.clear();
    }

    void TearDown() override {
        sprites_.Stop();
        PlayerInputTest::TearDown();
    }

    uint32_t CreateChest(const std::string& name, const std::string& contents, int32_t count,
                         int32_t x = 300, int32_t y = 300, int32_t open = 0) const {
        const CreateParam params[] = {IntParam(open),
                                      TextParam(name.c_str()),
                                      TextParam("chest.npx"),
                                      IntParam(x),
                                      IntParam(y),
                                      IntParam(kLayer),
                                      IntParam(count),
                                      TextParam(contents.c_str())};
        const uint32_t chest = services().CreateObject("CreateChest", params, map_);
        EXPECT_NE(chest, 0u);
        return chest;
    }
    uint32_t CreateCoin(const std::string& contents, int32_t count, int32_t x = 300,
                        int32_t y = 300) const {
        const CreateParam params[] = {IntParam(x),      IntParam(y),
                                      IntParam(kLayer), TextParam(contents.c_str()),
                                      IntParam(count),  TextParam("money.npx"),
                                      IntParam(2)};
        const uint32_t coin = services().CreateObject("CreateCoin", params, map_);
        EXPECT_NE(coin, 0u);
        return coin;
    }

    int32_t Talk(uint32_t chest, uint32_t talker) const {
        return services().SendObjectMessage(chest, msg::kTalk, static_cast<int32_t>(talker), 0);
    }
    int32_t Talk(uint32_t chest) const { return Talk(chest, Heroine()); }

    int32_t Held(const char* item) const {
        return services().GetInventoryItemCount(Data().inventory, item);
    }
    static int32_t ChestState(const char* name) { return services().GetIntVariable(0, name); }

    template <typename Block>
    static Block& BlockOf(uint32_t object) {
        return *static_cast<Block*>(services().GetGameObject(object)->privateData);
    }

    // The light ball that follows the heroine, at (x, y) on her layer.
    uint32_t CreateFollower(int32_t x, int32_t y) const {
        const CreateParam params[] = {IntParam(static_cast<int32_t>(Heroine())),
                                      TextParam("Wisp"),
                                      IntParam(x),
                                      IntParam(y),
                                      IntParam(kLayer),
                                      TextParam(nullptr),
                                      IntParam(0)};
        const uint32_t follower = services().CreateObject("CreateFollower", params, map_);
        EXPECT_NE(follower, 0u);
        return follower;
    }

    bool PickUpSoundPlayed() const {
        for (const std::string& call : AudioRecord::calls) {
            if (call == "effect sounds\\objpick.wav") {
                return true;
            }
        }
        return false;
    }

    // From now on the single-sprite queue calls are written down and passed on.
    void RecordSprites() { sprites_.Start(); }
    static std::vector<QueuedSprite> TakeSprites() { return SpriteRecorder::Take(); }

    // From now on the texts handed to ShowNotice are written down and passed on.
    static void RecordNoticeTexts() {
        GetEngineServices().ShowNotice = [](const char* text, int32_t closeOthers) {
            LootRecord::noticeTexts.emplace_back(text);
            LootRecord::original.ShowNotice(text, closeOthers);
        };
    }

    // From now on inventories are one stand-in that takes any item name.
    static void UseStandInInventory() {
        EngineServices& table = GetEngineServices();
        table.AddInventoryItem = [](uint32_t, const char* item, int32_t count) -> uint32_t {
            LootRecord::items[item] += count;
            return 0;
        };
        table.RemoveInventoryItem = [](uint32_t, const char* item, int32_t count) {
            if ((LootRecord::items[item] -= count) <= 0) {
                LootRecord::items.erase(item);
            }
        };
        table.GetInventoryItemCount = [](uint32_t, const char* item) -> int32_t {
            const auto found = LootRecord::items.find(item);
            return found != LootRecord::items.end() ? found->second : 0;
        };
    }

    uint32_t map_ = 0;

  private:
    SpriteRecorder sprites_;
};

}  // namespace velquin::testing
