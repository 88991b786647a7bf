// The damage number: its life and rise step by step on the test's clock, the
// flash, the second pass and the spark of its first moments, its digits, and
// the heroine's red numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "plugins/include/messages.h"
#include "tests/plugins/standard/effects/anim_fixture.h"

namespace velquin::testing {
namespace {

constexpr const char* kRed = "rednumbers.npx";
constexpr const char* kPurple = "purplenumbers.npx";
constexpr const char* kFlash = "FlashNumbers01.npx";
constexpr const char* kSpark = "hit-thing.npx";
constexpr int32_t kDigitWidth = 8;

class DamageNumberTest : public StandardAnimTest {
  protected:
    static int32_t Whole(float value) { return static_cast<int32_t>(value); }
    // The number's layer: the top one of its map, as the creators name it.
    int32_t TopLayer() const { return services().GetLayerCount(map_); }

    // Steps until the number has gone, at most well past its life; answers
    // the age of the last step it was still there.
    uint32_t StepUntilGone(uint32_t number, uint32_t start) {
        uint32_t lastAlive = 0;
        for (int step = 0; step < 200 && Exists(number); ++step) {
            WorldStep();
            if (Exists(number)) {
                lastAlive = os::GetTickCount() - start;
            }
        }
        return lastAlive;
    }
};

// Every step of its life, on the clock the test moves: where the digits go
// and how, from which set, and the spark.
TEST_F(DamageNumberTest, StepByStepItRisesFlashesFadesAndGoesAfterItsLife) {
    OpenField("life");
    RecordSprites();
    const uint32_t start = os::GetTickCount();
    const uint32_t number = MakeDamageNumber(100, 120, 7, kRed, 1);
    const std::string flash7 = FrameOf(kFlash, 0, 7);
    const std::string red7 = FrameOf(kRed, 0, 7);
    const std::string spark = FrameOf(kSpark, 1, 0);
    const int32_t top = TopLayer();
    int32_t rise = 0;
    int32_t lastY = 0;
    for (int step = 0; step < 200; ++step) {
        WorldStep();
        const uint32_t age = os::GetTickCount() - start;
        SCOPED_TRACE("age " + std::to_string(age));
        std::vector<Sprite> expected;
        if (age <= 1500) {
            rise += age <= 750 ? 2 : 1;
            const int32_t y = 120 - rise;
            if (age < 150) {
                expected.push_back({spark, 100, 120, 100, 120, top, 5});
            }
            expected.push_back(
                {age < 400 ? flash7 : red7, 100, y, 100, y, top, age > 1250 ? 2 : 1});
            if (age > 200 && age < 400) {
                expected.push_back({red7, 100, y, 100, y, top, 2});
            }
        }
        const std::vector<Sprite> queued = TakeSprites({kSpark, kFlash, kRed});
        EXPECT_EQ(queued, expected);
        EXPECT_EQ(Exists(number), age <= 1500);
        if (age > 1500) {
            break;
        }
        if (!queued.empty()) {
            lastY = queued.back().y;
        }
    }
    EXPECT_FALSE(Exists(number));
    // One step every 33 ms from its making: 22 steps of 2 pixels up to 726 ms,
    // then 23 of 1 up to 1485 ms.
    EXPECT_EQ(lastY, 120 - (22 * 2 + 23));
}

TEST_F(DamageNumberTest, ShowsEveryDigitFromTheFirstThatIsNotZero) {
    const struct {
        int32_t value;
        int32_t sequence;
        std::vector<int32_t> digits;
    } cases[] = {
        {7, 0, {7}},
        {70, 0, {7, 0}},
        {99, 0, {9, 9}},
        {100, 1, {1, 0, 0}},
        {305, 1, {3, 0, 5}},
        {0, 0, {0}},
        // More than three places: every digit, in the bold set.
        {1000, 1, {1, 0, 0, 0}},
        {12345, 1, {1, 2, 3, 4, 5}},
    };
    OpenField("digits");
    RecordSprites();
    const int32_t top = TopLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const uint32_t start = os::GetTickCount();
        const uint32_t number = MakeDamageNumber(50, 80, c.value, kPurple, 0);
        // Past the flash: its own digits, once.
        do {
            WorldStep();
            TakeSprites(kPurple);
        } while (os::GetTickCount() - start < 400);
        WorldStep();
        const std::vector<Sprite> queued = TakeSprites(kPurple);
        ASSERT_EQ(queued.size(), c.digits.size());
        for (size_t i = 0; i < queued.size(); ++i) {
            const int32_t x = 50 + static_cast<int32_t>(i) * kDigitWidth;
            EXPECT_EQ(queued[i].frame, FrameOf(kPurple, c.sequence, c.digits[i])) << i;
            EXPECT_EQ(queued[i].x, x) << i;
            EXPECT_EQ(queued[i].sortX, x) << i;
            EXPECT_EQ(queued[i].layer, top) << i;
        }
        services().DestroyObject(number);
    }
}

TEST_F(DamageNumberTest, TheSparkShowsOnlyWithItsFlag) {
    OpenField("spark");
    RecordSprites();
    for (int32_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        const uint32_t number = MakeDamageNumber(50, 80, 3, kRed, flag);
        WorldStep();
        const std::vector<Sprite> sparks = TakeSprites(kSpark);
        ASSERT_EQ(sparks.size(), flag != 0 ? 1u : 0u);
        services().DestroyObject(number);
    }
}

TEST_F(DamageNumberTest, TheHeroineStruckShowsARedNumberThatLeavesNothingBehind) {
    OpenField("struck");
    // The number's sets stay in the cache once loaded, and their frames
    // registered: one number made and gone first sets the baseline.
    StepUntilGone(MakeDamageNumber(50, 80, 1, kRed, 1), os::GetTickCount());
    WorldStep();
    const TableCounts before = Counts();
    RecordSprites();
    const uint32_t start = os::GetTickCount();
    EXPECT_EQ(Send(msg::kDamage, 5, 0), msg::kNotHandled);
    uint32_t* found = services().FindObjects("DamageNumbers", nullptr);
    ASSERT_NE(found, nullptr);
    const uint32_t number = found[0];
    EXPECT_EQ(found[1], 0u) << "one number";
    services().FreeEngineMemory(found);
    WorldStep();
    // At her feet's offset, with the spark.
    const int32_t x = Whole(Data().x) + 11;
    const int32_t y = Whole(Data().y) + 22;
    const int32_t top = TopLayer();
    const std::vector<Sprite> expected = {{FrameOf(kSpark, 1, 0), x, y, x, y, top, 5},
                                          {FrameOf(kFlash, 0, 5), x, y - 2, x, y - 2, top, 1}};
    EXPECT_EQ(TakeSprites({kSpark, kFlash}), expected);

    const uint32_t lastAlive = StepUntilGone(number, start);
    EXPECT_FALSE(Exists(number));
    EXPECT_LE(lastAlive, 1500u);
    EXPECT_GT(lastAlive, 1500u - 34u);
    EXPECT_EQ(Counts(), before);
}

}  // namespace
}  // namespace velquin::testing
