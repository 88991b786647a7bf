// Making, reloading and releasing animations, and the image handles of their
// frames.
#include <gtest/gtest.h>

#include "program/services/table/program_services.h"
#include "tests/program/world/animations/animation_fixture.h"

namespace velquin {
namespace {

using testing::AnimationFixture;
using testing::kHero;
using testing::kSpark;

// Frames of the hero's set: 4 + 2 + 1.
constexpr uint32_t kHeroFrames = 7;

using AnimationServices = AnimationFixture;

TEST_F(AnimationServices, ANameWithoutSpriteSetGivesHandleZeroAndAddsNothing) {
    // The cast gives the null the same type as the two literals, since a braced list in a
    // range-based for needs a single element type.
    for (const char* name : {"missing.npx", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(services::CreateAnimation(name), 0u) << (name ? name : "null");
    }
    EXPECT_EQ(animations.LiveCount(), 0u);
    EXPECT_EQ(images.LiveCount(), 0u);
}

TEST_F(AnimationServices, WithoutCurrentTableNothingIsMade) {
    // The hero's set itself can be loaded, so the handle 0 comes from the missing table alone. No
    // frame images may be left registered for an animation that was never added.
    CurrentWorldTables().animations = nullptr;
    EXPECT_EQ(services::CreateAnimation(kHero), 0u);
    EXPECT_EQ(images.LiveCount(), 0u);
}

TEST_F(AnimationServices, ANewAnimationHasEveryFrameRegisteredAsAnImageThatIsNotSaved) {
    const uint32_t hero = services::CreateAnimation(kHero);
    ASSERT_NE(hero, 0u);
    EXPECT_EQ(images.LiveCount(), kHeroFrames);
    // The hero has three sequences. The fourth count stands for an index past the end, which
    // answers 0 and so skips the inner loop.
    const int32_t counts[] = {4, 2, 1, 0};
    for (int32_t sequence = 0; sequence < 4; ++sequence) {
        EXPECT_EQ(services::GetAnimationFrameCount(hero, sequence), counts[sequence]);
        for (int32_t frame = 0; frame < counts[sequence]; ++frame) {
            const ImageRecord* record =
                images.Get(services::GetAnimationFrameImage(hero, sequence, frame));
            ASSERT_NE(record, nullptr);
            // The record refers to the same image that the player draws from, so the image handle
            // and the animation show the same frame.
            EXPECT_EQ(record->image, EntryOf(hero).Player().GetFrameImage(sequence, frame));
            EXPECT_EQ(record->notSaved, 1);
            EXPECT_EQ(record->name, EntryOf(hero).Player().GetFrameName(sequence, frame));
        }
    }
    // Asking again gives the same handles.
    EXPECT_EQ(images.LiveCount(), kHeroFrames);
}

TEST_F(AnimationServices, ReleasingAnAnimationDeletesItsFrameImages) {
    const uint32_t hero = services::CreateAnimation(kHero);
    const uint32_t spark = services::CreateAnimation(kSpark);
    // The hero's 7 images and the spark's 3 make 10, and only the spark's remain. Releasing the
    // hero again below has no effect, and its handle answers 0.
    services::ReleaseAnimation(hero);
    EXPECT_FALSE(animations.IsLive(hero));
    EXPECT_EQ(images.LiveCount(), 3u);
    EXPECT_NE(services::GetAnimationImage(spark, 0), 0u);
    services::ReleaseAnimation(hero);
    EXPECT_EQ(services::GetAnimationImage(hero, 0), 0u);
}

TEST_F(AnimationServices, ImagesThatTookOverTheFrameHandlesAreLeftAlone) {
    const uint32_t hero = services::CreateAnimation(kHero);
    // The animation still remembers its seven frame handles when the table is emptied and filled
    // with seven other records. Release has to notice that these are not its frames, as deleting
    // by handle alone would remove images that belong to someone else.
    images.Clear();
    for (uint32_t i = 0; i < kHeroFrames; ++i) {
        auto record = std::make_unique<ImageRecord>();
        record->name = "other.pcx";
        images.Add(std::move(record));
    }
    services::ReleaseAnimation(hero);
    EXPECT_EQ(images.LiveCount(), kHeroFrames);
}

TEST_F(AnimationServices, ReloadingReplacesTheSetAndItsFrameImages) {
    const uint32_t hero = services::CreateAnimation(kHero);
    // Time passes and an image is asked for before the reload, so that playback is under way.
    // Afterwards the current frame is 0, and the frame delay is that of the new set.
    os::AdvanceClock(100);
    services::GetAnimationImage(hero, 0);
    services::ReloadAnimation(hero, kSpark);
    EXPECT_EQ(images.LiveCount(), 3u);
    EXPECT_EQ(services::GetAnimationFrameCount(hero, 0), 3);
    EXPECT_EQ(services::GetAnimationFrameCount(hero, 1), 0);
    EXPECT_EQ(services::GetAnimationCurrentFrame(hero, 0), 0);
    EXPECT_EQ(EntryOf(hero).Player().GetFrameDelay(), 40.0f);
    // An empty name changes nothing.
    services::ReloadAnimation(hero, "");
    // An empty name keeps the present set and its images, while a name that cannot be loaded
    // empties the animation, as the next test shows.
    EXPECT_EQ(EntryOf(hero).Player().GetFileName(), kSpark);
    EXPECT_EQ(images.LiveCount(), 3u);
}

TEST_F(AnimationServices, AnAnimationWhoseSetDoesNotLoadShowsNothingAndIsDone) {
    const uint32_t hero = services::CreateAnimation(kHero);
    // A failed reload keeps the handle alive, unlike a failed create, which gives no handle. The
    // old set and its 7 images are gone all the same.
    services::ReloadAnimation(hero, "missing.npx");
    EXPECT_TRUE(animations.IsLive(hero));
    EXPECT_EQ(images.LiveCount(), 0u);
    os::AdvanceClock(1000);
    EXPECT_EQ(services::GetAnimationImage(hero, 0), 0u);
    EXPECT_EQ(services::GetAnimationFrameImage(hero, 0, 0), 0u);
    EXPECT_EQ(services::GetAnimationFrameCount(hero, 0), 0);
    // With no frames left to play the animation counts as done, so code that waits for its end
    // does not wait forever.
    EXPECT_TRUE(services::IsAnimationDone(hero, 0));
    EXPECT_EQ(EntryOf(hero).Player().GetFrameDelay(), 0.0f);
}

TEST_F(AnimationServices, AHandleWithoutAnimationAnswersZeroAndIsNotDone) {
    // Nothing has been created, so none of these handles is live. IsAnimationDone is false here,
    // though it is true for a live animation without frames, so a loop waiting on a dead handle
    // would not end.
    for (uint32_t handle : {0u, 5u, 4096u}) {
        EXPECT_EQ(services::GetAnimationImage(handle, 0), 0u);
        EXPECT_EQ(services::GetAnimationFrameImage(handle, 0, 0), 0u);
        EXPECT_EQ(services::GetAnimationFrameCount(handle, 0), 0);
        EXPECT_EQ(services::GetAnimationCurrentFrame(handle, 0), 0);
        EXPECT_FALSE(services::IsAnimationDone(handle, 0));
        services::ReloadAnimation(handle, kHero);
        services::ResetAnimation(handle, 0);
        services::SetAnimationDelay(handle, 5);
        services::ReleaseAnimation(handle);
    }
    EXPECT_EQ(animations.LiveCount(), 0u);
    EXPECT_EQ(images.LiveCount(), 0u);
}

TEST_F(AnimationServices, TheServicesTableHoldsTheAnimationServices) {
    // A local table is filled here, so this test checks the entries that FillEngineServices sets,
    // where the others call the functions directly.
    EngineServices table{};
    FillEngineServices(table);
    const uint32_t hero = table.CreateAnimation(kHero);
    ASSERT_NE(hero, 0u);
    // With a delay of 0 each request for the current image moves on by a frame. Sequence 1 has two
    // frames, so the first request shows frame 1, and the second one below runs past the end and
    // makes the sequence done.
    table.SetAnimationDelay(hero, 0);
    EXPECT_EQ(table.GetAnimationImage(hero, 1), table.GetAnimationFrameImage(hero, 1, 1));
    EXPECT_EQ(table.GetAnimationCurrentFrame(hero, 1), 1);
    EXPECT_EQ(table.GetAnimationFrameCount(hero, 0), 4);
    table.GetAnimationImage(hero, 1);
    EXPECT_TRUE(table.IsAnimationDone(hero, 1));
    table.ResetAnimation(hero, 1);
    EXPECT_FALSE(table.IsAnimationDone(hero, 1));
    table.ReloadAnimation(hero, kSpark);
    EXPECT_EQ(table.GetAnimationFrameCount(hero, 0), 3);
    table.ReleaseAnimation(hero);
    EXPECT_EQ(animations.LiveCount(), 0u);
}

}  // namespace
}  // namespace velquin
