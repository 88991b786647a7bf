// The play mode's picture: camera easing, fades and tint, map pictures and
// the sprite-queue and camera services, drawn headless into the memory
// display on a clock the test sets.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "os/system/clock.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/memory_surface.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/animations/image_table.h"
#include "program/world/play/camera.h"
#include "program/world/play/map_picture_list.h"
#include "program/world/play/screen_effects.h"
#include "tests/program/platform/surface_fixture.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

// --- camera ---

struct EaseCase {
    // The camera's start, its target, and where one call of EaseCamera should leave it.
    double x, y;
    int32_t targetX, targetY;
    double wantX, wantY;
};

TEST(CameraEasing, SnapsNearAxesAndMovesSixPixelsAlongTheLine) {
    // One call moves the camera six pixels in all, not six on each axis. From (0, 0) to (600, 800)
    // the distance is 1000, so x gains 6 * 600 / 1000 = 3.6 and y gains 6 * 800 / 1000 = 4.8. An
    // axis already close to its target jumps onto it, and the other axis then has the whole six
    // pixels to itself.
    const EaseCase cases[] = {
        {100, 100, 103, 300, 103, 106},  // x snaps at once, y moves on
        {100, 100, 105, 94, 105, 94},    // both close: at the target
        {0, 0, 600, 800, 3.6, 4.8},      // along the straight line
        {50, 50, 50, 20, 50, 44},
        // The squared distance does not fit 32 bits.
        {0, 0, 2000000000, 0, 6, 0},
        {0, 0, -2000000000, -2000000000, -6 / std::sqrt(2.0), -6 / std::sqrt(2.0)},
    };
    for (const EaseCase& c : cases) {
        // EaseCamera changes its first two arguments in place, so the constant case is copied
        // first.
        double x = c.x;
        double y = c.y;
        EaseCamera(x, y, c.targetX, c.targetY);
        EXPECT_NEAR(x, c.wantX, 1e-6) << c.targetX << "," << c.targetY;
        EXPECT_NEAR(y, c.wantY, 1e-6) << c.targetX << "," << c.targetY;
    }
}

// --- fades and tint ---

TEST(FadeLevel, RisesOverOneSecondAndStaysFull) {
    // The level is the elapsed time scaled to 255 and cut to a whole number: 500 * 255 / 1000 =
    // 127.5 gives 127. The last case starts 100 ms before the 32-bit clock wraps and ends 400 ms
    // after it; unsigned subtraction still yields 500 ms, so the level is 127 again.
    const struct {
        uint32_t start, now, level;
    } cases[] = {
        {1000, 1000, 0},
        {1000, 1500, 127},
        {1000, 2000, 255},
        {1000, 9000, 255},
        // Late in a long run, and across the clock's wrap.
        {4000000000u, 4000000500u, 127},
        {std::numeric_limits<uint32_t>::max() - 99, 400, 127},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FadeLevel(c.now, c.start), c.level) << c.start << " " << c.now;
    }
}

// Draws screen effects straight onto a tiny 8 by 4 display, with every time passed in by the test,
// so no play mode or clock is involved. A test fills the back buffer with a known grey, calls Draw
// for a chosen moment and reads one pixel back.
class ScreenEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_.SetMode(8, 4, 16, false);
        back_ = display_.GetBackBuffer();
        ASSERT_NE(back_, nullptr);
        effects_ = std::make_unique<ScreenEffects>(&display_);
    }
    // Goes through the back buffer's own pixel format, so an expected grey is rounded to 16 bits
    // just as a drawn one is.
    uint32_t Grey(uint8_t level) const { return back_->RgbToPixel(level, level, level); }
    // One inner pixel stands for the whole picture, because the tests that use it fill the buffer
    // evenly and fades cover it evenly.
    uint32_t Pixel() const { return back_->GetPixelChecked(3, 2); }

    RawDisplay display_{nullptr, 0};
    Surface* back_ = nullptr;
    // Declared after the display whose pointer it is given, so it is destroyed before that
    // display.
    std::unique_ptr<ScreenEffects> effects_;
};

// At 1500 the fade is 500 ms old and its level is 127, which leaves white at 255 - 127 = 128. A
// fade out has no end of its own: long after its second is over it still blackens the frame and
// keeps its mode.
TEST_F(ScreenEffectsTest, AFadeToBlackIsHalfWayAt500MsAndStaysBlack) {
    effects_->FadeOut(true, 1000);
    back_->Clear(Grey(255));
    effects_->Draw(back_, 1500);
    EXPECT_EQ(Pixel(), Grey(128));
    // Draw works on the buffer's present contents, so the buffer must be white again before the
    // second measurement.
    back_->Clear(Grey(255));
    effects_->Draw(back_, 60000);
    EXPECT_EQ(Pixel(), Grey(0));
    EXPECT_EQ(effects_->FadeMode(), kFadeToBlack);
}

// A fade in runs the other way: at 500 ms the white still to be added is 255 - 127 = 128. At
// exactly 1000 ms nothing is added any more, yet the mode stays set, and it takes a Draw at 1001
// ms or later to clear it.
TEST_F(ScreenEffectsTest, AFadeFromWhiteBrightensThenEndsAfterMoreThan1000Ms) {
    effects_->FadeIn(false, 1000);
    back_->Clear(Grey(0));
    effects_->Draw(back_, 1500);
    EXPECT_EQ(Pixel(), Grey(128));
    back_->Clear(Grey(0));
    effects_->Draw(back_, 2000);
    EXPECT_EQ(effects_->FadeMode(), kFadeInFromWhite) << "ends only after more than 1000 ms";
    EXPECT_EQ(Pixel(), Grey(0));
    EXPECT_TRUE(effects_->IsFading(2000));
    // Asked before the Draw at 2001, while the mode is still set: the answer comes from the
    // elapsed time and does not wait for a frame.
    EXPECT_FALSE(effects_->IsFading(2001));
    effects_->Draw(back_, 2001);
    EXPECT_EQ(effects_->FadeMode(), kFadeNone);
}

// Time zero with no fade begun must not count as a fade. For a fade out the answer turns false
// after 1000 ms even though its colour stays on the screen.
TEST_F(ScreenEffectsTest, IsFadingUntilMoreThan1000MsHavePassed) {
    EXPECT_FALSE(effects_->IsFading(0));
    effects_->FadeOut(false, 5000);
    EXPECT_TRUE(effects_->IsFading(5000));
    EXPECT_TRUE(effects_->IsFading(6000));
    EXPECT_FALSE(effects_->IsFading(6001));
}

TEST_F(ScreenEffectsTest, ATintHalvesTowardsItsColourOverTheWholeScreen) {
    // The expected picture is made with the surface's own half-blend, so the comparison holds
    // whatever the 16-bit format rounds to.
    auto expected = std::unique_ptr<Surface>(CreateMemorySurface(8, 4, 16));
    expected->Clear(Grey(200));
    expected->FillRectHalf(0, 0, 8, 4, expected->RgbToPixel(255, 0, 0));
    back_->Clear(Grey(200));
    effects_->SetTint(true, 255, 0, 0);
    effects_->Draw(back_, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(back_->GetPixelChecked(x, y), expected->GetPixelChecked(x, y));
        }
    }
    // Had the half-blend changed nothing, both pictures would still be equal; this makes sure the
    // tint is visible.
    EXPECT_NE(Pixel(), Grey(200));
}

// A memory display whose 16-bit pictures count the clears made of them.
class ClearCountingDisplay : public RawDisplay {
  public:
    ClearCountingDisplay() : RawDisplay(nullptr, 0) {}

    // Surfaces of 16 bits, or of the current depth, which is 16 in the test's mode, become
    // counting ones. Other depths go to the base class unchanged.
    Surface* CreateSurface(int width, int height, int bits, int flags) override {
        if (bits != 16 && bits != kCurrentDepth) {
            return RawDisplay::CreateSurface(width, height, bits, flags);
        }
        // Follows the global 16-bit format, so the counting picture stores its pixels as 565 or
        // 555 like the rest of the display.
        if (Pixel16Format == 2) {
            return new Counting<MemorySurface565>(width, height, clears);
        }
        return new Counting<MemorySurface555>(width, height, clears);
    }

    // The sum over the counting surfaces of this display, so a test has to compare it before and
    // after the call it measures.
    int clears = 0;

  private:
    // Adds the count and then forwards to the real surface, so drawing results stay the same. The
    // counter is held by reference and belongs to the display.
    template <typename Base>
    class Counting : public Base {
      public:
        Counting(int width, int height, int& count) : Base(width, height), count_(count) {}
        void Clear(uint32_t colour) override {
            ++count_;
            Base::Clear(colour);
        }

      private:
        int& count_;
    };
};

TEST(FadePicture, IsClearedOnlyInFramesWhereItsGreyChanges) {
    ClearCountingDisplay display;
    ASSERT_TRUE(display.SetMode(8, 4, 16, false));
    Surface* back = display.GetBackBuffer();
    ScreenEffects effects(&display);
    const auto grey = [&](uint8_t level) { return back->RgbToPixel(level, level, level); };
    effects.FadeOut(true, 1000);
    // The rows build on each other, since a clear is due only when the grey differs from the row
    // before. At 1501 the level is 501 * 255 / 1000 = 127.8, cut to 127 again, so there is no
    // clear. At 1600 it is 153, which leaves 255 - 153 = 102. From 60000 on it stays at 255.
    const struct {
        uint32_t now;
        int fadeClears;  // in that frame
        uint8_t shown;   // the back buffer's grey after the frame, from white
    } frames[] = {
        {1500, 1, 128}, {1500, 0, 128},  // the same tick again
        {1501, 0, 128},                  // the same level (127) a tick later
        {1600, 1, 102}, {60000, 1, 0},  {70000, 0, 0},
    };
    for (const auto& frame : frames) {
        back->Clear(grey(255));
        // Read after the back buffer's own clear, so that clear cannot be counted as one of the
        // fade picture's.
        const int before = display.clears;
        effects.Draw(back, frame.now);
        EXPECT_EQ(display.clears - before, frame.fadeClears) << frame.now;
        EXPECT_EQ(back->GetPixelChecked(3, 2), grey(frame.shown)) << frame.now;
    }
    // The fade out ended on white, which a fade in from white starts from: its
    // first frame finds the picture white already.
    effects.FadeIn(false, 80000);
    back->Clear(grey(0));
    const int before = display.clears;
    // No time has passed since the fade in began, so full white is added to the black buffer and
    // the frame comes out white.
    effects.Draw(back, 80000);
    EXPECT_EQ(display.clears - before, 0);
    EXPECT_EQ(back->GetPixelChecked(3, 2), grey(255));
}

// --- map picture list ---

MapPictureEntry Entry(std::string name, int32_t x = 0, int32_t y = 0) {
    MapPictureEntry entry;
    entry.name = std::move(name);
    entry.x = x;
    entry.y = y;
    return entry;
}

// Load is what gives the picture its map handle, so a picture whose name Load turns down keeps
// handle 0.
std::unique_ptr<MapPicture> PictureOfMap(uint32_t map, std::string name = "rock.bmp") {
    auto picture = std::make_unique<MapPicture>();
    picture->Load(Entry(std::move(name)), 0, map, nullptr);
    return picture;
}

// Map 3 owns the first and the third entry, so one call has to drop the head of the list as well
// as an entry between two that stay. What remains is 5, then 7.
TEST(MapPictureListTest, RemovingAMapKeepsTheOthersInOrder) {
    MapPictureList list;
    list.Append(PictureOfMap(3));
    list.Append(PictureOfMap(5));
    list.Append(PictureOfMap(3));
    list.Append(PictureOfMap(7));
    list.RemoveMap(3);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.First()->MapHandle(), 5u);
    list.RemoveMap(5);
    EXPECT_EQ(list.First()->MapHandle(), 7u);
    list.RemoveMap(7);
    EXPECT_EQ(list.First(), nullptr);
}

// The handle shows whether Load accepted the name: two characters are too few and three are
// enough.
TEST(MapPictureListTest, ANameOfTwoCharactersLoadsNothing) {
    EXPECT_EQ(PictureOfMap(4, "ab")->MapHandle(), 0u);
    EXPECT_EQ(PictureOfMap(4, "abc")->MapHandle(), 4u);
}

// --- the play mode's frame ---

constexpr int kScreenWidth = 320;
// Half of the screen size, 160 by 120, is the distance from the view's origin to the camera. A
// camera at (160, 120) therefore puts the origin at (0, 0), and map positions equal screen
// positions.
constexpr int kScreenHeight = 240;

// Runs a whole play mode against maps written for the test. LoadTownMap writes and loads a map,
// ShowMap switches to it and draws it, and Batches reads what a step or a service call has queued
// for the next frame.
class PlayDrawTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_ = OpenPlay();
        ASSERT_NE(play_, nullptr);
    }

    // A 40 by 30 tile map of the town art: grass on layer 0, and the tree as
    // map pictures at these points of these layers.
    uint32_t LoadTownMap(const std::string& stem,
                         std::vector<std::pair<int, MapPictureEntry>> pictures,
                         int raisedLayer = -1) {
        // The map measures 640 by 480 pixels, twice the screen each way, which leaves the camera
        // room to move. Its three layers allow indices 0 to 2 for the pictures and for
        // raisedLayer; the default of -1 raises none.
        MapFile map = EmptyMap(40, 30, 3);
        map.artSet = "town";
        map.images = {Image("grass.pcx")};
        map.layers[0] = FilledLayer("ground", 40, 30, 0);
        for (auto& [layer, entry] : pictures) {
            map.layers[static_cast<size_t>(layer)].pictures.push_back(entry);
        }
        if (raisedLayer >= 0) {
            map.layers[static_cast<size_t>(raisedLayer)].raise = 1;
        }
        return services().LoadMap(WriteMap(stem, map).c_str());
    }
    // Shows the map with the camera at that centre; the step after it
    // queues the pictures and the frame draws them.
    void ShowMap(uint32_t map, int32_t x, int32_t y) {
        // SetCamera only asks for the map; the switch itself happens in a later frame, so up to
        // three frames are run until the map shows.
        services().SetCamera(x, y, map);
        for (int frame = 0; frame < 3 && Program().shownMap != map; ++frame) {
            Frame(34);
        }
        ASSERT_EQ(Program().shownMap, map);
        // A frame draws before it steps: the next one shows the switched map.
        Frame(1);
        play_->MakeCurrent();
    }
    // Enough time for at least one world step; the services then see the
    // play mode's tables, as its objects do.
    void Step() {
        Frame(100);
        play_->MakeCurrent();
    }
    // Returns copies in the tree's visiting order, which is the order the sorting test checks.
    std::vector<DrawBatch> Batches(int layer) const {
        std::vector<DrawBatch> batches;
        CurrentDrawLayers()->Tree(layer).Visit(
            [&](const DrawBatch& batch) { batches.push_back(batch); });
        return batches;
    }
    // The cache hands out the same surface the map pictures use, so tests can compare pointers.
    // The image stays held after the cache itself is let go, and TearDown gives it back.
    Surface* Tree() {
        SpriteCache* cache = AcquireSpriteCache(&display_);
        Surface* tree = cache->LoadImage("art\\town\\town.npx-tree.pcx", false);
        trees_.push_back(tree);
        ReleaseSpriteCache();
        return tree;
    }
    // Images go back to the cache before the base class takes down what the fixture stands on.
    void TearDown() override {
        SpriteCache* cache = AcquireSpriteCache(&display_);
        for (Surface* tree : trees_) {
            cache->ReleaseImage(tree);
        }
        ReleaseSpriteCache();
        PlayTest::TearDown();
    }

    PlayMode* play_ = nullptr;
    std::vector<Surface*> trees_;
};

TEST_F(PlayDrawTest, AFrameShowsTheGroundAndTheMapPictureWhereTheCameraLooks) {
    const uint32_t map = LoadTownMap("frame", {{0, Entry("tree.pcx", 200, 150)}});
    // Past the fade in from black of the new play mode.
    Frame(1100);
    ShowMap(map, 300, 200);
    Surface* back = display_.GetBackBuffer();
    Surface* tree = Tree();
    ASSERT_NE(tree, nullptr);
    // The view's origin is (140, 80): the tree at (200, 150) shows at (60, 70).
    int treePixels = 0;
    for (int y = 0; y < tree->height; ++y) {
        for (int x = 0; x < tree->width; ++x) {
            const uint32_t pixel = tree->GetPixelChecked(x, y);
            // Pixels of value 0 are the tree's transparent ones, where the ground shows through,
            // so they are not compared.
            if (pixel != 0) {
                ASSERT_EQ(back->GetPixelChecked(60 + x, 70 + y), pixel) << x << "," << y;
                ++treePixels;
            }
        }
    }
    // Without this a tree that was wholly transparent would pass the loop unchecked.
    EXPECT_GT(treePixels, 0);
    EXPECT_EQ(back->GetPixelChecked(10, 10), back->RgbToPixel(64, 136, 56)) << "grass";
    EXPECT_EQ(back->GetPixelChecked(kScreenWidth - 1, kScreenHeight - 1),
              back->RgbToPixel(64, 136, 56));
}

// The sort key is the picture's centre plus its offset. With a tree of height h the second picture
// gets 40 + h / 2 - 100, or h / 2 - 60, and the first gets 100 + h / 2, so the one listed later is
// visited first.
TEST_F(PlayDrawTest, PicturesAreSortedByTheirCentreAndRaisedWithTheirLayer) {
    MapPictureEntry sorted = Entry("TREE.PCX", 300, 40);
    sorted.ySortOffset = -100;
    const uint32_t map = LoadTownMap(
        "sorted", {{0, Entry("tree.pcx", 0, 100)}, {0, sorted}, {1, Entry("tree.pcx", 20, 20)}}, 2);
    ShowMap(map, 160, 120);
    const Surface* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const std::vector<DrawBatch> ground = Batches(0);
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_EQ(ground[0].sortX, 300 + tree->width / 2);
    EXPECT_EQ(ground[0].sortY, 40 + tree->height / 2 - 100);
    EXPECT_EQ(ground[1].sortX, tree->width / 2);
    EXPECT_EQ(ground[1].commands[0].image, tree);
    // The command borrows the cached surface and must not free it.
    EXPECT_EQ(ground[1].commands[0].ownsImage, 0);
    EXPECT_TRUE(Batches(1).empty());
    EXPECT_EQ(Batches(2).size(), 1u) << "layer 1 rises to the raised layer 2";
}

// The view's edges count as inside: a tree at x = 320 just touches the view and is queued, while
// those at x = 321 and y = 241 lie one pixel beyond.
TEST_F(PlayDrawTest, OnlyPicturesTouchingTheViewAreQueued) {
    // The view after ShowMap(160, 120) is (0, 0) to (320, 240).
    const uint32_t map = LoadTownMap("culled", {{0, Entry("tree.pcx", 320, 0)},
                                                {0, Entry("tree.pcx", 321, 0)},
                                                {0, Entry("tree.pcx", 0, 241)}});
    ShowMap(map, 160, 120);
    const Surface* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const std::vector<DrawBatch> ground = Batches(0);
    ASSERT_EQ(ground.size(), 1u);
    // The sort position tells which of the three was kept.
    EXPECT_EQ(ground[0].sortX, 320 + tree->width / 2);
}

TEST_F(PlayDrawTest, PicturesGoWithTheirMapAndANewMapReplacesThem) {
    const uint32_t first = LoadTownMap("first", {{0, Entry("tree.pcx", 10, 10)}});
    ShowMap(first, 160, 120);
    ASSERT_EQ(play_->Pictures().Size(), 1u);
    const uint32_t second =
        LoadTownMap("second", {{0, Entry("tree.pcx", 10, 10)}, {1, Entry("tree.pcx", 50, 10)}});
    // Loading alone replaces the list, before the second map is shown or a step has run: the count
    // is the second map's two pictures, without the first map's one.
    EXPECT_EQ(play_->Pictures().Size(), 2u);
    EXPECT_EQ(play_->Pictures().First()->MapHandle(), second);
    services().ReleaseMap(second);
    Step();
    EXPECT_EQ(play_->Pictures().Size(), 0u);
    EXPECT_EQ(Maps(play_).MapOf(second), nullptr);
}

TEST_F(PlayDrawTest, TheCameraEasesSixPixelsPerFrameFromAClampedJump) {
    const uint32_t map = LoadTownMap("camera", {});
    ShowMap(map, 160, 120);
    // A 640 by 480 map: the target stays inside it, the camera where it jumped.
    services().SetCamera(0, 0, map);
    int32_t x = -1;
    int32_t y = -1;
    uint32_t requested = 0;
    services().GetCameraTarget(&x, &y, &requested);
    EXPECT_EQ(x, kScreenWidth / 2);
    EXPECT_EQ(y, kScreenHeight / 2);
    EXPECT_EQ(requested, map);
    EXPECT_TRUE(services().IsCameraScrolling());
    // At the far corner the target is held to 640 - 160 = 480 and 480 - 120 = 360.
    services().SetCamera(700, 500, map);
    services().GetCameraTarget(&x, &y, nullptr);
    EXPECT_EQ(x, 640 - kScreenWidth / 2);
    EXPECT_EQ(y, 480 - kScreenHeight / 2);

    services().SetCamera(100, 100, map);
    // Unlike SetCamera, a scroll keeps its target as given: x settles at 103 although a view
    // centred there reaches past the map's left edge. The frames are 1 ms long, so easing goes by
    // frames drawn, not by time passed.
    services().ScrollCameraTo(103, 300, map);
    Frame(1);
    EXPECT_EQ(Program().cameraX, 103.0);
    EXPECT_EQ(Program().cameraY, 106.0);
    Frame(1);
    EXPECT_EQ(Program().cameraY, 112.0);
    // Only two pixels remain, less than one move of six, so the camera lands on the target and
    // does not overshoot.
    services().ScrollCameraTo(103, 114, map);
    Frame(1);
    EXPECT_EQ(Program().cameraY, 114.0);
    EXPECT_FALSE(services().IsCameraScrolling());
}

// No frame is run here, so the answers follow the clock directly. A nonzero argument picks black
// and zero picks white.
TEST_F(PlayDrawTest, TheFadeServicesRunOnThePlayModesClock) {
    services().FadeOut(1);
    EXPECT_EQ(play_->Effects().FadeMode(), kFadeToBlack);
    EXPECT_TRUE(services().IsFading());
    os::AdvanceClock(1000);
    EXPECT_TRUE(services().IsFading());
    os::AdvanceClock(1);
    EXPECT_FALSE(services().IsFading());
    services().FadeIn(0);
    EXPECT_EQ(play_->Effects().FadeMode(), kFadeInFromWhite);
    // A flag of 0x101 counts as on, and a red of 0x1FF reads back as 255, the most a colour byte
    // can hold.
    services().SetScreenTint(0x101, 0x1FF, 2, 3);
    EXPECT_TRUE(play_->Effects().TintOn());
    EXPECT_EQ(play_->Effects().TintRed(), 255);
    services().SetScreenShake(kShakeX | kShakeY);
    EXPECT_EQ(play_->Effects().Shake(), 3);
}

TEST_F(PlayDrawTest, ANewPlayModeFadesInFromBlackUntilMoreThanASecondHasPassed) {
    const uint32_t map = LoadTownMap("fadein", {});
    ShowMap(map, 160, 120);
    EXPECT_EQ(play_->Effects().FadeMode(), kFadeInFromBlack);
    ASSERT_EQ(play_->Effects().FadeStart(), kStartTime);
    // Lands exactly 1000 ms after the fade began, when it still holds; the frame 1 ms later ends
    // it. ShowMap uses at most 3 * 34 + 1 = 103 ms, which leaves plenty of that second.
    Frame(kStartTime + 1000 - os::GetTickCount());
    EXPECT_EQ(play_->Effects().FadeMode(), kFadeInFromBlack);
    Frame(1);
    EXPECT_EQ(play_->Effects().FadeMode(), kFadeNone);
}

// --- the sprite queue ---

class SpriteQueueTest : public PlayDrawTest {
  protected:
    // Layer 1 is raised, so sprites queued on layer 0 may end up there. The view's origin is (0,
    // 0), and the sprite is 8 wide and 32 high.
    void SetUp() override {
        PlayDrawTest::SetUp();
        const uint32_t map = LoadTownMap("queue", {}, 1);
        ShowMap(map, 160, 120);
        sprite_ = services().CreateBlankImage(8, 32, 16, 0);
        ASSERT_NE(sprite_, 0u);
    }

    uint32_t sprite_ = 0;
};

// The first sprite lies left of the view and handle 999 has no image; both are skipped without
// stopping the rest. The two left share one batch with a single sort position, and the kind
// 0x10001 arrives as 1.
TEST_F(SpriteQueueTest, QueueSpritesCullsEachSpriteAtItsOwnPlace) {
    const uint32_t images[] = {sprite_, sprite_, 999, sprite_};
    const int32_t xs[] = {-100, 10, 10, 30};
    const int32_t ys[] = {0, 20, 20, 40};
    services().QueueSprites(4, images, xs, ys, 5, 6, 2, 0x10001, 7);
    const std::vector<DrawBatch> batches = Batches(2);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].commands.size(), 2u);
    EXPECT_EQ(batches[0].commands[0].x, 10);
    EXPECT_EQ(batches[0].commands[1].x, 30);
    EXPECT_EQ(batches[0].commands[1].y, 40);
    EXPECT_EQ(batches[0].commands[0].kind, 1);
    EXPECT_EQ(batches[0].commands[0].extra, 7);
    EXPECT_EQ(batches[0].sortY, 6);
    // Layer 0 rises to the raised layer 1; nothing queued adds no batch.
    services().QueueSprites(1, images, xs, ys, 0, 0, 0, 0, 0);
    services().QueueSprites(1, images + 1, xs + 1, ys + 1, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Batches(0).empty());
    EXPECT_EQ(Batches(1).size(), 1u);
}

TEST_F(SpriteQueueTest, ASplitSpriteSendsItsUpperRowsToTheRaisedLayer) {
    const uint32_t images[] = {sprite_};
    const int32_t xs[] = {50};
    const int32_t ys[] = {100};
    const int32_t kinds[] = {1};
    // The sprite covers rows 100 to 131. A sort line at 116 leaves 116 - 100 = 16 rows above it
    // and 16 below, and the lower part starts at y = 116. A line at or past an edge yields one
    // whole piece, and an offset of -1 turns splitting off.
    const struct {
        int32_t sortY, offset;
        size_t lower, upper;
        int32_t lowerRows, lowerY;
    } cases[] = {
        {116, 0, 1, 1, 16, 116},  // through the middle
        {100, 0, 1, 0, 32, 100},  // at its top: all below
        {140, 0, 0, 1, 0, 0},     // under its bottom: all above
        {116, -1, 0, 1, 0, 0},    // no split: the raised layer
    };
    for (const auto& c : cases) {
        Step();  // a step empties the trees
        services().QueueSpritesSplit(1, images, xs, ys, kinds, 0, c.sortY, 0, c.offset, 0);
        const std::vector<DrawBatch> lower = Batches(0);
        const std::vector<DrawBatch> upper = Batches(1);
        ASSERT_EQ(lower.size(), c.lower) << c.sortY;
        ASSERT_EQ(upper.size(), c.upper) << c.sortY;
        if (c.lower == 1) {
            EXPECT_EQ(lower[0].commands[0].image->height, c.lowerRows);
            EXPECT_EQ(lower[0].commands[0].y, c.lowerY);
        }
        // Both parts are new views of the sprite's image, so each command owns its view, unlike a
        // whole picture taken from the cache.
        if (c.lower == 1 && c.upper == 1) {
            EXPECT_EQ(upper[0].commands[0].image->height, 16);
            EXPECT_EQ(upper[0].commands[0].y, 100);
            EXPECT_EQ(upper[0].commands[0].ownsImage, 1);
        }
    }
}

TEST_F(SpriteQueueTest, TopAndBottomKeepTheirRowsOnTheGivenLayer) {
    const uint32_t images[] = {sprite_};
    const int32_t xs[] = {50};
    const int32_t ys[] = {100};
    const int32_t kinds[] = {0};
    // The row count is held to the sprite's 0 to 32 rows: 99 gives the full height and -5 acts as
    // 0. Top keeps that many rows in place; Bottom leaves them out and moves down by as many, so
    // 10 gives 32 - 10 = 22 rows at y = 110.
    const struct {
        bool top;
        int32_t rows;
        int wantHeight;  // 0: nothing queued
        int32_t wantY;
    } cases[] = {
        {true, 0, 0, 0},      {true, 10, 10, 100}, {true, 99, 32, 100},  {false, 0, 32, 100},
        {false, 10, 22, 110}, {false, 32, 0, 0},   {false, -5, 32, 100},
    };
    for (const auto& c : cases) {
        Step();
        (c.top ? services().QueueSpritesTop : services().QueueSpritesBottom)(
            1, images, xs, ys, kinds, 0, 0, 0, c.rows, 0);
        // Layer 1 is raised in this fixture, yet the batch is found on layer 0: these two services
        // do not lift it.
        const std::vector<DrawBatch> batches = Batches(0);
        ASSERT_EQ(batches.size(), c.wantHeight == 0 ? 0u : 1u) << c.top << " " << c.rows;
        if (c.wantHeight != 0) {
            EXPECT_EQ(batches[0].commands[0].image->height, c.wantHeight);
            EXPECT_EQ(batches[0].commands[0].y, c.wantY);
        }
    }
}

// A sprite whose last holder lets go of it after queuing it, as an object's
// Destroy does, is still drawn by the frames before the next step.
TEST_F(SpriteQueueTest, ASpriteLetGoOfAfterQueuingIsDrawnUntilTheNextStep) {
    constexpr int32_t kX = 100;
    constexpr int32_t kY = 50;
    // The ways a queued image can be held: directly, directly but queued as two views, or through
    // an animation that owns it.
    enum class Holder { kImage, kSplitImage, kAnimation };
    // Past the fade in from black, so that frames show the pictures as they are.
    Frame(1100);
    for (const Holder holder : {Holder::kImage, Holder::kSplitImage, Holder::kAnimation}) {
        SCOPED_TRACE(static_cast<int>(holder));
        // Empties the trees of the previous round and leaves the next step far enough off for the
        // 1 ms frame below to draw first.
        Step();
        const uint32_t animation = holder == Holder::kAnimation
                                       ? services().CreateAnimation("art\\sparkle\\sparkle.npx")
                                       : 0;
        const uint32_t image = animation != 0 ? services().GetAnimationImage(animation, 0)
                                              : services().CreateBlankImage(8, 32, 16, 0);
        ASSERT_NE(image, 0u);
        if (holder != Holder::kAnimation) {
            services().ClearImage(image, services().MakeColor(200, 40, 40));
        }
        Surface& sprite = *play_->Tables().images->Get(image)->image;
        const int width = sprite.width;
        const int height = sprite.height;
        // Copied while the image is still held. After the release below, the sprite reference must
        // not be used, which is why width and height are taken beforehand as well.
        const Picture pixels = PixelsOf(sprite);
        const uint32_t images[] = {image};
        const int32_t xs[] = {kX};
        const int32_t ys[] = {kY};
        const int32_t kinds[] = {kDrawOpaque};
        if (holder == Holder::kSplitImage) {
            // Through the middle, onto the raised layer 1 and layer 0: two views of the image.
            services().QueueSpritesSplit(1, images, xs, ys, kinds, 0, kY + height / 2, 0, 0, 0);
            ASSERT_EQ(Batches(0).size(), 1u);
            ASSERT_EQ(Batches(1).size(), 1u);
        } else {
            services().QueueSprites(1, images, xs, ys, 0, 0, 0, kDrawOpaque, 0);
        }
        // An animation's image is let go through the animation, a blank image by its own handle.
        if (animation != 0) {
            services().ReleaseAnimation(animation);
        } else {
            services().DeleteImage(image);
        }
        Frame(1);  // a frame draws the batches queued before it
        Surface& back = *display_.GetBackBuffer();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The sprite was queued opaque, so pixels of value 0 have to match too and are not
                // skipped.
                ASSERT_EQ(back.GetPixelChecked(kX + x, kY + y),
                          pixels[static_cast<size_t>(y * width + x)])
                    << x << "," << y;
            }
        }
    }
}

// The camera position and the requested map are kept in the program's state, so SetCamera still
// stores them. The target belongs to the play mode, so without one x and y are overwritten with 0.
TEST(ScreenServicesWithoutPlayMode, DoNothingAndAnswerTheirNullValues) {
    const EngineServices& services = GetEngineServices();
    services.FadeOut(1);
    EXPECT_FALSE(services.IsFading());
    EXPECT_FALSE(services.IsCameraScrolling());
    int32_t x = 5;
    int32_t y = 5;
    uint32_t map = 9;
    services.SetCamera(40, 50, 3);
    services.GetCameraTarget(&x, &y, &map);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(map, 3u);
    EXPECT_EQ(Program().cameraX, 40.0);
    // Program() outlives the test, so the values set here are put back for the tests that follow.
    Program().requestedMap = 0;
    Program().cameraX = 0;
    Program().cameraY = 0;
}

}  // namespace
}  // namespace velquin::testing
