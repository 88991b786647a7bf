// The sample game's art as the build writes it, loaded as the program loads
// it: by name through a sprite cache that searches "Art", on the game's
// 16-bit display.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"

namespace velquin::testing {

class SampleArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = os::GameDirectory();
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display_.SetMode(16, 16, 16, false);
        cache_.AddSearchDirectory("Art");
    }
    void TearDown() override { os::SetGameDirectory(previous_); }

    std::filesystem::path previous_;
    RawDisplay display_{nullptr, 0};
    SpriteCache cache_{&display_};
};

}  // namespace velquin::testing
