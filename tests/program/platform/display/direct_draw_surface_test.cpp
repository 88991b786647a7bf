/*
 * Draws on DirectDraw surfaces made from a description alone, with no DirectDraw object behind
 * them, and compares the pixels that result. ScreenSurface makes the surfaces, Number gives each
 * pixel a value that tells its place, and PixelsOf reads a surface back row by row. The tests go
 * from creation and locking through blits to fills and lines, and end with an effect that runs in
 * software. Several set these surfaces against MemorySurface565, which keeps other rules for the
 * ends of lines and is refused as a target. Creating a 16-bit surface changes the program-wide
 * Pixel16Format, so the tests share a guard fixture.
 */
#include "program/platform/display/direct_draw_surface.h"

#include <gtest/gtest.h>

#include <memory>

#include "program/platform/pixels/pixel_ops.h"
#include "program/platform/surfaces/memory_surface.h"
#include "tests/program/platform/picture_fixtures.h"

namespace velquin {
namespace {

using testing::PixelsOf;
using Pixels = std::vector<uint32_t>;

// A description that cannot be met still gives an object, with valid false, so callers that may
// ask for one must look at valid first. Depth and mask default to 16 bits in the 565 layout.
std::unique_ptr<DirectDrawSurface> ScreenSurface(int width, int height, int bits = 16,
                                                 uint32_t redMask = kRedMask565) {
    ScreenSurfaceDescription description;
    description.width = width;
    description.height = height;
    description.bitsPerPixel = bits;
    description.redMask = redMask;
    return std::make_unique<DirectDrawSurface>(nullptr, description);
}

// Pixel values 1, 2, 3, ... row by row.
void Number(Surface& surface) {
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            // Counting from 1 keeps 0 free, since 0 is both an untouched pixel and the colour that
            // transparent draws skip.
            surface.SetPixelChecked(x, y, static_cast<uint32_t>(y * surface.width + x + 1));
        }
    }
}

class DirectDrawSurfaceTest : public testing::Pixel16FormatGuard {};

TEST_F(DirectDrawSurfaceTest, TheRedMaskChoosesTheLayoutAndSetsTheProgramWideFormat) {
    struct Case {
        uint32_t redMask;
        int32_t format;
        PixelOps ops;
    };
    for (const Case& c :
         {Case{kRedMask565, 2, PixelOps565()}, Case{kRedMask555, 1, PixelOps555()}}) {
        // 3 minus the format is the other of the two, 1 for 2 and 2 for 1, so the check below
        // passes only if creating the surface sets it.
        Pixel16Format = 3 - c.format;
        auto surface = ScreenSurface(4, 4, 16, c.redMask);
        ASSERT_TRUE(surface->valid);
        EXPECT_EQ(surface->GetKind(), kDirectDrawKind);
        EXPECT_EQ(surface->format16, c.format);
        EXPECT_EQ(Pixel16Format, c.format);
        // The routines are compared by address, which tells the 565 set from the 555 set without
        // drawing.
        EXPECT_EQ(surface->routines.blendHalf, c.ops.blendHalf);
        EXPECT_EQ(surface->routines.addSaturate, c.ops.addSaturate);
        EXPECT_FALSE(surface->IsInVideoMemory());
    }
}

TEST_F(DirectDrawSurfaceTest, GeometryAndRoutinesFollowTheDepth) {
    struct Case {
        int bits;
        PixelOps ops;
    };
    for (const Case& c : {Case{8, PixelOps8()}, Case{24, PixelOps24()}, Case{32, PixelOps32()}}) {
        auto surface = ScreenSurface(5, 2, c.bits);
        ASSERT_TRUE(surface->valid);
        EXPECT_EQ(surface->bytesPerPixel, c.bits / 8);
        EXPECT_EQ(surface->pitch % 4, 0);
        // rowLength counts pixels, not bytes, and drops what is left over: a 24-bit row in a pitch
        // of 16 bytes has a rowLength of 5.
        EXPECT_EQ(surface->rowLength, surface->pitch / surface->bytesPerPixel);
        EXPECT_EQ(surface->routines.copy, c.ops.copy);
        EXPECT_EQ(surface->format16, 0);
    }
    EXPECT_FALSE(ScreenSurface(5, 2, 12)->valid);
    EXPECT_FALSE(ScreenSurface(0, 2)->valid);
    // 2^20 by 2^20 pixels of 2 bytes are 2^41 bytes. In 32 bits that product wraps to 0, so the
    // size has to be checked before it is used.
    EXPECT_FALSE(ScreenSurface(1 << 20, 1 << 20)->valid);
}

// Locks are not counted. A second Lock hands out the address already held, whatever its mode, and
// the first Unlock ends both, so code that locks inside another lock takes the outer one away when
// it unlocks.
TEST_F(DirectDrawSurfaceTest, TwoLocksGiveOneAddressAndOneUnlockReleasesIt) {
    auto surface = ScreenSurface(4, 4);
    void* first = surface->Lock(kLockRead);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(surface->Lock(kLockWrite), first);
    EXPECT_TRUE(surface->IsLocked());
    surface->Unlock();
    EXPECT_FALSE(surface->IsLocked());
}

TEST_F(DirectDrawSurfaceTest, DrawsOnlyOntoScreenSurfacesOfItsDepth) {
    auto source = ScreenSurface(3, 3);
    Number(*source);
    MemorySurface565 memory(8, 8);
    EXPECT_FALSE(source->Draw(&memory, 0, 0, false, 0));
    EXPECT_FALSE(source->DrawTransparent(&memory, 0, 0, false, 0));
    // The refused draws must not have touched the target.
    EXPECT_EQ(PixelsOf(memory), Pixels(64, 0));
    auto deeper = ScreenSurface(8, 8, 32);
    EXPECT_FALSE(source->Draw(deeper.get(), 0, 0, false, 0));
    // The target here has the right kind and depth; it is the silhouette draw itself that is
    // refused.
    EXPECT_FALSE(source->DrawSilhouette(ScreenSurface(8, 8).get(), 0, 0, false, 1));
}

TEST_F(DirectDrawSurfaceTest, APictureCutAtTheLeftIsBlittedFromItsFirstVisibleColumn) {
    auto source = ScreenSurface(10, 2);
    Number(*source);
    auto target = ScreenSurface(6, 3);
    // Three columns fall off the left, so the first one drawn is column 3, with value 4 in the top
    // row and 10 + 4 = 14 below. Seven columns remain for a target of six, so the last is cut at
    // the right as well.
    ASSERT_TRUE(source->Draw(target.get(), -3, 1, false, 0));
    EXPECT_EQ(PixelsOf(*target), (Pixels{0, 0, 0, 0, 0, 0,  //
                                         4, 5, 6, 7, 8, 9,  //
                                         14, 15, 16, 17, 18, 19}));
    // At -10 the ten columns end just before column 0, and at row 3 the picture starts just below
    // the last row. With nothing to see the draw answers false.
    EXPECT_FALSE(source->Draw(target.get(), -10, 0, false, 0));
    EXPECT_FALSE(source->Draw(target.get(), 0, 3, false, 0));
}

TEST_F(DirectDrawSurfaceTest, CentredTransparentBlitsSkipColourZero) {
    auto source = ScreenSurface(3, 3);
    Number(*source);
    source->SetPixelChecked(1, 1, 0);
    auto target = ScreenSurface(4, 4);
    // 99 is none of the source's values, so a skipped pixel shows up in the middle of the picture.
    target->Clear(99);
    // Centring takes half the size off the point, 1 - 3 / 2 = 0 in whole numbers, so the picture
    // starts in the corner.
    ASSERT_TRUE(source->DrawTransparent(target.get(), 1, 1, true, 0));
    EXPECT_EQ(PixelsOf(*target), (Pixels{1, 2, 3, 99,   //
                                         4, 99, 6, 99,  //
                                         7, 8, 9, 99,   //
                                         99, 99, 99, 99}));
}

TEST_F(DirectDrawSurfaceTest, FillsExcludeTheirRightAndBottomEnds) {
    auto screen = ScreenSurface(6, 4);
    MemorySurface565 memory(6, 4);
    // The ends come in reverse and are put in order first: 5 and 2 cover columns 2 to 4. The same
    // call on the memory surface also fills column 5.
    screen->DrawHorizontalLine(5, 2, 0, 7);
    memory.DrawHorizontalLine(5, 2, 0, 7);
    EXPECT_EQ(PixelsOf(*screen), (Pixels{0, 0, 7, 7, 7, 0,  //
                                         0, 0, 0, 0, 0, 0,  //
                                         0, 0, 0, 0, 0, 0,  //
                                         0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(memory.GetPixelChecked(5, 0), 7u) << "memory surfaces include the right end";

    screen->Clear(0);
    screen->DrawVerticalLine(1, 3, 1, 5);
    // Columns 3 to 5 and rows 1 and 2 are filled. The right end, 6, is the surface's width, so an
    // excluded end can reach the edge exactly.
    screen->FillRect(3, 1, 6, 3, 9);
    EXPECT_EQ(PixelsOf(*screen), (Pixels{0, 0, 0, 0, 0, 0,  //
                                         0, 5, 0, 9, 9, 9,  //
                                         0, 5, 0, 9, 9, 9,  //
                                         0, 0, 0, 0, 0, 0}));
}

TEST_F(DirectDrawSurfaceTest, LinesAndFillsOutsideTheSurfaceDrawNothing) {
    auto screen = ScreenSurface(4, 3);
    screen->DrawHorizontalLine(0, 4, 3, 1);  // row 3 is past the last row
    screen->DrawHorizontalLine(0, 4, -1, 1);
    screen->DrawHorizontalLine(5, 9, 0, 1);
    screen->DrawVerticalLine(4, 0, 3, 1);
    screen->DrawVerticalLine(-1, 0, 3, 1);
    screen->DrawVerticalLine(0, 3, 9, 1);
    screen->FillRect(4, 0, 9, 3, 1);
    screen->FillRect(-5, -5, -1, -1, 1);
    EXPECT_EQ(PixelsOf(*screen), Pixels(12, 0));
    // Shapes that lie partly outside are cut, not refused: the line fills the whole of row 2, and
    // the rectangle, whose ends at 1 are excluded, leaves just the corner pixel.
    screen->DrawHorizontalLine(-5, 9, 2, 1);
    screen->FillRect(-5, -5, 1, 1, 2);
    EXPECT_EQ(PixelsOf(*screen), (Pixels{2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(DirectDrawSurfaceTest, ALineStopsBeforeItsEndPoint) {
    auto screen = ScreenSurface(4, 4);
    screen->DrawLine(0, 0, 3, 3, 4);
    // (3, 3) stays 0, so lines drawn end to end do not paint the shared point twice; a shape's
    // last point has to be set on its own.
    EXPECT_EQ(PixelsOf(*screen), (Pixels{4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}));
}

TEST_F(DirectDrawSurfaceTest, EffectsWithoutABlitterFormRunTheSoftwareRoutines) {
    auto screen = ScreenSurface(4, 2);
    MemorySurface565 sprite(2, 2);
    sprite.Clear(sprite.RgbToPixel(64, 64, 64));
    ASSERT_TRUE(sprite.DrawAdditive(screen.get(), 1, 0, false));
    // The screen is still 0 there, so adding the sprite gives the sprite's own colour. The pixel
    // to the left of it lies outside the sprite and stays 0.
    EXPECT_EQ(screen->GetPixelChecked(1, 0), sprite.RgbToPixel(64, 64, 64));
    EXPECT_EQ(screen->GetPixelChecked(0, 0), 0u);
    EXPECT_FALSE(screen->IsLocked()) << "the draw gives its lock back";
}

}  // namespace
}  // namespace velquin
