// The map warp: the real heroine sent to a second map with the facing its
// flags give, and the exact messages that whatever stands in it receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/warps/warps_fixture.h"

namespace velquin::testing {
namespace {

constexpr Rect kWarpArea{10, 10, 60, 60};

TEST_F(WarpsTest, AMapWarpSendsHerToTheSecondMapFacingAsItsFlagsSay) {
    const std::string second = WriteMap("map-warp-b", StandardMap(40, 30));
    const std::string first = WriteMap("map-warp-a", StandardMap(30, 20));
    map_ = OpenOn("map-warp-a", StandardMap(30, 20), kHerX, kHerY, kLayer);
    // The test keeps a use of both maps, so that their objects stay.
    ASSERT_EQ(services().LoadMap(first.c_str()), map_);
    const uint32_t mapB = services().LoadMap(second.c_str());
    ASSERT_NE(mapB, map_);
    const uint32_t firstName = services().AddName(first.c_str());
    for (int32_t flags = 0; flags <= 3; ++flags) {
        // The starting facing differs from the wanted one in each round: flags 0 to 3 start at 2,
        // 3, 0 and 1. The check below therefore cannot pass on a facing that was left unchanged.
        Data().facing = (flags + 2) % 4;
        // Gives 300, 310, 320 and 330, so an x left over from the round before would be noticed.
        const int32_t destX = 300 + 10 * flags;
        // The area spans all 30 columns and 20 rows at 16 units each, so she is inside it wherever
        // she stands on the first map.
        const uint32_t warp = MapWarp({0, 0, 30 * 16, 20 * 16}, second, destX, 220, 0, flags);
        // The change of map may take more than one step; the loop stops once she has arrived and
        // gives up after four.
        for (int step = 0; step < 4 && Data().map != mapB; ++step) {
            WorldStep();
        }
        const PlayerData& data = Data();
        ASSERT_EQ(data.map, mapB) << flags;
        EXPECT_EQ(data.facing, flags);
        EXPECT_EQ(data.x, static_cast<float>(destX));
        EXPECT_EQ(data.y, 220.0f);
        EXPECT_EQ(data.layer, 0);
        // Her rectangle on the second map's grid shows that she was really moved there, not just
        // that the player data changed.
        EXPECT_NE(services().GetCollisionRect(Heroine(), mapB), nullptr);

        // Back to the first map for the next flags.
        services().DestroyObject(warp);
        ASSERT_EQ(Send(msg::kChangeMap, static_cast<int32_t>(firstName)),
                  static_cast<int32_t>(map_));
        // The warp left her on layer 0, but the next one lies on kLayer and has to find her there.
        Data().layer = kLayer;
        WorldStep();
    }
    services().ReleaseName(firstName);
    services().ReleaseMap(mapB);
    services().ReleaseMap(map_);
}

// Flags are a facing only from 0 to 3, read unsigned; each object in the warp
// gets its messages in turn, the warp as sender.
TEST_F(WarpsTest, AMapWarpTellsWhatStandsInItOfTheWarpAndTheFacing) {
    struct Case {
        int32_t flags;
        bool facing;
    };
    OpenStandardMap("map-warp-messages");
    // The values sit on both sides of the limit: 3 is still a facing and 4 is not. Read unsigned,
    // -1 becomes 4294967295, far above 3, so it yields no facing either.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, true}, Case{4, false},
                          Case{7, false}, Case{-1, false}}) {
        const uint32_t warp = MapWarp(kWarpArea, "elsewhere.map", 5, 6, 0, c.flags);
        const uint32_t first = StandIn({20, 20, 40, 40});
        // This one only overlaps the warp's corner, from 50 to 60 on both axes, which is enough to
        // count as standing in it.
        const uint32_t second = StandIn({50, 50, 80, 80});
        const uint32_t outside = StandIn({100, 20, 120, 40});
        const uint32_t otherLayer = StandIn({20, 20, 40, 40}, kLayer + 1);
        ClearLog();
        WorldStep();
        const auto linesOf = [&](uint32_t standIn) {
            return Line(standIn, "HITWARP", warp, 0) +
                   (c.facing ? Line(standIn, "SCRIPT_SETDIR", warp, c.flags) : "");
        };
        EXPECT_TRUE(LoggedInTurn(linesOf(first), linesOf(second))) << c.flags << "\n" << Log();
        for (const uint32_t object : {warp, first, second, outside, otherLayer}) {
            services().DestroyObject(object);
        }
    }
}

// A size from a hostile map reaches as far as coordinates go, and no further.
TEST_F(WarpsTest, AMapWarpAsLargeAsCoordinatesGoCoversWhatIsInIt) {
    OpenStandardMap("map-warp-huge");
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    // Calls Create directly because MapWarp takes edges and derives the size from them: a left
    // edge of 10 plus a width of 2147483647 has no right edge that fits an int32_t.
    const uint32_t warp =
        Create("CreateGenericWarp",
               {IntParam(10), IntParam(10), IntParam(kMost), IntParam(kMost), IntParam(kLayer),
                TextParam("elsewhere.map"), IntParam(5), IntParam(6), IntParam(0), IntParam(7)});
    const uint32_t standIn = StandIn({20, 20, 40, 40});
    WorldStep();
    EXPECT_EQ(Log(), Line(standIn, "HITWARP", warp, 0));
}

TEST_F(WarpsTest, AMapWarpStepsWhileAnotherMapIsShown) {
    const std::string other = WriteMap("map-warp-hidden", StandardMap(30, 20));
    OpenStandardMap("map-warp-shown");
    const uint32_t hidden = services().LoadMap(other.c_str());
    ASSERT_NE(hidden, map_);
    const uint32_t warp = MapWarp(kWarpArea, "elsewhere.map", 5, 6, 0, 7, kLayer, hidden);
    const uint32_t standIn = StandIn({20, 20, 40, 40}, kLayer, hidden);
    WorldStep();
    EXPECT_EQ(Log(), Line(standIn, "HITWARP", warp, 0));
    services().ReleaseMap(hidden);
}

TEST_F(WarpsTest, WarpsAreNamedAndAnswerNoMessageThroughOneHandler) {
    OpenStandardMap("warp-names");
    const uint32_t mapWarp = MapWarp(kWarpArea, "elsewhere.map", 5, 6, 0, 1);
    const uint32_t layerWarp = LayerWarp(kWarpArea, 2, "");
    EXPECT_STREQ(services().GetObjectClassName(mapWarp), kWarpClass);
    EXPECT_STREQ(services().GetObjectInstanceName(mapWarp), kMapWarpInstance);
    EXPECT_STREQ(services().GetObjectClassName(layerWarp), "Warp");
    EXPECT_STREQ(services().GetObjectInstanceName(layerWarp), "LayerWarp");
    EXPECT_EQ(Record(mapWarp).message, Record(layerWarp).message);
    EXPECT_EQ(reinterpret_cast<void*>(Record(mapWarp).message),
              services().FindPluginFunction("MessageGenericWarp"));
    for (const char* message : {msg::kCollisionRect, msg::kGetPosX, msg::kTalk, "ANYTHING"}) {
        EXPECT_EQ(Ask(mapWarp, message, 3), msg::kNotHandled) << message;
        EXPECT_EQ(Ask(layerWarp, message, 3), msg::kNotHandled) << message;
    }
    WorldStep();
    EXPECT_EQ(services().GetCollisionRect(mapWarp, map_), nullptr) << "a warp is walked into";
}

// Nothing sets the reserved image; one that is set goes with the warp.
TEST_F(WarpsTest, AMapWarpDeletesItsReservedImageWhenSet) {
    OpenStandardMap("map-warp-image");
    const uint32_t warp = MapWarp(kWarpArea, "elsewhere.map", 5, 6, 0, 1);
    auto& block = *static_cast<MapWarpData*>(Record(warp).privateData);
    EXPECT_EQ(block.reservedImage, 0u);
    const uint32_t image = services().CreateBlankImage(8, 4, 16, 0);
    ASSERT_EQ(services().GetImageWidth(image), 8);
    // From here the block owns the image: the test does not delete it itself, and a width of 0
    // after DestroyObject shows that the warp did.
    block.reservedImage = image;
    services().DestroyObject(warp);
    EXPECT_EQ(services().GetImageWidth(image), 0);
}

}  // namespace
}  // namespace velquin::testing
