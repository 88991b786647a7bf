// The standard plug-in's kinds on a map of the test's own that names it, with
// the real heroine beside them, the sprites they queue written down, and
// their pictures compared with the frames of their sprite sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/create_params.h"
#include "program/world/animations/image_table.h"
#include "tests/plugins/player/heroine/heroine_weapons_fixture.h"

namespace velquin::testing {

class StandardKindTest : public HeroineWeaponsTest {
  protected:
    static constexpr int32_t kLayer = kHerLayer;

    void TearDown() override {
        for (uint32_t animation : animations_) {
            services().ReleaseAnimation(animation);
        }
        HeroineWeaponsTest::TearDown();
    }

    // Open ground naming the standard plug-in, the heroine on it at (x, y).
    uint32_t OpenStandardMap(const std::string& stem, float x = kHerX, float y = kHerY) {
        MapFile map = EmptyMap(30, 20, 3);
        map.plugins = {"standard.dll"};
        map_ = OpenOn(stem, map, x, y, kLayer);
        return map_;
    }

    uint32_t Create(const char* kind, const std::vector<CreateParam>& params) const {
        return services().CreateObject(kind, params.data(), map_);
    }

    int32_t Ask(uint32_t object, const char* message, MessageValue value = 0) const {
        return services().SendObjectMessage(object, message, static_cast<int32_t>(Heroine()),
                                            value);
    }

    // The picture behind an image handle: two animations of one sprite set
    // have handles of their own for the same frame.
    const Surface* Picture(uint32_t image) const {
        const ImageRecord* record = play_->Tables().images->Get(image);
        return record != nullptr ? record->image : nullptr;
    }
    // The picture of a frame of the sprite set.
    const Surface* FramePicture(const char* set, int32_t sequence, int32_t frame) {
        const uint32_t animation = services().CreateAnimation(set);
        animations_.push_back(animation);
        return Picture(services().GetAnimationFrameImage(animation, sequence, frame));
    }

    // The sprites queued at (x, y) since the last call; others are dropped.
    static std::vector<QueuedSprite> SpritesAt(int32_t x, int32_t y) {
        std::vector<QueuedSprite> at;
        for (const QueuedSprite& sprite : TakeSprites()) {
            if (sprite.x == x && sprite.y == y) {
                at.push_back(sprite);
            }
        }
        return at;
    }

    // Holds the key until she stops moving, or a generous number of steps.
    void WalkUntilStopped(uint32_t virtualKey) {
        Hold(virtualKey);
        float lastX = -1;
        float lastY = -1;
        for (int step = 0; step < 200 && (Data().x != lastX || Data().y != lastY); ++step) {
            lastX = Data().x;
            lastY = Data().y;
            WorldStep();
        }
        Release(virtualKey);
        WorldSteps(2);
    }

    // Presses the key for one step and lets it go.
    void Press(uint32_t virtualKey) {
        Hold(virtualKey);
        WorldStep();
        Release(virtualKey);
        WorldStep();
    }

  private:
    std::vector<uint32_t> animations_;
};

}  // namespace velquin::testing
