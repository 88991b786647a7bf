// The heroine armed on a map of the test's own: items of the real item kind,
// with stand-in weapon code, on her first button, a monster near enough to put her on guard, the
// calls that queue single sprites written down on their way to the draw
// layers, and sprite sets of the test's own in place of hers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/inventory/item_functions_log.h"
#include "tests/plugins/player/player_scene.h"
#include "tests/plugins/queued_sprites.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

// Puts `count` of the item into the heroine's inventory, its use function
// the stand-in weapon's of the ItemFunctions plug-in, and the item's object
// on her first button; answers the object. Her play mode must be current.
inline uint32_t ArmHeroine(PlayerData& data, const char* item, int32_t count) {
    AddTestItem(data.inventory, item, count, kStandInWeaponUse);
    data.firstButtonItem = GetEngineServices().EquipInventoryItem(data.inventory, item, 0);
    EXPECT_NE(data.firstButtonItem, 0u) << item;
    return data.firstButtonItem;
}

class HeroineWeaponsTest : public PlayerSceneTest {
  protected:
    static constexpr float kHerX = 200;
    static constexpr float kHerY = 150;
    static constexpr int32_t kHerLayer = 1;

    void TearDown() override {
        sprites_.Stop();
        PlayerSceneTest::TearDown();
        for (const std::filesystem::path& written : written_) {
            std::filesystem::remove(written);
        }
    }

    // Her map, open ground naming the PlayTester plug-in for the monster.
    uint32_t OpenArena(const std::string& stem) {
        MapFile map = EmptyMap(30, 20, 3);
        map.plugins = {kPlayTesterLibrary};
        map_ = OpenOn(stem, map, kHerX, kHerY, kHerLayer);
        return map_;
    }

    // A monster 100 pixels to her right: within her stance radius.
    void PutMonsterNear() const {
        AddMonster(map_, static_cast<int32_t>(kHerX) + 100, static_cast<int32_t>(kHerY));
    }

    // From now on the single-sprite queue calls are written down and passed
    // on to the draw layers.
    void RecordSprites() { sprites_.Start(); }

    // The calls written down since the last time.
    static std::vector<QueuedSprite> TakeSprites() { return SpriteRecorder::Take(); }

    // The batches queued on one draw layer, in drawing order.
    static std::vector<DrawBatch> Batches(int layer) {
        std::vector<DrawBatch> batches;
        if (const DrawLayers* layers = CurrentDrawLayers()) {
            layers->Tree(layer).Visit([&](const DrawBatch& batch) { batches.push_back(batch); });
        }
        return batches;
    }

    // Her animation reloaded from a sprite file of the test's own: four
    // sequences of `frames` frames each, one frame a millisecond, so that each
    // of her steps shows the next frame.
    void ReplaceSprites(uint32_t animation, const std::string& stem, int frames) {
        std::vector<std::vector<tools::NpxFrameSource>> sequences(4);
        for (auto& sequence : sequences) {
            for (int frame = 0; frame < frames; ++frame) {
                sequence.push_back(
                    tools::MakeNpxFrame("f" + std::to_string(frame),
                                        tools::RgbPicture{2, 2, std::vector<uint8_t>(12, 90)}));
            }
        }
        const std::string name = "weapons-" + std::to_string(getpid()) + "-" + stem + ".npx";
        const std::filesystem::path path =
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "art" / name;
        ASSERT_TRUE(tools::SaveFile(path.string(), tools::WriteNpx(1, sequences)));
        written_.push_back(path);
        services().ReloadAnimation(animation, name.c_str());
        ASSERT_EQ(services().GetAnimationFrameCount(animation, 0), frames);
    }

    // Her picture's corner and sort point this step.
    int32_t PictureX() const { return static_cast<int32_t>(Data().x) + Data().pictureOffsetX; }
    int32_t PictureY() const { return static_cast<int32_t>(Data().y) + Data().pictureOffsetY; }
    int32_t SortX() const { return PictureX() + 16; }
    int32_t SortY() const { return PictureY() + 64; }

    // A frame of her weapon sprites.
    uint32_t WeaponImage(int32_t sequence, int32_t frame) const {
        return services().GetAnimationFrameImage(
            Data().animations[player_animation::kWeaponSprites], sequence, frame);
    }

    uint32_t map_ = 0;

  private:
    SpriteRecorder sprites_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace velquin::testing
