// The warps and the map object of the standard plug-in on maps of the test's
// own, with the real heroine, the WarpsTester's stand-ins in their way and the
// tester's log of what reached them.
#pragma once

#include <gtest/gtest.h>
#include <strings.h>

#include <cstdint>
#include <string>

#include "plugins/include/warp_data.h"
#include "program/core/program_state.h"
#include "program/world/objects/plugin_ref_list.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/standard/standard_fixture.h"
#include "tests/plugins/standard/warps/warps_tester_exports.h"

namespace velquin::testing {

class WarpsTest : public StandardKindTest {
  protected:
    void SetUp() override {
        StandardKindTest::SetUp();
        // The test's own use of the tester, whether or not a map names it.
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kWarpsTesterLibrary));
        ClearLog();
    }
    void TearDown() override {
        StandardKindTest::TearDown();
        LoadedPlugins().ReleasePlugin(kWarpsTesterLibrary);
    }

    // Open ground naming the standard plug-in.
    static MapFile StandardMap(int32_t columns, int32_t rows) {
        MapFile map = EmptyMap(columns, rows, 3);
        map.plugins = {"standard.dll"};
        return map;
    }

    static std::string Log() {
        auto log = reinterpret_cast<WarpsTesterLogFunction>(
            services().FindPluginFunction(kWarpsTesterLog));
        return log != nullptr ? log() : "no log";
    }
    static void ClearLog() {
        if (auto clear = reinterpret_cast<WarpsTesterClearLogFunction>(
                services().FindPluginFunction(kWarpsTesterClearLog))) {
            clear();
        }
    }
    static std::string Line(uint32_t object, const char* message, uint32_t sender, int64_t value) {
        return std::to_string(object) + " " + message + " " + std::to_string(sender) + " " +
               std::to_string(value) + "\n";
    }

    // Whether the log holds the two objects' lines, each object's together, in
    // either order: the collision grid decides which it finds first.
    static bool LoggedInTurn(const std::string& first, const std::string& second) {
        const std::string log = Log();
        return log == first + second || log == second + first;
    }

    // An object of the class on the collision grid at the rectangle.
    uint32_t StandIn(const Rect& rect, int32_t layer = kLayer, uint32_t map = 0,
                     const char* className = "StandIn") const {
        const CreateParam params[] = {TextParam(className),
                                      IntParam(rect.left),
                                      IntParam(rect.top),
                                      IntParam(rect.right - rect.left),
                                      IntParam(rect.bottom - rect.top),
                                      IntParam(layer)};
        const uint32_t standIn =
            services().CreateObject(kCreateStandIn, params, map != 0 ? map : map_);
        EXPECT_NE(standIn, 0u);
        return standIn;
    }

    // A map warp over the rectangle to (x, y, layer) of the map file.
    uint32_t MapWarp(const Rect& rect, const std::string& destination, int32_t destX, int32_t destY,
                     int32_t destLayer, int32_t flags, int32_t layer = kLayer,
                     uint32_t map = 0) const {
        const CreateParam params[] = {IntParam(rect.left),
                                      IntParam(rect.top),
                                      IntParam(rect.right - rect.left),
                                      IntParam(rect.bottom - rect.top),
                                      IntParam(layer),
                                      TextParam(destination.c_str()),
                                      IntParam(destX),
                                      IntParam(destY),
                                      IntParam(destLayer),
                                      IntParam(flags)};
        const uint32_t warp =
            services().CreateObject("CreateGenericWarp", params, map != 0 ? map : map_);
        EXPECT_NE(warp, 0u);
        return warp;
    }

    uint32_t LayerWarp(const Rect& rect, int32_t destLayer, const char* message) const {
        const uint32_t warp = Create(
            "CreateLayerWarp", {IntParam(rect.left), IntParam(rect.top),
                                IntParam(rect.right - rect.left), IntParam(rect.bottom - rect.top),
                                IntParam(kLayer), IntParam(destLayer), TextParam(message)});
        EXPECT_NE(warp, 0u);
        return warp;
    }

    static GameObject& Record(uint32_t object) { return *services().GetGameObject(object); }

    // The uses the registry counts of the library loaded under that name.
    static int32_t RegistryUses(const char* library) {
        return LoadedPlugins().UseCount(LoadedPlugins().FindPlugin(library));
    }
    // The uses the play mode's list counts of the plug-in.
    static int32_t PlayUses(const char* library) {
        for (const PluginRefList::Ref& ref : Program().playPlugins->Refs()) {
            if (strcasecmp(ref.fileName.c_str(), library) == 0) {
                return ref.useCount;
            }
        }
        return 0;
    }
};

}  // namespace velquin::testing
