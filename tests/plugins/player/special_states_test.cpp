// The heroine's timed states on the test clock: poison that blinks and hurts,
// states started, extended and ended by their messages, frozen that waits
// for its message, boosts that come off again, and the colour the states
// tint her drawing with.
#include <cstdint>
#include <utility>
#include <vector>

#include "os/system/clock.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

namespace s = player_state;
namespace k = special_state;

// The tests look at the states after whole steps, so a change can be noticed up to one step after
// it was due. This is the lateness they allow.
constexpr uint32_t kStepMs = StepClock::kStepMs;

class SpecialStatesTest : public PlayerSceneTest {
  protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        OpenOn("states", EmptyMap(30, 20, 3), 100, 100, 1);
        Data().maxHp = 50;
        Data().hp = 50;
        // Read after OpenOn, whose world steps move the clock, so times in the tests count from
        // here and not from the loading of the map.
        start_ = os::GetTickCount();
    }

    uint32_t Elapsed() const { return os::GetTickCount() - start_; }

    // World steps until `elapsedMs` have passed since the test began.
    void StepUntil(uint32_t elapsedMs) {
        // May overshoot by part of a step. A time that has already passed runs no step.
        while (Elapsed() < elapsedMs) {
            WorldStep();
        }
    }

    const SpecialStateSlot& Slot(int32_t slot) const { return Data().specialStates[slot]; }

    template <typename Function>
    Function Export(const char* name) const {
        // The lookup gives an untyped pointer, so Function must match the export's real signature;
        // nothing checks it. A missing export is reported but does not stop the test, so callers
        // assert on the result before calling it.
        auto found = reinterpret_cast<Function>(services().FindPluginFunction(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The tinted pass over her body this step, or null when there is none.
    static const DrawCommand* TintOf(const std::vector<DrawCommand>& commands) {
        // Untinted she queues one command, tinted a second one after it. The pointer leads into
        // the caller's vector, so a test that reads the command keeps that vector in a local
        // variable.
        return commands.size() == 2 && commands[1].kind == kDrawTinted ? &commands[1] : nullptr;
    }

    // Packed by the engine itself, so the expected colours follow its pixel format.
    int32_t Colour(int32_t red, int32_t green, int32_t blue) const {
        return services().MakeColor(red, green, blue);
    }

    uint32_t start_ = 0;
};

// Hits are due every 1250 ms: at 1250 and 2500, while the next at 3750 would fall after the end at
// 3000. That makes two hits, and 50 becomes 48.
TEST_F(SpecialStatesTest, PoisonOfThreeSecondsCostsTwoHitPointsAndEnds) {
    Send("PLAYER_POISON", 3000);
    std::vector<uint32_t> hurtAt;
    uint32_t endedAt = 0;
    // Runs well past the end of the poison, so a hit that came after it would be counted too.
    while (Elapsed() < 5000) {
        const int32_t hp = Data().hp;
        WorldStep();
        if (Data().hp != hp) {
            EXPECT_EQ(Data().hp, hp - 1);
            hurtAt.push_back(Elapsed());
        }
        // Keeps the first step that finds the poison ended. If it never ends, the 0 left here
        // fails the lower bound below.
        if (endedAt == 0 && Slot(k::kPoison).active == 0) {
            endedAt = Elapsed();
        }
    }
    ASSERT_EQ(hurtAt.size(), 2u);
    EXPECT_GE(hurtAt[0], 1250u);
    EXPECT_LT(hurtAt[0], 1250 + kStepMs);
    EXPECT_GE(hurtAt[1], 2500u);
    // Two steps wide, which leaves room for the first hit's lateness to carry over into the
    // second.
    EXPECT_LT(hurtAt[1], 2500 + 2 * kStepMs);
    EXPECT_GE(endedAt, 3000u);
    EXPECT_LT(endedAt, 3000 + kStepMs);
    EXPECT_EQ(Data().hp, 48);
    EXPECT_EQ(Data().state, s::kStand);
}

TEST_F(SpecialStatesTest, PoisonSentDuringPoisonAddsToTheTimeLeft) {
    Send("PLAYER_POISON", 1000);
    Send("PLAYER_POISON", 2000);
    // No step runs between the two messages, so the clock still reads start_ and the end is start_
    // + 1000 + 2000.
    EXPECT_EQ(Slot(k::kPoison).endTick, start_ + 3000);
    // Even with its overshoot of less than a step, this stops short of 3000, so the poison must
    // still be on.
    StepUntil(3000 - kStepMs);
    EXPECT_EQ(Slot(k::kPoison).active, 1);
    StepUntil(3000);
    EXPECT_EQ(Slot(k::kPoison).active, 0);
    // Sent once it has ended, the time counts from then.
    Send("PLAYER_POISON", 500);
    EXPECT_EQ(Slot(k::kPoison).endTick, os::GetTickCount() + 500);
}

TEST_F(SpecialStatesTest, FrozenStopsHerAndWaitsForTheMessagesThatEndIt) {
    struct Ending {
        const char* message;
        int32_t value;
    };
    for (const Ending ending : {Ending{"PLAYER_FROZEN", 0}, Ending{"SLEEP", 0}}) {
        // Both fields are set to what frozen must change, so the checks after the message cannot
        // pass on leftovers, in the second round either.
        Data().state = s::kWalk;
        Data().invulnerable = 1;
        Send("PLAYER_FROZEN", 100);
        EXPECT_EQ(Data().state, s::kStand) << ending.message;
        EXPECT_EQ(Data().invulnerable, 0);
        EXPECT_EQ(Slot(k::kFrozen).timed, 0);
        // At a millisecond or more each, 120 steps outlast the 100 ms that were sent, which shows
        // that the duration is not counted down.
        WorldSteps(120);
        EXPECT_EQ(Slot(k::kFrozen).active, 1) << ending.message;
        Send(ending.message, ending.value);
        EXPECT_EQ(Slot(k::kFrozen).active, 0) << ending.message;
    }
}

TEST_F(SpecialStatesTest, TheOtherStatesStartAndEndByTheirMessages) {
    for (const auto& [message, slot] :
         {std::pair{"PLAYER_DAZED", k::kDazed}, std::pair{"PLAYER_INVISIBLE", k::kInvisible}}) {
        Send(message, 60000);
        EXPECT_EQ(Slot(slot).active, 1) << message;
        EXPECT_EQ(Slot(slot).endTick, os::GetTickCount() + 60000) << message;
        WorldStep();
        // A negative value ends the state just as 0 does, instead of shortening the time left.
        Send(message, -5);
        EXPECT_EQ(Slot(slot).active, 0) << message;
    }
}

TEST_F(SpecialStatesTest, AMaxHpBoostEndingTakesHitPointsNoLowerThanNothing) {
    auto start = Export<void (*)(GameObject*, int32_t, int32_t)>("StartSpecialState");
    ASSERT_NE(start, nullptr);
    // StartSpecialState takes just a slot and a duration, so the size of the boost is put in the
    // slot beforehand, and the boosted maximum of 50 + 20 is set by hand.
    Data().specialStates[k::kMaxHpBoost].amount = 20;
    Data().maxHp = 70;
    Data().hp = 15;
    start(HeroineObject(), k::kMaxHpBoost, 500);
    StepUntil(500 + kStepMs);
    EXPECT_EQ(Slot(k::kMaxHpBoost).active, 0);
    EXPECT_EQ(Data().maxHp, 50);
    // Taking the boost off would give 15 - 20 = -5, which is held at 0.
    EXPECT_EQ(Data().hp, 0);
}

TEST_F(SpecialStatesTest, PoisonThatTakesHerLastHitPointStrikesHerDown) {
    Data().hp = 1;
    Data().facing = 2;
    Send("PLAYER_POISON", 60000);
    // The first hit is due at 1250, so 2000 leaves time for it and still ends the loop if none
    // comes.
    while (Data().hp != 0 && Elapsed() < 2000) {
        WorldStep();
    }
    EXPECT_EQ(Data().hp, 0);
    EXPECT_EQ(Data().state, s::kDying);
    // Dying she stays tinted: the blink has stopped.
    for (int step = 0; step < 20; ++step) {
        WorldStep();
        ASSERT_NE(TintOf(Queued(1)), nullptr) << step;
    }
    EXPECT_EQ(Data().state, s::kDying);
}

// The poison's blink shows and hides the tinted pass every 500 ms.
TEST_F(SpecialStatesTest, PoisonBlinksTheTintOverHerBody) {
    Send("PLAYER_POISON", 60000);
    // The tint starts in its shown half, so the first flip, due at 500, hides it.
    bool shown = true;
    std::vector<uint32_t> flips;
    while (Elapsed() < 2200) {
        WorldStep();
        // Layer 1 is the one OpenOn put her on.
        const std::vector<DrawCommand> commands = Queued(1);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands[0].kind, kDrawTransparent);
        const DrawCommand* tint = TintOf(commands);
        if (tint != nullptr) {
            EXPECT_EQ(tint->extra, Colour(255, 0, 255));
            EXPECT_EQ(tint->image, commands[0].image);
        }
        if ((tint != nullptr) != shown) {
            shown = !shown;
            flips.push_back(Elapsed());
        }
    }
    ASSERT_GE(flips.size(), 3u);
    uint32_t due = 500;
    for (const uint32_t flip : flips) {
        EXPECT_GE(flip, due);
        EXPECT_LT(flip, due + kStepMs);
        // Counted from the flip as seen, not from a fixed grid, so small delays do not add up
        // against the one-step window.
        due = flip + 500;
    }
}

TEST_F(SpecialStatesTest, DazedSheIsDrawnAgainInTheDazedColour) {
    Send("PLAYER_DAZED", 60000);
    for (int step = 0; step < 40; ++step) {
        WorldStep();
        const std::vector<DrawCommand> commands = Queued(1);
        const DrawCommand* tint = TintOf(commands);
        // Unlike poison, dazed does not blink, so each of the 40 steps must show the tint.
        ASSERT_NE(tint, nullptr) << step;
        EXPECT_EQ(commands[0].kind, kDrawTransparent);
        EXPECT_EQ(commands[0].extra, 0);
        EXPECT_EQ(tint->extra, Colour(255, 255, 150));
        EXPECT_EQ(tint->image, commands[0].image);
        EXPECT_EQ(tint->x, commands[0].x);
        EXPECT_EQ(tint->y, commands[0].y);
    }
    Send("PLAYER_DAZED", 0);
    WorldStep();
    // With the state ended only the plain body is left.
    EXPECT_EQ(Queued(1).size(), 1u);
}

// In the expected blends red and blue are averages rounded down, while green is the larger of the
// two. Poison with dazed gives red 255, green 255 from 0 and 255, and blue (255 + 150) / 2 = 202.
TEST_F(SpecialStatesTest, TheActiveStatesBlendTheTintColour) {
    auto colourOf = Export<int32_t (*)(GameObject*)>("PlayerSpecialStateFrameColor");
    ASSERT_NE(colourOf, nullptr);
    struct Case {
        std::vector<int32_t> slots;
        int32_t red, green, blue;
        uint8_t tinted;
    };
    const Case cases[] = {
        {{k::kPoison}, 255, 0, 255, 1},
        {{k::kDazed}, 255, 255, 150, 1},
        {{k::kFrozen}, 0, 255, 255, 1},
        {{k::kPoison, k::kFrozen}, 127, 255, 255, 1},
        {{k::kPoison, k::kDazed}, 255, 255, 202, 1},
        {{k::kDazed, k::kFrozen}, 127, 255, 202, 1},
        {{k::kInvisible}, 0, 0, 0, 0},
        {{k::kStrBoost, k::kSongbird}, 0, 0, 0, 0},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one heroine, so the slots of the case before must be cleared first.
        for (SpecialStateSlot& slot : Data().specialStates) {
            slot.active = 0;
        }
        for (const int32_t slot : c.slots) {
            Data().specialStates[slot].active = 1;
        }
        // The poison's blink is at its shown half.
        Data().tinted = 1;
        EXPECT_EQ(colourOf(HeroineObject()), Colour(c.red, c.green, c.blue))
            << c.red << " " << c.green << " " << c.blue;
        // The call also writes the flag: it was set to 1 above and must drop to 0 when no active
        // state has a colour.
        EXPECT_EQ(Data().tinted, c.tinted) << c.red << " " << c.green << " " << c.blue;
    }
    // At the blink's hidden half the poison shows no tint, whatever else is on.
    Data().specialStates[k::kFrozen].active = 1;
    Data().specialStates[k::kPoison].active = 1;
    Data().tinted = 0;
    // The blended colour comes back even while the tint is hidden, so the colour alone does not
    // tell whether she is tinted.
    EXPECT_EQ(colourOf(HeroineObject()), Colour(127, 255, 255));
    EXPECT_EQ(Data().tinted, 0);
}

}  // namespace
}  // namespace velquin::testing
