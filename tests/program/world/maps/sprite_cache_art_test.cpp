/*
 * Checks the class that hands a map its pictures and sprite sets out of a sprite cache, with the
 * cache's use counts as evidence. A successful load adds one use under the file's name and a
 * release takes it away. Sets still held go back when the art object is destroyed, so the cache
 * has to outlive it.
 */
#include "program/world/maps/sprite_cache_art.h"

#include <gtest/gtest.h>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"

namespace velquin {
namespace {

constexpr const char* kSparkle = "art\\sparkle\\sparkle.npx";

class SpriteCacheArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display_.SetMode(64, 64, 16, false);
    }

    RawDisplay display_{nullptr, 0};
    SpriteCache cache_{&display_};
    SpriteCacheArt art_{&cache_};
};

TEST_F(SpriteCacheArtTest, ASpriteSetIsItsFirstSequenceAndGivesItsUseBack) {
    MapSpriteSet* set = art_.LoadSpriteSet(kSparkle);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->FrameCount(), 4);
    EXPECT_FLOAT_EQ(set->FrameTime(), 120.0f);
    EXPECT_NE(set->Frame(3), nullptr);
    // Four frames are numbered 0 to 3, so index 4 is the first past the end.
    EXPECT_EQ(set->Frame(4), nullptr);
    MapSpriteSet* again = art_.LoadSpriteSet(kSparkle);
    EXPECT_EQ(cache_.UseCountOf(kSparkle), 2);
    art_.ReleaseSpriteSet(set);
    // Two loads made the count 2; this repeat must not take the use that again holds, so 1 is left
    // and not 0.
    art_.ReleaseSpriteSet(set);  // given back once only
    EXPECT_EQ(cache_.UseCountOf(kSparkle), 1);
    art_.ReleaseSpriteSet(again);
    EXPECT_EQ(cache_.UseCountOf(kSparkle), 0);
}

TEST_F(SpriteCacheArtTest, PicturesComeFromTheCacheAndMissingOnesAreNull) {
    Surface* picture = art_.LoadImage("art\\intro.pcx");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cache_.UseCountOf("art\\intro.pcx"), 1);
    art_.ReleaseImage(picture);
    art_.ReleaseImage(nullptr);
    EXPECT_EQ(cache_.UseCountOf("art\\intro.pcx"), 0);
    EXPECT_EQ(art_.LoadImage("art\\missing.pcx"), nullptr);
    EXPECT_EQ(art_.LoadSpriteSet("art\\missing.npx"), nullptr);
}

TEST_F(SpriteCacheArtTest, SetsStillHeldAreGivenBackWhenTheArtGoes) {
    {
        // A second art object on the fixture's cache, so the count can still be read once the
        // inner scope has destroyed it.
        SpriteCacheArt art(&cache_);
        ASSERT_NE(art.LoadSpriteSet(kSparkle), nullptr);
        EXPECT_EQ(cache_.UseCountOf(kSparkle), 1);
    }
    EXPECT_EQ(cache_.UseCountOf(kSparkle), 0);
}

}  // namespace
}  // namespace velquin
