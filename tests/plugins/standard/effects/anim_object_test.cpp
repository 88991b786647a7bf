// The animated object: the runs it plays before it goes, what it queues and
// where, and its answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/effects/anim_fixture.h"

namespace velquin::testing {
namespace {

// The prints: three frames of 500 ms a facing.
constexpr const char* kPrints = "Footprints.npx";
constexpr int32_t kPrintFrames = 3;
// A run lasts 3 * 500 = 1500 ms. At 33 ms a step the division gives 45 steps, which end at 1485
// ms, short of the run; the two added make 47 steps, or 1551 ms.
constexpr int kStepsPerRun = 1500 / 33 + 2;

class AnimObjectTest : public StandardAnimTest {};

// The runs seen in the frames it queued: each start again from frame 0 is one
// more.
int RunsIn(const std::vector<std::string>& frames, const std::string& first) {
    int runs = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // A frame can be queued on many steps in a row, so what counts is the change to `first`:
        // frames 0, 0, 1, 2, 0, 0 give 2. Index 0 has no frame before it and counts by itself; an
        // empty list gives 0.
        runs += frames[i] == first && (i == 0 || frames[i - 1] != first);
    }
    return runs;
}

TEST_F(AnimObjectTest, PlaysAsManyRunsAsItIsGivenThenGoesAndNoneForEver) {
    const struct {
        int32_t runs;
        bool goes;
    } cases[] = {{1, true}, {3, true}, {0, false}, {-2, false}};
    OpenField("runs");
    RecordSprites();
    const std::string first = FrameOf(kPrints, 0, 0);
    const std::string last = FrameOf(kPrints, 0, kPrintFrames - 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        const uint32_t object = MakeAnimObject(40, 60, 1, kPrints, 0, 6, c.runs, 0);
        ASSERT_TRUE(Exists(object));
        std::vector<std::string> frames;
        // Long enough for one run more than it is given.
        const int steps = (c.runs > 0 ? c.runs + 1 : 4) * kStepsPerRun;
        // One run is watched for 94 steps and three runs for 188; the endless cases also get 188,
        // about 6.2 s. The sprites are taken before Exists is asked again, so a frame queued in
        // the object's last step is still in the list.
        for (int step = 0; step < steps && Exists(object); ++step) {
            WorldStep();
            for (const Sprite& sprite : TakeSprites(kPrints)) {
                frames.push_back(sprite.frame);
            }
        }
        EXPECT_EQ(Exists(object), !c.goes);
        if (c.goes) {
            EXPECT_EQ(RunsIn(frames, first), c.runs);
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.back(), last) << "it goes when its last run ends";
        } else {
            // Four runs of 1500 ms fit into the time watched; asking for three leaves room for how
            // the steps fall.
            EXPECT_GE(RunsIn(frames, first), 3);
            // TakeSprites picks sprites by file name, not by object, so an endless print left on
            // the map would be counted in the next case.
            services().DestroyObject(object);
        }
    }
}

TEST_F(AnimObjectTest, QueuesItsSequencesFrameAtItsPlaceSortedThereWithItsDrawKind) {
    OpenField("queued");
    RecordSprites();
    // Layer 2, sequence 1 and draw kind 6 differ from one another and from the coordinates, so a
    // swapped argument shows in the comparison. Zero runs keep the object there for both halves of
    // the test.
    const uint32_t object = MakeAnimObject(40, 60, 2, kPrints, 1, 6, 0, 0);
    WorldStep();
    const std::vector<Sprite> queued = TakeSprites(kPrints);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (Sprite{FrameOf(kPrints, 1, 0), 40, 60, 40, 60, 2, 6}));
    const auto answer = [object](const char* message) {
        return services().SendObjectMessage(object, message, 0, 0);
    };
    EXPECT_EQ(answer(msg::kGetPosX), 40);
    EXPECT_EQ(answer(msg::kGetPosY), 60);
    EXPECT_EQ(answer(msg::kGetWidth), 12);
    EXPECT_EQ(answer(msg::kGetHeight), 8);
    EXPECT_EQ(FrameName(static_cast<uint32_t>(answer(msg::kGetFrame))), FrameOf(kPrints, 1, 0));
    EXPECT_EQ(answer(msg::kTalk), msg::kNotHandled);

    // Another sequence from the next step on; the answer is -1 all the same.
    EXPECT_EQ(services().SendObjectMessage(object, msg::kSetState, 0, 3), msg::kNotHandled);
    WorldStep();
    // The first TakeSprites emptied the record, so the one sprite here comes from the step after
    // the message. It is frame 0 of sequence 3: the new sequence starts at its beginning.
    const std::vector<Sprite> turned = TakeSprites(kPrints);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].frame, FrameOf(kPrints, 3, 0));
}

TEST_F(AnimObjectTest, RegistersItsRectangleOnlyWhenItCollides) {
    OpenField("collide");
    const uint32_t solid = MakeAnimObject(40, 60, 1, kPrints, 0, 6, 0, 1);
    const uint32_t passable = MakeAnimObject(100, 60, 1, kPrints, 0, 6, 0, 0);
    // The first step sizes it; the next registers it at that size.
    WorldSteps(2);
    // The rectangle starts at the object's place and extends by the size of the print, 12 by 8: 40
    // + 12 = 52 and 60 + 8 = 68.
    const Rect* rect = services().GetCollisionRect(solid, map_);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 40);
    EXPECT_EQ(rect->top, 60);
    EXPECT_EQ(rect->right, 52);
    EXPECT_EQ(rect->bottom, 68);
    // The passable object has been through the same two steps, so null means that it is not
    // registered, not that it is still waiting to be.
    EXPECT_EQ(services().GetCollisionRect(passable, map_), nullptr);
    EXPECT_EQ(services().SendObjectMessage(solid, msg::kCollisionRect, 0, 0), msg::kNotHandled);
}

TEST_F(AnimObjectTest, WithoutAnAnimationItRemovesItselfLeavingNothingBehind) {
    OpenField("missing");
    const TableCounts before = Counts();
    // A file that cannot be loaded does not make the creation fail: the object exists until its
    // first step. The counts were taken before it was made, so its own entry and its names must be
    // gone again too.
    const uint32_t object = MakeAnimObject(40, 60, 1, "no-such-set.npx", 0, 1, 0, 0);
    ASSERT_TRUE(Exists(object));
    WorldStep();
    EXPECT_FALSE(Exists(object));
    EXPECT_EQ(Counts(), before);
}

TEST_F(AnimObjectTest, ARunOutObjectLeavesNoNamesAnimationsOrImagesBehind) {
    OpenField("baseline");
    // The frames' images stay registered while the cache holds the set: one
    // print made and gone first sets the baseline.
    const uint32_t warmUp = MakeAnimObject(40, 60, 1, kPrints, 0, 6, 1, 1);
    // Twice the steps of one run is ample for a single run, and the bound keeps an object that
    // never goes from hanging the test.
    for (int step = 0; step < 2 * kStepsPerRun && Exists(warmUp); ++step) {
        WorldStep();
    }
    const TableCounts before = Counts();
    const uint32_t object = MakeAnimObject(40, 60, 1, kPrints, 0, 6, 1, 1);
    // Without this check the last comparison would also pass for an object that had registered
    // nothing at all.
    EXPECT_NE(Counts(), before);
    for (int step = 0; step < 2 * kStepsPerRun && Exists(object); ++step) {
        WorldStep();
    }
    EXPECT_FALSE(Exists(object));
    EXPECT_EQ(Counts(), before);
}

TEST_F(AnimObjectTest, OnAMapNotShownItNeitherDrawsNorCountsItsRuns) {
    OpenField("shown");
    RecordSprites();
    MapFile other = EmptyMap(10, 10, kMapLayers);
    other.plugins = {"standard.dll"};
    const uint32_t hidden = services().LoadMap(WriteMap("hidden", other).c_str());
    ASSERT_NE(hidden, 0u);
    // The parameters are written out because MakeAnimObject puts its objects on `map_`, the map
    // shown. With one run given, the object would be gone well within these 94 steps if its runs
    // were counted.
    const CreateParam params[] = {IntParam(40), IntParam(60), IntParam(1), TextParam(kPrints),
                                  IntParam(0),  IntParam(6),  IntParam(1), IntParam(0)};
    const uint32_t object = services().CreateObject("CreateAnimObject", params, hidden);
    WorldSteps(2 * kStepsPerRun);
    EXPECT_TRUE(Exists(object));
    EXPECT_TRUE(TakeSprites(kPrints).empty());
    services().DestroyObject(object);
    services().ReleaseMap(hidden);
}

}  // namespace
}  // namespace velquin::testing
