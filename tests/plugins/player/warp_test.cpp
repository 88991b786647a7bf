// The heroine and map warps: where a warp sends her, what goes along with
// her, when she is refused, and which senders she does not trust.
#include <cstdint>
#include <cstring>
#include <string>

#include "plugins/include/warp_data.h"
#include "program/core/program_state.h"
#include "program/world/maps/map_table.h"
#include "tests/plugins/player/player_scene.h"
#include "tests/plugins/player/warp_tester_exports.h"

namespace velquin::testing {
namespace {

namespace s = player_state;

// The fixture drives the heroine and the WarpTester plug-in through the program's service table.
// All message logs share one string inside the plug-in, so a test that compares the log has to
// clear it first.
class WarpTest : public PlayerSceneTest {
  protected:
    // A map the WarpTester's kinds can live on.
    static MapFile WarpMap(int32_t columns, int32_t rows) {
        // Columns are 16 pixels wide: 40 of them make a map 640 pixels wide.
        MapFile map = EmptyMap(columns, rows, 3);
        map.plugins = {kWarpTesterLibrary};
        return map;
    }

    // The defaults describe a warp with a whole block that she accepts; a test names just the
    // fields it cares about. Designated initializers must follow the order of declaration, so
    // moving a field here breaks the tests that name it.
    struct Warp {
        const char* className = kWarpClass;
        const char* instance = kMapWarpInstance;
        int32_t size = sizeof(MapWarpData);
        Rect rect{};
        int32_t layer = 1;
        std::string destination{};
        int32_t destX = 0;
        int32_t destY = 0;
        int32_t destLayer = 0;
    };
    static uint32_t CreateWarp(const Warp& warp, uint32_t map) {
        // CreateTestWarp reads these by index, so the order is fixed. The edges are turned into a
        // size: {150, 80, 190, 200} is passed as 150, 80, 40, 120, and CalcTestWarp adds them up
        // to the same edges again.
        const CreateParam params[] = {TextParam(warp.className),
                                      TextParam(warp.instance),
                                      IntParam(warp.size),
                                      IntParam(warp.rect.left),
                                      IntParam(warp.rect.top),
                                      IntParam(warp.rect.right - warp.rect.left),
                                      IntParam(warp.rect.bottom - warp.rect.top),
                                      IntParam(warp.layer),
                                      TextParam(warp.destination.c_str()),
                                      IntParam(warp.destX),
                                      IntParam(warp.destY),
                                      IntParam(warp.destLayer)};
        const uint32_t handle = services().CreateObject(kCreateTestWarp, params, map);
        // A failed creation is recorded but does not end the test; the caller then goes on with
        // handle 0.
        EXPECT_NE(handle, 0u);
        return handle;
    }
    static uint32_t CreateLog(const char* className, uint32_t map) {
        const CreateParam params[] = {TextParam(className)};
        const uint32_t handle = services().CreateObject(kCreateMessageLog, params, map);
        EXPECT_NE(handle, 0u);
        return handle;
    }

    // The plug-in's function is looked up by name at each call. If it is not found, "no log" comes
    // back and the comparison fails with a readable text instead of a crash. The text is copied,
    // since the plug-in's pointer holds only until its log changes.
    static std::string Log() {
        auto log =
            reinterpret_cast<WarpTesterLogFunction>(services().FindPluginFunction(kWarpTesterLog));
        return log != nullptr ? log() : "no log";
    }
    static void ClearLog() {
        if (auto clear = reinterpret_cast<WarpTesterClearLogFunction>(
                services().FindPluginFunction(kWarpTesterClearLog))) {
            clear();
        }
    }
    // Builds a line exactly as MessageMessageLog writes it: object 7 told "SETLAYER" by 5 with
    // value 0 gives "7 SETLAYER 5 0" and a line break. The two formats must be changed together.
    static std::string Line(uint32_t object, const char* message, uint32_t sender, int64_t value) {
        return std::to_string(object) + " " + message + " " + std::to_string(sender) + " " +
               std::to_string(value) + "\n";
    }

    // Walks right until she stands on `map`, within a generous number of steps.
    void WalkRightOnto(uint32_t map) {
        Hold(key::kRight);
        // The bound ends the walk when no warp takes her, so that a failure shows in the check
        // below and not as an endless loop.
        for (int step = 0; step < 300 && Data().map != map; ++step) {
            WorldStep();
        }
        // The key is released before the check, because a failed ASSERT returns at once and would
        // leave it held. It leaves only this helper; the calling test continues.
        Release(key::kRight);
        ASSERT_EQ(Data().map, map);
    }
};

TEST_F(WarpTest, ARoundTripTakesHerCarriedRockAndHerFollowerAlong) {
    // Both files are written before any warp exists, since each warp needs the path of the other
    // map.
    const std::string fileB = WriteMap("warp-b", WarpMap(40, 30));
    const std::string fileA = WriteMap("warp-a", WarpMap(30, 20));
    const uint32_t mapA = OpenOn("warp-a", WarpMap(30, 20), 100, 100, 1);
    ClearLog();
    // The test keeps a use of both maps, so that their objects stay.
    ASSERT_EQ(services().LoadMap(fileA.c_str()), mapA);
    // Loading an open file again gives the same handle and one more use. Before the walk, A has
    // two uses (hers and the test's) and B has one.
    const uint32_t mapB = services().LoadMap(fileB.c_str());
    ASSERT_NE(mapB, mapA);
    // Each map's warp lies to her right; B's sends her back to A.
    const uint32_t warpA = CreateWarp({.rect = {150, 80, 190, 200},
                                       .layer = 1,
                                       .destination = fileB,
                                       .destX = 300,
                                       .destY = 200,
                                       .destLayer = 0},
                                      mapA);
    // She arrives on B at 300, 200 on layer 0. This warp lies on that same layer and starts at x
    // 350, so walking right again is enough to reach it.
    const uint32_t warpB = CreateWarp({.rect = {350, 180, 390, 300},
                                       .layer = 0,
                                       .destination = fileA,
                                       .destX = 40,
                                       .destY = 60,
                                       .destLayer = 1},
                                      mapB);
    // The two logs are tied to her in different ways: the rock only through her carriedObject, the
    // follower only through its class and its place on her map.
    const uint32_t rock = CreateLog("Carried Object", mapA);
    const uint32_t follower = CreateLog("PLAYERCLASS", mapA);
    // Both fields are set by hand, so the test does not depend on her lifting anything.
    Data().carrying = 1;
    Data().carriedObject = rock;

    WalkRightOnto(mapB);
    // The reference is used again after the second warp, so the test also relies on her block
    // staying where it is when she changes maps.
    PlayerData& data = Data();
    EXPECT_EQ(data.layer, 0);
    // Her use has moved from A to B: B has hers and the test's, A only the test's.
    EXPECT_EQ(Maps(play_).UseCountOf(mapB), 2);
    EXPECT_EQ(Maps(play_).UseCountOf(mapA), 1);
    // Her rectangle must move along with her. Left behind on A, it would let objects there go on
    // hitting her.
    EXPECT_NE(services().GetCollisionRect(Heroine(), mapB), nullptr);
    EXPECT_EQ(services().GetCollisionRect(Heroine(), mapA), nullptr);
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    uint32_t cameraMap = 0;
    services().GetCameraTarget(&cameraX, &cameraY, &cameraMap);
    EXPECT_EQ(cameraMap, mapB);
    // A pit on B puts her back where she arrived.
    EXPECT_EQ(data.safeX, 300);
    EXPECT_EQ(data.safeY, 200);
    EXPECT_EQ(data.safeLayer, 0);
    // The order counts: the rock hears of the map and then of the layer, both from her; the
    // follower hears only of the map, and from the warp.
    const std::string there = Line(rock, "CHANGEMAP", Heroine(), mapB) +
                              Line(rock, "SETLAYER", Heroine(), 0) +
                              Line(follower, "CHANGEMAP", warpA, mapB);
    EXPECT_EQ(Log(), there);

    WalkRightOnto(mapA);
    EXPECT_EQ(data.layer, 1);
    // Walking right does not change y, so it still equals the warp's destY exactly.
    EXPECT_EQ(data.y, 60.0f);
    EXPECT_EQ(Maps(play_).UseCountOf(mapB), 1);
    EXPECT_EQ(Maps(play_).UseCountOf(mapA), 2);
    // The log was not cleared in between, so it holds the first trip's lines followed by those of
    // the second, now with warpB as the follower's sender.
    EXPECT_EQ(Log(), there + Line(rock, "CHANGEMAP", Heroine(), mapA) +
                         Line(rock, "SETLAYER", Heroine(), 1) +
                         Line(follower, "CHANGEMAP", warpB, mapA));
    // Gives back the two uses the test took with LoadMap; her own use of A remains.
    services().ReleaseMap(mapA);
    services().ReleaseMap(mapB);
}

// A warp far from her, so that only the messages the test sends reach her.
TEST_F(WarpTest, WhileHurtOrDyingSheIsPulledBackByHerLastMovementAndStays) {
    const std::string elsewhere = WriteMap("warp-elsewhere", WarpMap(40, 30));
    const uint32_t map = OpenOn("warp-hurt", WarpMap(30, 20), 100, 100, 1);
    const uint32_t warp = CreateWarp(
        {.rect = {400, 300, 420, 320}, .destination = elsewhere, .destX = 5, .destY = 6}, map);
    // Position and movement are set anew for each state, because the previous pass has already
    // pulled her back.
    for (int32_t state : {s::kBeingHit, s::kRecovering, s::kDying, s::kDead}) {
        PlayerData& data = Data();
        data.state = state;
        data.x = 100;
        data.y = 100;
        data.dx = 3;
        data.dy = -2;
        // The last argument is the sender: "HITWARP" carries no value, and she finds the warp
        // through its handle.
        EXPECT_EQ(Send("HITWARP", 0, static_cast<int32_t>(warp)), -1);
        // The last movement is subtracted: 100 - 3 = 97 and 100 - (-2) = 102.
        EXPECT_EQ(data.x, 97.0f) << state;
        EXPECT_EQ(data.y, 102.0f) << state;
        EXPECT_EQ(data.map, map) << state;
        EXPECT_EQ(data.layer, 1) << state;
    }
    EXPECT_NE(services().GetCollisionRect(Heroine(), map), nullptr);
}

// Only a map warp's whole block is read: a sender of another class or
// instance, or with a block too short, changes nothing, whatever her state.
TEST_F(WarpTest, SheTrustsOnlyAMapWarpWithItsWholeBlock) {
    const std::string elsewhere = WriteMap("warp-trust-to", WarpMap(40, 30));
    const std::string home = WriteMap("warp-trust", WarpMap(30, 20));
    const uint32_t map = OpenOn("warp-trust", WarpMap(30, 20), 100, 100, 1);
    // This extra use keeps the home map and the warp on it alive while an accepted warp has taken
    // her elsewhere.
    ASSERT_EQ(services().LoadMap(home.c_str()), map);
    // "CHANGEMAP" gives her the map file as a name handle, so the way back needs the path
    // registered as a name.
    const uint32_t homeName = services().AddName(home.c_str());
    struct Sender {
        const char* className;
        const char* instance;
        int32_t size;
        bool taken;
    };
    // Only the first row is a map warp with its whole block. The others fail by class, by instance
    // or by size: 40 bytes are four too few, and a large block does not help a sender of another
    // class.
    const Sender senders[] = {
        {"Warp", "MapWarp", 44, true},    {"Monster", "MapWarp", 44, false},
        {"Warp", "LayerWarp", 44, false}, {"PLAYERCLASS", "MapWarp", 2380, false},
        {"Warp", "MapWarp", 40, false},   {"Warp", "", 44, false},
    };
    const PlayerData baseline = Data();
    for (const Sender& sender : senders) {
        for (int32_t state : {s::kStand, s::kDying}) {
            // The whole block is put back, her map's handle included. This fits only because she
            // has been returned to `map` before the next case begins.
            Data() = baseline;
            Data().state = state;
            // A movement that is not zero makes the pull-back visible: in kDying an accepted warp
            // changes x by 2 but leaves the map alone.
            Data().dx = 2;
            const uint32_t warp = CreateWarp({.className = sender.className,
                                              .instance = sender.instance,
                                              .size = sender.size,
                                              .rect = {400, 300, 420, 320},
                                              .destination = elsewhere,
                                              .destX = 5,
                                              .destY = 6},
                                             map);
            // Copied after the warp is made and right before the message, so that differences come
            // from the message alone.
            const PlayerData before = Data();
            Send("HITWARP", 0, static_cast<int32_t>(warp));
            // Either sign counts as a reaction: a new map while she stands, a new x while she is
            // dying.
            const bool moved = Data().x != before.x || Data().map != before.map;
            EXPECT_EQ(moved, sender.taken)
                << sender.className << " " << sender.instance << " " << sender.size << " " << state;
            if (!sender.taken) {
                // Comparing all bytes catches a change in any field, not just in her place.
                EXPECT_EQ(std::memcmp(&Data(), &before, sizeof(PlayerData)), 0)
                    << sender.className << " " << sender.instance << " " << sender.size;
            }
            if (Data().map != map) {
                // Back where the next case starts.
                ASSERT_EQ(Send("CHANGEMAP", static_cast<int32_t>(homeName)),
                          static_cast<int32_t>(map));
            }
            services().DestroyObject(warp);
        }
    }
    // Returns the name and the additional map use taken above.
    services().ReleaseName(homeName);
    services().ReleaseMap(map);
}

// Another player reads "CHANGEMAP" as the name of a map file: it is given the
// warp's destination and goes to the same map.
TEST_F(WarpTest, AnotherPlayerGoesToTheMapSheWarpedTo) {
    const std::string elsewhere = WriteMap("warp-party-to", WarpMap(40, 30));
    const uint32_t map = OpenOn("warp-party", WarpMap(30, 20), 100, 100, 1);
    const CreateParam member[] = {IntParam(1)};
    const uint32_t other = services().CreateObject("CreatePlayer", member, map);
    ASSERT_NE(other, 0u);
    const uint32_t warp = CreateWarp(
        {.rect = {400, 300, 420, 320}, .destination = elsewhere, .destX = 5, .destY = 6}, map);
    // Only she is sent the message; the other player has to be taken along by her handling of it.
    Send("HITWARP", 0, static_cast<int32_t>(warp));
    // The test never loads the destination itself, so its handle is known only from her block, and
    // both uses counted below belong to the two players.
    const uint32_t destination = Data().map;
    ASSERT_NE(destination, map);
    // The width tells the maps apart: 640 pixels here, against 480 for the 30 columns she left.
    EXPECT_EQ(services().GetMapWidth(destination), 40 * 16);
    EXPECT_EQ(static_cast<PlayerData*>(services().GetGameObject(other)->privateData)->map,
              destination);
    EXPECT_EQ(Maps(play_).UseCountOf(destination), 2);
    // The camera looks at her arrival from the new map, half a screen on.
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    uint32_t cameraMap = 0;
    services().GetCameraTarget(&cameraX, &cameraY, &cameraMap);
    EXPECT_EQ(cameraX, 5 + 160);
    EXPECT_EQ(cameraY, 6 + 120);
    EXPECT_EQ(cameraMap, destination);
}

// Only another whole player trades devices with her: not herself, not a
// follower of the players' class with a block of its own, not a warp.
TEST_F(WarpTest, SwitchingPlayersIsRefusedFromAnyoneButAnotherPlayer) {
    const uint32_t map = OpenOn("warp-switch", WarpMap(30, 20), 100, 100, 1);
    // It has the players' class but a block of just 4 bytes, so reading it as PlayerData would run
    // past its end.
    const uint32_t follower = CreateLog("PLAYERCLASS", map);
    const uint32_t warp = CreateWarp({.rect = {400, 300, 420, 320}}, map);
    const CreateParam member[] = {IntParam(1)};
    const uint32_t other = services().CreateObject("CreatePlayer", member, map);
    ASSERT_NE(other, 0u);
    auto& otherData = *static_cast<PlayerData*>(services().GetGameObject(other)->privateData);
    // A device other than hers, so that a trade can be seen.
    otherData.inputDevice = 1;
    // The 0 stands for a message without a sender object.
    for (uint32_t sender : {Heroine(), follower, warp, 0u}) {
        const PlayerData before = Data();
        Send("SWITCHPLAYERS", 0, static_cast<int32_t>(sender));
        EXPECT_EQ(std::memcmp(&Data(), &before, sizeof(PlayerData)), 0) << sender;
    }
    // The accepted sender comes last, because this message does change her block. Both players end
    // up with the mark set.
    Send("SWITCHPLAYERS", 0, static_cast<int32_t>(other));
    EXPECT_EQ(Data().inputDevice, 1);
    EXPECT_EQ(Data().switchMark, 1);
    EXPECT_EQ(otherData.switchMark, 1);
}

}  // namespace
}  // namespace velquin::testing
