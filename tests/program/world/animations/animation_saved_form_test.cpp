// The animation table's saved form: animations come back from the names of
// their sprite sets, and damaged data leaves the table as it was.
#include <gtest/gtest.h>

#include "plugins/include/scramble.h"
#include "program/services/table/program_services.h"
#include "tests/program/world/animations/animation_fixture.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::AnimationFixture;
using testing::kHero;
using testing::kSpark;
using testing::LoadTableBytes;
using testing::SavedTableBytes;
using testing::U32Bytes;

std::string SavedName(std::string name) {
    ScrambleBytes(name.data(), name.size());
    return U32Bytes(static_cast<uint32_t>(name.size())) + name;
}

class AnimationSavedForm : public AnimationFixture {
  protected:
    // Hero at 31, spark at 30, a set that no longer loads at 29, no set at 28.
    void MakeAnimations() {
        ASSERT_EQ(services::CreateAnimation(kHero), 31u);
        ASSERT_EQ(services::CreateAnimation(kSpark), 30u);
        ASSERT_EQ(services::CreateAnimation(kHero), 29u);
        services::ReloadAnimation(29, "gone.npx");
        ASSERT_EQ(animations.Add(std::make_unique<Animation>()), 28u);
    }
};

TEST_F(AnimationSavedForm, EachAnimationIsSavedByItsSpriteSetName) {
    MakeAnimations();
    EXPECT_EQ(SavedTableBytes(animations), U32Bytes(32) + U32Bytes(4) + U32Bytes(28) + U32Bytes(0) +
                                               U32Bytes(29) + SavedName("gone.npx") + U32Bytes(30) +
                                               SavedName(kSpark) + U32Bytes(31) + SavedName(kHero));
}

TEST_F(AnimationSavedForm, ALoadedTableSavesTheSameBytesAndStartsEverySequenceAtFrameZero) {
    MakeAnimations();
    os::AdvanceClock(250);
    services::GetAnimationImage(31, 1);
    const std::string saved = SavedTableBytes(animations);
    ASSERT_TRUE(LoadTableBytes(animations, saved));
    EXPECT_EQ(SavedTableBytes(animations), saved);
    EXPECT_EQ(animations.LiveCount(), 4u);
    // The old frame images went with the old animations; the new ones come on first use.
    EXPECT_EQ(images.LiveCount(), 0u);
    EXPECT_EQ(services::GetAnimationCurrentFrame(31, 1), 0);
    EXPECT_EQ(services::GetAnimationFrameCount(31, 0), 4);
    EXPECT_EQ(services::GetAnimationFrameCount(30, 0), 3);
    EXPECT_TRUE(services::IsAnimationDone(29, 0));
    EXPECT_TRUE(services::IsAnimationDone(28, 0));
    EXPECT_NE(services::GetAnimationFrameImage(31, 0, 3), 0u);
    EXPECT_EQ(images.LiveCount(), 1u);
    EXPECT_EQ(services::CreateAnimation(kSpark), 27u);
}

TEST_F(AnimationSavedForm, DamagedDataFailsTheLoadAndLeavesTheTableAsItWas) {
    MakeAnimations();
    const std::string before = SavedTableBytes(animations);
    const uint32_t imagesBefore = images.LiveCount();
    const std::string head = U32Bytes(32) + U32Bytes(1) + U32Bytes(31);
    const std::string damaged[] = {
        head + U32Bytes(20) + "short",                                 // name runs past the data
        head + U32Bytes(0xFFFFFFFF),                                   // absurd name length
        head + U32Bytes(4) + std::string("ab\0c", 4),                  // zero byte in the name
        head,                                                          // entry missing
        U32Bytes(32) + U32Bytes(2) + U32Bytes(31) + SavedName(kHero),  // second entry missing
        U32Bytes(32) + U32Bytes(2) + U32Bytes(31) + SavedName(kHero) + U32Bytes(31) +
            SavedName(kHero),                                          // handle repeated
        U32Bytes(32) + U32Bytes(1) + U32Bytes(32) + SavedName(kHero),  // handle past the capacity
    };
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(LoadTableBytes(animations, bytes));
        EXPECT_EQ(SavedTableBytes(animations), before);
        EXPECT_EQ(images.LiveCount(), imagesBefore);
    }
}

}  // namespace
}  // namespace velquin
