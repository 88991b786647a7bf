// A world of one image table and one animation table, made current, on a
// frozen clock, with sprite sets written to a throw-away game directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/system/clock.h"
#include "program/core/platform_state.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

// Found through the "Art" search directory, as the game names its sets.
inline constexpr const char* kHero = "hero\\hero.npx";
inline constexpr const char* kSpark = "spark\\spark.npx";
inline constexpr uint32_t kStartTick = 500000;

// The display and both tables are members here, and the globals only point at them between SetUp
// and TearDown, so the previous values must be back before the fixture is destroyed.
class AnimationFixture : public TempGameDir {
  protected:
    AnimationFixture() : display_(nullptr, 0) { display_.SetDepth(16); }

    void SetUp() override {
        // Comes first because WriteSet needs the game directory to write into.
        TempGameDir::SetUp();
        // Sequences of 4, 2 and 1 frames and an empty one; 100 ms a frame.
        WriteSet("art/hero/hero.npx", 100, {4, 2, 1, 0});
        WriteSet("art/spark/spark.npx", 40, {3});
        savedDisplay_ = Platform().memoryDisplay;
        Platform().memoryDisplay = &display_;
        // A copy of the whole struct; only two of its pointers are replaced below.
        savedTables_ = CurrentWorldTables();
        CurrentWorldTables().images = &images;
        CurrentWorldTables().animations = &animations;
        os::FreezeClock(true);
        os::SetTickCount(kStartTick);
    }
    void TearDown() override {
        // Animations go first, while the image table is still current, because their frame images
        // go with them.
        animations.Clear();
        images.Clear();
        // Checked only after both tables are empty, and with EXPECT so that a failure still lets
        // the globals be restored.
        EXPECT_EQ(SpriteCacheUseCount(), 0) << "every hold of the sprite cache is given back";
        os::FreezeClock(false);
        CurrentWorldTables() = savedTables_;
        Platform().memoryDisplay = savedDisplay_;
        TempGameDir::TearDown();
    }

    void WriteSet(const std::string& path, float frameTime, const std::vector<int>& frameCounts) {
        std::vector<std::vector<tools::NpxFrameSource>> sequences;
        for (size_t sequence = 0; sequence < frameCounts.size(); ++sequence) {
            // Added before its frames, so a count of 0 still yields an empty sequence.
            sequences.emplace_back();
            for (int frame = 0; frame < frameCounts[sequence]; ++frame) {
                // Gives each frame its own pixels: sequence 0 frame 3 gets 4, sequence 1 frame 0
                // gets 11. Seeds stay distinct up to 10 frames a sequence, within a byte's range.
                const auto seed = static_cast<uint8_t>(10 * sequence + frame + 1);
                sequences.back().push_back(tools::MakeNpxFrame(
                    "f" + std::to_string(sequence) + "_" + std::to_string(frame),
                    tools::RgbPicture{2, 1, {seed, 2, 3, 4, 5, seed}}));
            }
        }
        const tools::Bytes bytes = tools::WriteNpx(frameTime, sequences);
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    // The handle must be live, since the result of Get is dereferenced directly.
    const Animation& EntryOf(uint32_t handle) const { return *animations.Get(handle); }

    RawDisplay display_;
    ImageTable images;
    AnimationTable animations;

  private:
    Display* savedDisplay_ = nullptr;
    WorldTables savedTables_;
};

}  // namespace velquin::testing
