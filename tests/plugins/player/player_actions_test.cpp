// What the heroine does in USE and ATTACK: she talks to what stands in front
// of her, and strikes what stands in her attack box, once per attack.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/plugins/player/player_fixture.h"

namespace velquin::testing {
namespace {

using PlayerSetStateFunction = void (*)(GameObject*, int32_t);

class PlayerActionsTest : public PlayerTest {
  protected:
    // A map with one probe that registers its 16-pixel square at eight times
    // its handle; the heroine stands on the probe's layer.
    uint32_t OpenWithProbe() {
        OpenPlayWithHeroine();
        const std::string map = WriteProbeMap(
            "actions", {ProbeEntry({IntProperty("Count", 1), TextProperty("Label", "rect")})});
        PutHeroineOn(map, 0, 0, 0);
        uint32_t* probes = services().FindObjects("PROBECLASS", nullptr);
        EXPECT_NE(probes, nullptr);
        const uint32_t probe = probes != nullptr ? probes[0] : 0;
        services().FreeEngineMemory(probes);
        return probe;
    }

    // Puts her facing right, her feet level with the probe's square and
    // `gap` pixels of her frame's width short of it.
    void StandLeftOf(uint32_t probe, int32_t gap) {
        Data().x = static_cast<float>(probe * 8 - 40 - gap);
        Data().y = -30;
        Data().facing = 1;
    }

    void SetState(int32_t state) {
        auto set = reinterpret_cast<PlayerSetStateFunction>(
            services().FindPluginFunction("PlayerSetState"));
        ASSERT_NE(set, nullptr);
        set(HeroineObject(), state);
    }

    // The messages of `name` that the probe logged since the last call.
    static std::vector<std::string> Heard(uint32_t probe, const std::string& name) {
        std::vector<std::string> lines;
        const std::string start = "message " + std::to_string(probe) + " " + name;
        for (const std::string& line : TakeLog()) {
            if (line.rfind(start, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(PlayerActionsTest, UsingWithSomeoneInFrontTalksToThemAndStandsAgain) {
    const uint32_t probe = OpenWithProbe();
    ASSERT_NE(probe, 0u);
    StandLeftOf(probe, 0);
    TakeLog();
    SetState(player_state::kUse);
    Step();
    EXPECT_EQ(Heard(probe, "TALK"),
              std::vector<std::string>{"message " + std::to_string(probe) + " TALK 0"});
    EXPECT_EQ(Data().state, player_state::kStand);
}

TEST_F(PlayerActionsTest, UsingWithNobodyInFrontAndNoItemAttacks) {
    const uint32_t probe = OpenWithProbe();
    ASSERT_NE(probe, 0u);
    StandLeftOf(probe, 100);
    SetState(player_state::kUse);
    Step();
    EXPECT_EQ(Data().state, player_state::kAttack);
    EXPECT_EQ(Data().firstButtonInUse, 1);
}

// Nothing answers the probe's evasion, so every strike hits: once per attack,
// for STR give or take a third of it, and at least 1, however low STR is.
TEST_F(PlayerActionsTest, AnAttackStrikesWhatStandsInItsBoxOnce) {
    const uint32_t probe = OpenWithProbe();
    ASSERT_NE(probe, 0u);
    struct Case {
        int32_t str;
        int32_t least;
        int32_t most;
    };
    for (const Case& each : {Case{6, 4, 8}, Case{0, 1, 1}, Case{-4, 1, 1}}) {
        StandLeftOf(probe, 0);
        Data().str = each.str;
        TakeLog();
        SetState(player_state::kAttack);
        Steps(3);
        const std::vector<std::string> damage = Heard(probe, "DAMAGE");
        ASSERT_EQ(damage.size(), 1u) << each.str;
        const int32_t amount = std::stoi(damage[0].substr(damage[0].rfind(' ') + 1));
        EXPECT_GE(amount, each.least) << each.str;
        EXPECT_LE(amount, each.most) << each.str;
        SetState(player_state::kStand);
    }
}

// The attack box by facing, against the probe's square at (240, 0) to
// (256, 16): each position puts an edge of the box on the square's edge (a
// hit: edges belong to both), and one pixel further (a miss).
TEST_F(PlayerActionsTest, TheAttackBoxReachesAsFarAsItsFacingSays) {
    const uint32_t probe = OpenWithProbe();
    ASSERT_EQ(probe, 30u) << "the positions below are for the square at (240, 0)";
    struct Case {
        int32_t facing;
        float x, y;
        bool hits;
    };
    const Case cases[] = {
        {0, 230, -42, true}, {0, 230, -41, false}, {1, 234, -30, true}, {1, 235, -30, false},
        {2, 230, 2, true},   {2, 230, 3, false},   {3, 230, -30, true}, {3, 229, -30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.facing << " at " << c.x << "," << c.y);
        Data().x = c.x;
        Data().y = c.y;
        Data().facing = c.facing;
        TakeLog();
        SetState(player_state::kAttack);
        Step();
        EXPECT_EQ(Heard(probe, "DAMAGE").size(), c.hits ? 1u : 0u);
        SetState(player_state::kStand);
    }
}

}  // namespace
}  // namespace velquin::testing
