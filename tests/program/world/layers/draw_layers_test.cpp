/*
 * Checks the queue of draw batches: each layer has a tree that keeps its batches sorted, and
 * drawing a layer visits them in that order and copies their pictures into a frame relative to a
 * view. The tests cover the sort order, the choice of tree, the drawing operation for each kind
 * and the skipping of batches outside the view. The rest concern ownership: pictures disposed of
 * while batches are queued live until the layers are cleared or deleted, and one shared set of
 * layers is counted by its users.
 */
#include "program/world/layers/draw_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "program/platform/surfaces/sub_surface.h"
#include "program/platform/surfaces/surface_disposal.h"
#include "tests/program/platform/surface_fixture.h"
#include "tests/program/world/maps/map_fixtures.h"

namespace velquin {
namespace {

using testing::CountedPicture;
using testing::SolidPicture;

class DrawLayersTest : public ::testing::Test {
  protected:
    // Passing true drops the shared set however many uses are still counted, so a test that ends
    // early does not hand its layers to the next one.
    void TearDown() override { ReleaseDrawLayers(true); }

    // One command per batch; the batch is known by its command's x.
    static std::vector<DrawCommand> Tagged(int tag, Surface* image = nullptr) {
        DrawCommand command;
        command.x = tag;
        command.image = image;
        return {command};
    }
    // Reads the first command of each batch, so it works for trees whose batches hold at least one
    // command.
    static std::vector<int> Order(const DrawTree& tree) {
        std::vector<int> tags;
        tree.Visit([&](const DrawBatch& batch) { tags.push_back(batch.commands[0].x); });
        return tags;
    }
};

TEST_F(DrawLayersTest, DrawsBatchesBySortYThenSortXThenQueuingOrder) {
    DrawLayers layers(1);
    // The tag is the batch's place in the queue.
    struct Queued {
        int sortY, sortX;
    };
    // Each pair gives sortY first, while Add takes sortX first. By sortY the tags fall into 6 at
    // -4, then 3 and 7 at 5, then the five at 100, then 8 and 4 at 300. Within 100, sortX puts 2
    // and 9 at 40 before 0 and 1 at 50, and 5 at 60 last. Tags with equal keys keep their queuing
    // order.
    const std::vector<Queued> queue = {{100, 50}, {100, 50}, {100, 40}, {5, 900},  {300, -2},
                                       {100, 60}, {-4, 0},   {5, 900},  {300, -3}, {100, 40}};
    for (size_t i = 0; i < queue.size(); ++i) {
        layers.Add(0, Tagged(static_cast<int>(i)), queue[i].sortX, queue[i].sortY);
    }
    EXPECT_EQ(Order(layers.Tree(0)), (std::vector<int>{6, 3, 7, 2, 9, 0, 1, 5, 8, 4}));
}

TEST_F(DrawLayersTest, TheFirstOfTwoEqualBatchesComesFirstAndASmallerXBeforeBoth) {
    DrawLayers layers(1);
    layers.Add(0, Tagged('A'), 50, 100);
    layers.Add(0, Tagged('B'), 50, 100);
    layers.Add(0, Tagged('C'), 40, 100);
    EXPECT_EQ(Order(layers.Tree(0)), (std::vector<int>{'C', 'A', 'B'}));
}

TEST_F(DrawLayersTest, KeepsOneTreePerLayerAndSendsOthersToTheLast) {
    DrawLayers layers(6);
    struct Case {
        int layer, used;
    };
    // Six trees take layers 0 to 5. Both 9 and -1 are out of range and land in tree 5, and Add
    // returns the tree it used.
    for (Case c : {Case{0, 0}, Case{4, 4}, Case{5, 5}, Case{9, 5}, Case{-1, 5}}) {
        EXPECT_EQ(layers.Add(c.layer, Tagged(c.layer), 0, 0), c.used) << c.layer;
    }
    EXPECT_EQ(Order(layers.Tree(0)), std::vector<int>{0});
    EXPECT_EQ(Order(layers.Tree(4)), std::vector<int>{4});
    // All three share the same sort keys, so they stand in the order they were added.
    EXPECT_EQ(Order(layers.Tree(5)), (std::vector<int>{5, 9, -1}));
    EXPECT_TRUE(layers.Tree(1).IsEmpty());
    auto frame = SolidPicture(8, 8, 0);
    // Drawing applies the same rule as adding: layer 7 does not exist, so tree 5 is drawn and
    // reported.
    EXPECT_EQ(layers.DrawLayer(frame.get(), ViewRect{0, 0, 8, 8}, 7), 5);
    layers.Clear();
    for (int tree = 0; tree < 6; ++tree) {
        EXPECT_TRUE(layers.Tree(tree).IsEmpty()) << tree;
    }
}

TEST_F(DrawLayersTest, DrawsEachKindWithItsSurfaceOperation) {
    using Operation = std::function<void(Surface & image, Surface & frame, int x, int y)>;
    constexpr uint32_t kExtra = 0x07E0;
    struct Case {
        int16_t kind;
        Operation operation;
    };
    // Each kind is paired with the direct surface call that must give the same pixels. Kinds 4, 12
    // and -3 are expected to draw like kind 0, and the extra value reaches just the silhouette and
    // the tint.
    const Case cases[] = {
        {0, [](Surface& i, Surface& f, int x, int y) { i.Draw(&f, x, y, true, 0); }},
        {1, [](Surface& i, Surface& f, int x, int y) { i.DrawTransparent(&f, x, y, true, 0); }},
        {2, [](Surface& i, Surface& f, int x, int y) { i.DrawHalf(&f, x, y, true); }},
        {3, [](Surface& i, Surface& f, int x, int y) { i.DrawShadow(&f, x, y, true); }},
        {4, [](Surface& i, Surface& f, int x, int y) { i.Draw(&f, x, y, true, 0); }},
        {5, [](Surface& i, Surface& f, int x, int y) { i.DrawAdditive(&f, x, y, true); }},
        {6, [](Surface& i, Surface& f, int x, int y) { i.DrawSubtractive(&f, x, y, true); }},
        {7, [](Surface& i, Surface& f, int x, int y) { i.DrawSilhouette(&f, x, y, true, kExtra); }},
        {8, [](Surface& i, Surface& f, int x, int y) { i.DrawTinted(&f, x, y, true, kExtra); }},
        {9, [](Surface& i, Surface& f, int x, int y) { i.DrawReflected(&f, x, y, true); }},
        {10,
         [](Surface& i, Surface& f, int x, int y) { i.DrawTransparentReflected(&f, x, y, true); }},
        {11, [](Surface& i, Surface& f, int x, int y) { i.DrawHalfReflected(&f, x, y, true); }},
        {12, [](Surface& i, Surface& f, int x, int y) { i.Draw(&f, x, y, true, 0); }},
        {-3, [](Surface& i, Surface& f, int x, int y) { i.Draw(&f, x, y, true, 0); }},
    };
    // A picture whose rows differ, with a transparent column, over a two-colour frame.
    auto image = SolidPicture(10, 6, 0x7BEF);
    image->FillRect(0, 0, 9, 1, 0xF800);
    image->FillRect(3, 0, 3, 5, 0);
    auto background = [](Surface& frame) {
        frame.Clear(0x8410);
        frame.FillRect(0, 0, 31, 9, 0x39E7);
    };
    for (const Case& c : cases) {
        DrawLayers layers(1);
        DrawCommand command;
        command.kind = c.kind;
        // The command's position is in the view's coordinates: with the view starting at 100,50,
        // the point 110,58 becomes 10,8 in the frame, which is where the direct call draws.
        command.x = 110;
        command.y = 58;
        command.centred = 1;
        command.image = image.get();
        command.extra = static_cast<int32_t>(kExtra);
        layers.Add(0, {command}, 0, 0);
        auto frame = SolidPicture(32, 24, 0);
        // Both frames need the same background before drawing, because some operations mix the
        // picture with what is already there.
        background(*frame);
        layers.DrawLayer(frame.get(), ViewRect{100, 50, 132, 74}, 0);
        auto expected = SolidPicture(32, 24, 0);
        background(*expected);
        c.operation(*image, *expected, 10, 8);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(frame->GetPixelChecked(x, y), expected->GetPixelChecked(x, y))
                    << "kind " << c.kind << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DrawLayersTest, DrawsOrSkipsAWholeBatchByItsFirstCommand) {
    auto image = SolidPicture(4, 4, 0xF800);
    const ViewRect view{100, 100, 116, 116};
    struct Case {
        int firstX, firstY;
        bool drawn;
    };
    // The view's edges: x + w >= left and x < right, the same for y.
    const Case cases[] = {
        {96, 100, true}, {95, 100, false}, {115, 100, true}, {116, 100, false},
        {100, 96, true}, {100, 95, false}, {100, 115, true}, {100, 116, false},
    };
    // With a 4-pixel picture, x 96 gives 96 + 4 = 100, which still meets the left edge, while 95
    // gives 99 and misses it. On the right, 115 is below 116 and 116 is not. The second command is
    // inside the view in every case and covers pixel 7,7, which the first one never reaches, so
    // that pixel shows whether the first command decided for the whole batch.
    for (const Case& c : cases) {
        DrawLayers layers(1);
        DrawCommand first;
        first.x = c.firstX;
        first.y = c.firstY;
        first.image = image.get();
        DrawCommand second = first;
        second.x = 106;
        second.y = 106;
        layers.Add(0, {first, second}, 0, 0);
        auto frame = SolidPicture(16, 16, 0);
        layers.DrawLayer(frame.get(), view, 0);
        EXPECT_EQ(frame->GetPixelChecked(7, 7), c.drawn ? 0xF800u : 0u)
            << c.firstX << "," << c.firstY;
    }
}

// The owned picture is queued in both trees, so deleting it once per command would free it twice.
// The borrowed one lives on the stack and must never be deleted by the layers.
TEST_F(DrawLayersTest, ClearingDeletesOwnedImagesOnceAndNoOthers) {
    int deletions = 0;
    auto* owned = new CountedPicture(&deletions);
    CountedPicture kept(&deletions);
    DrawLayers layers(2);
    DrawCommand command;
    command.image = owned;
    command.ownsImage = 1;
    DrawCommand borrowed;
    borrowed.image = &kept;
    layers.Add(0, {command, borrowed}, 0, 0);
    layers.Add(1, {command}, 0, 0);
    layers.Clear();
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(layers.Tree(0).IsEmpty());
    EXPECT_TRUE(layers.Tree(1).IsEmpty());
}

// Disposing hands the picture over: while it is queued its deletion is put off, so the test must
// not delete it itself.
TEST_F(DrawLayersTest, APictureDisposedAfterItWasQueuedIsDrawnAndDeletedAtTheClear) {
    int deletions = 0;
    DrawLayers* layers = AcquireDrawLayers(1);
    auto* picture = new CountedPicture(&deletions);
    DrawCommand command;
    command.image = picture;
    layers->Add(0, {command}, 0, 0);
    DisposeSurface(picture);
    EXPECT_EQ(deletions, 0);
    auto frame = SolidPicture(8, 8, 0);
    layers->DrawLayer(frame.get(), ViewRect{0, 0, 8, 8}, 0);
    EXPECT_EQ(frame->GetPixelChecked(3, 3), 0xF800u);
    layers->Clear();
    EXPECT_EQ(deletions, 1);
    // Not queued: deleted at once.
    DisposeSurface(new CountedPicture(&deletions));
    // The clear emptied the queue, so nothing can still need this picture and the count rises from
    // 1 to 2 straight away.
    EXPECT_EQ(deletions, 2);
    // Queued when the layers go: deleted with them.
    layers->Add(0, Tagged(0, new CountedPicture(&deletions)), 0, 0);
    // The picture was created inside the call, so its pointer is fetched back from the queued
    // command.
    Surface* last = nullptr;
    layers->Tree(0).Visit([&](const DrawBatch& batch) { last = batch.commands[0].image; });
    DisposeSurface(last);
    EXPECT_EQ(deletions, 2);
    // This gives up the single use taken at the start, so the layers are deleted and the waiting
    // picture goes with them, taking the count from 2 to 3.
    ReleaseDrawLayers(false);
    EXPECT_EQ(deletions, 3);
}

TEST_F(DrawLayersTest, WhileBatchesAreQueuedPicturesDisposedOfWaitForTheClear) {
    int deletions = 0;
    DrawLayers layers(1);
    auto* picture = new CountedPicture(&deletions);
    // Only a view of the picture is queued; the view draws the picture's pixels.
    DrawCommand view;
    // The queue holds this view and not the picture itself, so looking for the picture among the
    // queued commands would not find it. Deleting it now would leave the view without pixels to
    // draw, which is why disposal has to wait whenever batches are queued.
    view.image = new SubSurface(picture, 0, 4, 8, 7);
    view.ownsImage = 1;
    layers.Add(0, {view}, 0, 0);
    DisposeSurface(picture);
    auto frame = SolidPicture(8, 8, 0);
    layers.DrawLayer(frame.get(), ViewRect{0, 0, 8, 8}, 0);
    EXPECT_EQ(frame->GetPixelChecked(3, 3), 0xF800u);
    EXPECT_EQ(deletions, 0);
    layers.Clear();
    // The counter belongs to the picture, so the deletion of the owned view does not add to it.
    EXPECT_EQ(deletions, 1);
}

TEST_F(DrawLayersTest, AcquiringSharesOneSetAndReleasingDeletesItAtZero) {
    DrawLayers* first = AcquireDrawLayers(5);
    ASSERT_NE(first, nullptr);
    // The argument is the highest layer number, so 5 makes six trees, 0 to 5. A later acquisition
    // returns the existing set and its own argument has no effect on the size.
    EXPECT_EQ(first->TreeCount(), 6);
    EXPECT_EQ(AcquireDrawLayers(2), first);
    EXPECT_EQ(first->TreeCount(), 6);
    EXPECT_EQ(DrawLayersUseCount(), 2);
    ReleaseDrawLayers(false);
    EXPECT_EQ(CurrentDrawLayers(), first);
    ReleaseDrawLayers(false);
    EXPECT_EQ(CurrentDrawLayers(), nullptr);
    // One release too many: the count goes below 0 and the next acquisition makes none.
    ReleaseDrawLayers(false);
    EXPECT_EQ(DrawLayersUseCount(), -1);
    // Acquiring raises the count from -1 to 0, and a set is made when the count reaches 1. The
    // call after this one does that, with four trees for the argument 3.
    EXPECT_EQ(AcquireDrawLayers(3), nullptr);
    EXPECT_EQ(DrawLayersUseCount(), 0);
    DrawLayers* again = AcquireDrawLayers(3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TreeCount(), 4);
    // A second use brings the count to 2, so the forced release below has to drop both at once; an
    // ordinary release would leave the set alive.
    AcquireDrawLayers(3);
    ReleaseDrawLayers(true);
    EXPECT_EQ(DrawLayersUseCount(), 0);
    EXPECT_EQ(CurrentDrawLayers(), nullptr);
}

}  // namespace
}  // namespace velquin
