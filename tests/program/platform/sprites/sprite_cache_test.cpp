/*
 * Checks which picture or set a name leads to, how long the cache keeps it, and what remains after
 * the last release. Each fixture test writes small picture and set files into a temporary game
 * directory, loads them by name through one cache acquired in SetUp, and compares pointers,
 * widths, use counts and entry counts. Widths tell apart files of the same name, and pointer
 * equality tells sharing from a fresh load. The cache object outlives its last release, so search
 * directories added by one test are still there for the next one in the same run. Acquires and
 * releases must balance within each test, because TearDown expects its own release to be the last.
 */
#include "program/platform/sprites/sprite_cache.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "program/platform/display/display.h"
#include "program/platform/surfaces/surface_disposal.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::RgbPattern;

// The cache keeps its first factory display for the whole program, so every
// test of this program makes pictures through this one.
RawDisplay& FactoryDisplay() {
    // Built on the first call and kept until the program ends. The depth is set again on every
    // call, so pictures made through the returned display start from 24 bits.
    static RawDisplay display(nullptr, 0);
    display.SetDepth(24);
    return display;
}

class SpriteCacheTest : public testing::TempGameDir {
  protected:
    void SetUp() override {
        TempGameDir::SetUp();
        cache_ = AcquireSpriteCache(&FactoryDisplay());
    }
    // A test that acquires the cache once more without releasing it fails here with a use count
    // above 0. Entries a test leaves behind are no failure, since the last release empties the
    // store. Reading cache_ after that release is valid because the object itself stays.
    void TearDown() override {
        ReleaseSpriteCache();
        EXPECT_EQ(SpriteCacheUseCount(), 0);
        EXPECT_EQ(cache_->EntryCount(), 0u) << "the last release leaves nothing";
        TempGameDir::TearDown();
    }
    // A 24-bit PCX picture whose width tells where it was found.
    void WritePicture(const std::string& name, int width) {
        WriteFile(name, testing::AsText(tools::WritePcx24(RgbPattern(width, 2))));
    }
    // Writes one sequence with a frame time of 100 and a 2 by 3 picture for each name. Loading
    // such a set adds one entry for the set and one for each frame.
    void WriteSet(const std::string& name, const std::vector<std::string>& frameNames) {
        std::vector<tools::NpxFrameSource> frames;
        for (const std::string& frame : frameNames) {
            frames.push_back(tools::MakeNpxFrame(frame, RgbPattern(2, 3)));
        }
        WriteFile(name, testing::AsText(tools::WriteNpx(100, {frames})));
    }

    // Borrowed from AcquireSpriteCache and given back by ReleaseSpriteCache, not deleted here.
    SpriteCache* cache_ = nullptr;
};

// Each load adds a use even when it returns the picture already held, so two loads need two
// releases before the entry goes.
TEST_F(SpriteCacheTest, ANameInAnyCaseIsOnePictureSharedByUseCount) {
    WritePicture("Title.pcx", 3);
    Surface* first = cache_->LoadImage("Title.pcx", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bitsPerPixel, 24);
    EXPECT_EQ(cache_->LoadImage("TITLE.PCX", false), first);
    EXPECT_EQ(cache_->UseCountOf("title.pcx"), 2);
    cache_->ReleaseImage(first);
    EXPECT_EQ(cache_->UseCountOf("title.pcx"), 1);
    cache_->ReleaseImage(first);
    EXPECT_EQ(cache_->EntryCount(), 0u);
}

// Each width names the file that won: both.pcx is 3 from the bare name, not 4 from Art;
// menuonly.pcx is 5 from Art, not 6 from art\menu, which was added later; deep.pcx exists only in
// art\menu and gives 7.
TEST_F(SpriteCacheTest, TheBareNameComesBeforeTheSearchDirectoriesInTheirOrder) {
    WritePicture("both.pcx", 3);
    WritePicture("Art/both.pcx", 4);
    WritePicture("Art/menuonly.pcx", 5);
    WritePicture("art/menu/menuonly.pcx", 6);
    WritePicture("art/menu/deep.pcx", 7);
    cache_->AddSearchDirectory("art\\menu");
    Surface* both = cache_->LoadImage("both.pcx", false);
    Surface* menuOnly = cache_->LoadImage("menuonly.pcx", false);
    Surface* deep = cache_->LoadImage("deep.pcx", false);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(menuOnly, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(both->width, 3);
    EXPECT_EQ(menuOnly->width, 5);
    EXPECT_EQ(deep->width, 7);
    for (Surface* picture : {both, menuOnly, deep}) {
        cache_->ReleaseImage(picture);
    }
}

// The copy has an entry of its own beside the shared one. Releasing by pointer removes the copy
// alone, and the next shared load still finds the first picture, which then has two uses to give
// back.
TEST_F(SpriteCacheTest, APrivateCopyIsANewPictureReleasedOnItsOwn) {
    WritePicture("p.pcx", 2);
    Surface* shared = cache_->LoadImage("p.pcx", false);
    Surface* copy = cache_->LoadImage("P.pcx", true);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(shared, copy);
    cache_->ReleaseImage(copy);
    EXPECT_EQ(cache_->EntryCount(), 1u);
    EXPECT_EQ(cache_->LoadImage("p.pcx", false), shared);
    cache_->ReleaseImage(shared);
    cache_->ReleaseImage(shared);
}

// Both pictures go in through the same call without a name, so only the pointer can tell them
// apart. Releasing b first shows that the match is not simply the oldest entry. A null picture is
// refused and adds no entry.
TEST_F(SpriteCacheTest, PicturesAddedInMemoryAreReleasedByTheirOwnId) {
    Surface* a = FactoryDisplay().CreateSurface(4, 4, kCurrentDepth, 0);
    Surface* b = FactoryDisplay().CreateSurface(4, 4, kCurrentDepth, 0);
    ASSERT_TRUE(cache_->AddSprite(a));
    ASSERT_TRUE(cache_->AddSprite(b));
    EXPECT_FALSE(cache_->AddSprite(nullptr));
    EXPECT_EQ(cache_->EntryCount(), 2u);
    cache_->ReleaseImage(b);
    EXPECT_EQ(cache_->EntryCount(), 1u);
    cache_->ReleaseImage(a);
    EXPECT_EQ(cache_->EntryCount(), 0u);
}

// Names are looked up lower-cased, so the name of pictures made in memory,
// kept as written, is reached by none.
TEST_F(SpriteCacheTest, PicturesAddedInMemoryAreReachedByNoName) {
    Surface* added = FactoryDisplay().CreateSurface(4, 4, kCurrentDepth, 0);
    ASSERT_TRUE(cache_->AddSprite(added));
    // A file with this very name lies on disk, so a load that misses the in-memory entry still
    // returns something: width 2 is the file, width 4 would be the added picture.
    WritePicture("AddedSprite", 2);
    for (const char* name : {SpriteCache::kAddedSpriteName, "addedsprite", "ADDEDSPRITE"}) {
        cache_->ReleaseImageByName(name);
        ASSERT_EQ(cache_->EntryCount(), 1u) << name;
        Surface* loaded = cache_->LoadImage(name, false);
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_NE(loaded, added) << name;
        EXPECT_EQ(loaded->width, 2) << name;
        cache_->ReleaseImage(loaded);
    }
    cache_->ReleaseImage(added);
    EXPECT_EQ(cache_->EntryCount(), 0u);
}

TEST_F(SpriteCacheTest, PicturesLetGoOfWhileDeletionsAreHeldWaitForTheirRelease) {
    int deletions = 0;
    auto* released = new testing::CountedPicture(&deletions);
    ASSERT_TRUE(cache_->AddSprite(released));
    ASSERT_TRUE(cache_->AddSprite(new testing::CountedPicture(&deletions)));
    // The hold must start before the first release, or the picture would be deleted at once and
    // the count of 0 below would fail.
    HoldSurfaceDeletions();
    cache_->ReleaseImage(released);
    EXPECT_EQ(cache_->EntryCount(), 1u) << "the entry goes at once";
    // The cache's last release empties it of the other.
    ReleaseSpriteCache();
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(deletions, 0);
    ReleaseSurfaceDeletions();
    EXPECT_EQ(deletions, 2);
    // The test has already used up the release that TearDown counts on, so the cache is acquired
    // again to keep the two in balance.
    cache_ = AcquireSpriteCache(&FactoryDisplay());
}

// A failed load leaves an entry with a null picture, and repeated loads add uses to it: two loads
// give a count of 2 although the file exists by the second. Those uses have no pointer to release
// by, so they are given back by name, while the private copy goes by its pointer.
TEST_F(SpriteCacheTest, AMissingPictureIsRememberedUntilAPrivateCopySearchesAgain) {
    EXPECT_EQ(cache_->LoadImage("late.pcx", false), nullptr);
    WritePicture("late.pcx", 2);
    EXPECT_EQ(cache_->LoadImage("late.pcx", false), nullptr);
    EXPECT_EQ(cache_->UseCountOf("late.pcx"), 2);
    Surface* found = cache_->LoadImage("late.pcx", true);
    EXPECT_NE(found, nullptr);
    cache_->ReleaseImage(found);
    cache_->ReleaseImageByName("late.pcx");
    cache_->ReleaseImageByName("LATE.pcx");
}

// The set is held under the name asked for, its frames under the path where the file was found,
// joined to the frame name by a hyphen. That makes three entries, one set and two frames. The
// second load only adds a use to the set, so the first release leaves all three.
TEST_F(SpriteCacheTest, ASetFoundUnderArtRegistersFramesUnderThePathThatWorked) {
    WriteSet("Art/Hero.npx", {"Stand", "walk"});
    SpriteSet* set = cache_->LoadSpriteSet("Hero.npx", false);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->GetFrameName(0, 0), "Art\\Hero.npx-Stand");
    EXPECT_EQ(cache_->UseCountOf("hero.npx"), 1);
    EXPECT_EQ(cache_->UseCountOf("art\\hero.npx-stand"), 1);
    EXPECT_EQ(cache_->UseCountOf("art\\hero.npx-walk"), 1);
    EXPECT_EQ(cache_->EntryCount(), 3u);
    EXPECT_EQ(cache_->LoadSpriteSet("HERO.NPX", false), set);
    cache_->ReleaseSpriteSet(set);
    EXPECT_EQ(cache_->EntryCount(), 3u);
    cache_->ReleaseSpriteSet(set);
}

TEST_F(SpriteCacheTest, MapsFindFramesByTheArtSetKey) {
    WriteSet("art/Forest/forest.npx", {"Tree", "rock"});
    cache_->AddSearchDirectory("art\\forest");
    SpriteSet* set = cache_->LoadSpriteSet("forest.npx", false);
    ASSERT_NE(set, nullptr);
    char key[64];
    // The key mixes cases on purpose: lower-cased it is art\forest\forest.npx-tree, the same as
    // the path found through the added directory with the frame name Tree.
    std::snprintf(key, sizeof key, "art\\%s\\%s.npx-%s", "Forest", "forest", "TREE");
    Surface* tree = cache_->LoadImage(key, false);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, set->GetFrame(0, 0));
    // Giving the set back releases only its own hold on each frame.
    cache_->ReleaseSpriteSet(set);
    // The tree had two uses, one from the set and one from LoadImage. The set's release takes away
    // the set, the rock and one use of the tree.
    EXPECT_EQ(cache_->EntryCount(), 1u);
    EXPECT_EQ(cache_->UseCountOf(key), 1);
    cache_->ReleaseImage(tree);
}

// Unlike a missing picture, a failed set load leaves no entry, so the file is found as soon as it
// exists, without asking for a private copy.
TEST_F(SpriteCacheTest, AMissingSetIsNotRemembered) {
    EXPECT_EQ(cache_->LoadSpriteSet("later.npx", false), nullptr);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    WriteSet("later.npx", {"a"});
    SpriteSet* set = cache_->LoadSpriteSet("later.npx", false);
    ASSERT_NE(set, nullptr);
    cache_->ReleaseImageByName("Later.npx");
}

TEST_F(SpriteCacheTest, ReadingOneFileTwiceRegistersDistinctFramesUnderOneKey) {
    WriteSet("twice.npx", {"", "x"});
    SpriteSet* first = cache_->LoadSpriteSet("twice.npx", false);
    SpriteSet* second = cache_->LoadSpriteSet("twice.npx", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetFrameName(0, 0), "twice.npx-");
    EXPECT_NE(first->GetFrame(0, 0), second->GetFrame(0, 0));
    // Two reads of one set plus two frames each make six entries. Frames of the second read are
    // not merged with the first's, though their keys are equal, so releasing the second set takes
    // exactly its own three.
    EXPECT_EQ(cache_->EntryCount(), 6u);
    cache_->ReleaseSpriteSet(second);
    EXPECT_EQ(cache_->EntryCount(), 3u);
    EXPECT_NE(cache_->LoadImage("twice.npx-", false), nullptr);
    cache_->ReleaseImageByName("twice.npx-");
    cache_->ReleaseSpriteSet(first);
}

TEST_F(SpriteCacheTest, TheLastReleaseEmptiesTheStoreAndLetsGoOfTheDisplayButKeepsDirectories) {
    WritePicture("kept.pcx", 2);
    WriteSet("kept.npx", {"a"});
    ASSERT_NE(cache_->LoadImage("kept.pcx", false), nullptr);
    ASSERT_NE(cache_->LoadSpriteSet("kept.npx", false), nullptr);
    cache_->AddSearchDirectory("art\\faces");
    RawDisplay other(nullptr, 0);
    // While the cache is in use, another acquire only raises the count and the display passed is
    // ignored. It is taken up only by an acquire that follows the last release, as checked further
    // down.
    EXPECT_EQ(AcquireSpriteCache(&other), cache_);
    EXPECT_EQ(SpriteCacheUseCount(), 2);
    ReleaseSpriteCache();
    EXPECT_EQ(cache_->FactoryDisplay(), &FactoryDisplay());
    ReleaseSpriteCache();
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(cache_->FactoryDisplay(), nullptr);
    EXPECT_EQ(AcquireSpriteCache(&other), cache_);
    EXPECT_EQ(cache_->FactoryDisplay(), &other);
    const auto& directories = cache_->SearchDirectories();
    EXPECT_EQ(directories.front(), "Art");
    EXPECT_NE(std::find(directories.begin(), directories.end(), "art\\faces"), directories.end());
}

TEST_F(SpriteCacheTest, SearchDirectoriesAreComparedExactly) {
    // Counted from the current size rather than a fixed number, because directories added by
    // earlier tests remain.
    const size_t before = cache_->SearchDirectories().size();
    cache_->AddSearchDirectory("Art");
    EXPECT_EQ(cache_->SearchDirectories().size(), before);
    cache_->AddSearchDirectory("art");
    EXPECT_EQ(cache_->SearchDirectories().size(), before + 1);
}

TEST_F(SpriteCacheTest, GivingBackWhatTheCacheDoesNotHoldDoesNothing) {
    WritePicture("held.pcx", 2);
    Surface* held = cache_->LoadImage("held.pcx", false);
    // The test keeps ownership of this picture, so the cache must leave it alone when it is handed
    // over for release.
    std::unique_ptr<Surface> stranger(FactoryDisplay().CreateSurface(2, 2, kCurrentDepth, 0));
    SpriteSet unknownSet;
    cache_->ReleaseImage(stranger.get());
    cache_->ReleaseImage(nullptr);
    cache_->ReleaseImageByName("nothing.pcx");
    cache_->ReleaseSpriteSet(&unknownSet);
    cache_->ReleaseSpriteSet(nullptr);
    EXPECT_EQ(cache_->UseCountOf("held.pcx"), 1);
    cache_->ReleaseImage(held);
}

// Two 24-bit pixels, PCX-coded: the red, green and blue rows of one line.
struct CodedPixels {
    // Two pixels in three colour rows make six bytes. The values used below are all under 0xC0, so
    // each PCX byte stands for itself and not for a run: 10, 30 and 50 are the first pixel's red,
    // green and blue.
    uint8_t bytes[6];
};

uint32_t FirstPixel(Surface* picture) {
    return picture->GetPixelChecked(0, 0);
}

// The use count drops to 0 on release, yet the picture stays available to be taken up again under
// the same name in any case. Equal pointers prove that only because deletions are held.
TEST_F(SpriteCacheTest, AReleasedFrameMadeAgainFromTheSameDataIsTheKeptPicture) {
    const CodedPixels coded = {{10, 20, 30, 40, 50, 60}};
    // Disposed pictures wait meanwhile, so a new one could not take the old address.
    HoldSurfaceDeletions();
    Surface* first = cache_->AddDecodedImage("set.npx-Frame", coded.bytes, 2, 1, 3, 2, 6);
    ASSERT_NE(first, nullptr);
    const uint32_t pixel = FirstPixel(first);
    cache_->ReleaseImage(first);
    EXPECT_EQ(cache_->UseCountOf("set.npx-frame"), 0);
    Surface* again = cache_->AddDecodedImage("SET.NPX-FRAME", coded.bytes, 2, 1, 3, 2, 6);
    EXPECT_EQ(again, first);
    EXPECT_EQ(FirstPixel(again), pixel);
    EXPECT_EQ(cache_->UseCountOf("set.npx-frame"), 1);
    cache_->ReleaseImage(again);
    ReleaseSurfaceDeletions();
}

// Three pictures follow one another under one name. The first differs from the second by one byte,
// 70 against 10 in the first pixel's red. The second is then painted with the first one's colour
// before its release, so a reused picture would show the wrong pixel in either step.
TEST_F(SpriteCacheTest, AFrameFromOtherDataOrDrawnOnWhileHeldIsDecodedAnew) {
    const CodedPixels coded = {{10, 20, 30, 40, 50, 60}};
    const CodedPixels other = {{70, 20, 30, 40, 50, 60}};
    Surface* first = cache_->AddDecodedImage("frame", other.bytes, 2, 1, 3, 2, 6);
    ASSERT_NE(first, nullptr);
    const uint32_t otherPixel = FirstPixel(first);
    cache_->ReleaseImage(first);
    Surface* changed = cache_->AddDecodedImage("frame", coded.bytes, 2, 1, 3, 2, 6);
    ASSERT_NE(changed, nullptr);
    const uint32_t pixel = FirstPixel(changed);
    EXPECT_NE(pixel, otherPixel) << "the picture of the other data is not taken";
    changed->FillRect(0, 0, 1, 0, otherPixel);
    cache_->ReleaseImage(changed);
    Surface* redrawn = cache_->AddDecodedImage("frame", coded.bytes, 2, 1, 3, 2, 6);
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(FirstPixel(redrawn), pixel) << "nor the picture drawn on";
    cache_->ReleaseImage(redrawn);
}

// Uses a cache of its own, built directly with no display. The refused picture stays with the
// test's unique_ptr, and even the failed image load leaves no entry here, unlike a missing file
// with a display.
TEST(SpriteCacheWithoutDisplay, LoadsNothingAndRegistersNothing) {
    SpriteCache cache(nullptr);
    std::unique_ptr<Surface> picture(CreateMemorySurface(2, 2, 24));
    EXPECT_EQ(cache.LoadImage("any.pcx", false), nullptr);
    EXPECT_EQ(cache.LoadSpriteSet("any.npx", false), nullptr);
    EXPECT_FALSE(cache.AddSprite(picture.get()));
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(cache.AddDecodedImage("x", data, 1, 1, 3, 2, sizeof data), nullptr);
    EXPECT_EQ(cache.EntryCount(), 0u);
}

}  // namespace
}  // namespace velquin
