// The sample game's map drawn with its own art, as the build writes both.
#include <gtest/gtest.h>

#include <set>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/world/maps/map.h"
#include "program/world/maps/sprite_cache_art.h"

namespace velquin {
namespace {

// Edge of a tile in pixels; the view is sized as the map's tile counts times this, so the whole
// map fits in it.
constexpr int kTile = 16;

class SampleMapArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display_.SetMode(kTile, kTile, 16, false);
        ASSERT_TRUE(map_.Read("town.map"));
    }

    // Order matters: the last three hold a pointer to the member above them, so they are built
    // after it and destroyed before it.
    RawDisplay display_{nullptr, 0};
    SpriteCache cache_{&display_};
    SpriteCacheArt art_{&cache_};
    Map map_{&art_};
};

TEST_F(SampleMapArtTest, EveryTileImageFindsItsPicture) {
    // An empty list would let the loop below pass without checking a single picture.
    ASSERT_FALSE(map_.Images().empty());
    for (const MapImage& image : map_.Images()) {
        EXPECT_NE(image.picture, nullptr) << image.name;
        EXPECT_EQ(image.animated, image.spriteSet != nullptr) << image.name;
    }
}

TEST_F(SampleMapArtTest, TheGroundLayerCoversTheViewWithTheArtsColours) {
    std::unique_ptr<Surface> view(
        CreateMemorySurface(map_.Width() * kTile, map_.Height() * kTile, 16));
    ASSERT_TRUE(view->valid);
    // Zero marks a pixel not yet drawn, so a zero left after DrawLayer is a gap in the layer.
    view->Clear(0);
    int x = 0;
    int y = 0;
    map_.DrawLayer(view.get(), x, y, 0, 0.0f);
    // The view's own conversion gives the expected pixels, since sixteen bits cannot hold a 24-bit
    // colour and raw RGB values would not match.
    const uint32_t grass = view->RgbToPixel(64, 136, 56);
    const uint32_t stone = view->RgbToPixel(128, 124, 116);
    const uint32_t water = view->RgbToPixel(40, 80, 168);
    std::set<uint32_t> seen;
    for (int py = 0; py < view->height; ++py) {
        for (int px = 0; px < view->width; ++px) {
            uint32_t pixel = view->GetPixelChecked(px, py);
            ASSERT_NE(pixel, 0u) << "nothing drawn at " << px << "," << py;
            seen.insert(pixel);
        }
    }
    EXPECT_TRUE(seen.count(grass)) << "no grass";
    EXPECT_TRUE(seen.count(stone)) << "no stone";
    EXPECT_TRUE(seen.count(water)) << "no water";
}

}  // namespace
}  // namespace velquin
