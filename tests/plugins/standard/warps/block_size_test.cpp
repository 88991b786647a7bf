// Blocks of a size the kind does not know, as a saved game may bring them:
// every handler of the warps and the map object leaves them alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/warps/warps_fixture.h"

namespace velquin::testing {
namespace {

TEST_F(WarpsTest, ABlockOfAnotherSizeMakesEveryHandlerDoNothing) {
    struct Case {
        const char* kind;
        std::vector<CreateParam> params;
    };
    OpenStandardMap("warp-block-sizes");
    const Case cases[] = {
        {"CreateGenericWarp",
         {IntParam(10), IntParam(10), IntParam(50), IntParam(50), IntParam(kLayer),
          TextParam("elsewhere.map"), IntParam(5), IntParam(6), IntParam(0), IntParam(1)}},
        {"CreateLayerWarp",
         {IntParam(10), IntParam(10), IntParam(50), IntParam(50), IntParam(kLayer), IntParam(2),
          TextParam("SPLASH")}},
        {"CreateMapObject",
         {TextParam(kWarpsTesterLibrary), TextParam("NoSuchExport"),
          TextParam("DestroyProbeObject")}},
    };
    const uint32_t standIn = StandIn({20, 20, 40, 40});
    const uint32_t image = services().CreateBlankImage(8, 4, 16, 0);
    for (const Case& c : cases) {
        const uint32_t object = Create(c.kind, c.params);
        ASSERT_NE(object, 0u) << c.kind;
        GameObject& record = Record(object);
        ASSERT_GT(record.privateSize, 4u) << c.kind;
        const int32_t held = PlayUses(kWarpsTesterLibrary);
        // The map warp's block would give the image back, were it trusted.
        if (record.privateSize == sizeof(MapWarpData)) {
            static_cast<MapWarpData*>(record.privateData)->reservedImage = image;
        }
        record.privateSize -= 4;
        ClearLog();
        WorldStep();
        if (record.message != nullptr) {
            EXPECT_EQ(Ask(object, msg::kTalk), msg::kNotHandled) << c.kind;
        }
        services().DestroyObject(object);
        EXPECT_EQ(Log(), "") << c.kind;
        EXPECT_EQ(services().GetImageWidth(image), 8) << c.kind;
        EXPECT_EQ(PlayUses(kWarpsTesterLibrary), held) << c.kind;
    }
    services().DestroyObject(standIn);
    services().DeleteImage(image);
}

}  // namespace
}  // namespace velquin::testing
