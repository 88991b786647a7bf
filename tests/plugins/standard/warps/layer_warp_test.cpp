// The layer warp: every step, what stands in it is told the warp's message,
// when it names one, and then the layer to go to; the heroine goes there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/warps/warps_fixture.h"

namespace velquin::testing {
namespace {

constexpr Rect kWarpArea{10, 10, 60, 60};

TEST_F(WarpsTest, ALayerWarpTellsItsMessageThenSetlayerEveryStep) {
    struct Case {
        const char* message;
        bool sent;
    };
    OpenStandardMap("layer-warp-messages");
    for (const Case& c : {Case{"SPLASH", true}, Case{"", false}, Case{nullptr, false}}) {
        const uint32_t warp = LayerWarp(kWarpArea, 2, c.message);
        const uint32_t first = StandIn({20, 20, 40, 40});
        const uint32_t second = StandIn({30, 55, 70, 90});
        const uint32_t outside = StandIn({100, 20, 120, 40});
        const auto linesOf = [&](uint32_t standIn) {
            return (c.sent ? Line(standIn, c.message, warp, 0) : "") +
                   Line(standIn, "SETLAYER", warp, 2);
        };
        for (int step = 0; step < 3; ++step) {
            ClearLog();
            WorldStep();
            EXPECT_TRUE(LoggedInTurn(linesOf(first), linesOf(second)))
                << (c.message != nullptr ? c.message : "no message") << "\n"
                << Log();
        }
        for (const uint32_t object : {warp, first, second, outside}) {
            services().DestroyObject(object);
        }
    }
}

TEST_F(WarpsTest, TheHeroineStandingInALayerWarpGoesToItsLayer) {
    OpenStandardMap("layer-warp-heroine");
    LayerWarp({0, 0, 30 * 16, 20 * 16}, 2, "");
    WorldStep();
    EXPECT_EQ(Data().layer, 2);
}

}  // namespace
}  // namespace velquin::testing
