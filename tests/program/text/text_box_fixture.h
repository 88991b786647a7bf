// A 512 x 384 memory display, the settings table, and a border set written
// into a throw-away game directory, for the text-box and font tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

struct TileSpec {
    int width;
    int height;
    std::array<uint8_t, 3> rgb;
};

// The border frames in their order: corners top-left, top-right,
// bottom-right, bottom-left, then the top, right, bottom and left edges. The
// corners are 16 pixels across and down together; the horizontal edges step
// by 12, the vertical ones by 24.
inline const std::array<TileSpec, 8> kBorderTiles = {{
    {10, 10, {200, 0, 0}},
    {6, 10, {0, 200, 0}},
    {6, 6, {0, 0, 200}},
    {10, 6, {200, 200, 0}},
    {12, 4, {200, 0, 200}},
    {4, 24, {0, 200, 200}},
    {12, 4, {120, 60, 0}},
    {4, 24, {60, 0, 120}},
}};
inline constexpr const char* kBorderSet = "box.npx";

inline tools::RgbPicture SolidPicture(const TileSpec& tile) {
    tools::RgbPicture picture{tile.width, tile.height, {}};
    for (int i = 0; i < tile.width * tile.height; ++i) {
        picture.rgb.insert(picture.rgb.end(), tile.rgb.begin(), tile.rgb.end());
    }
    return picture;
}

class TextBoxFixture : public TempGameDir {
  protected:
    TextBoxFixture() : display_(nullptr, 0) {}

    void SetUp() override {
        TempGameDir::SetUp();
        savedFormat_ = Pixel16Format;
        Pixel16Format = 2;
        ASSERT_TRUE(display_.SetMode(512, 384, 16, false));
        CreateServiceTables();
        WriteSet(std::string("Art/") + kBorderSet, {kBorderTiles.begin(), kBorderTiles.end()});
    }
    void TearDown() override {
        DeleteServiceTables();
        EXPECT_EQ(SpriteCacheUseCount(), 0) << "every use of the cache is given back";
        Pixel16Format = savedFormat_;
        TempGameDir::TearDown();
    }

    void WriteSet(const std::string& path, const std::vector<TileSpec>& tiles) {
        std::vector<tools::NpxFrameSource> frames;
        for (const TileSpec& tile : tiles) {
            frames.push_back(tools::MakeNpxFrame("tile", SolidPicture(tile)));
        }
        const tools::Bytes bytes = tools::WriteNpx(100, {frames});
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    VariableTable& Settings() { return *SettingsVariables(); }
    Surface& Screen() { return *display_.GetBackBuffer(); }
    uint32_t Pixel(int x, int y) { return Screen().GetPixelChecked(x, y); }
    uint32_t Colour(const std::array<uint8_t, 3>& rgb) {
        return Screen().RgbToPixel(rgb[0], rgb[1], rgb[2]);
    }

    RawDisplay display_;

  private:
    int32_t savedFormat_ = 2;
};

}  // namespace velquin::testing
