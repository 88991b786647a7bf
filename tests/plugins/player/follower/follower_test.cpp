// The follower, a light ball of the Player plug-in, beside the real heroine
// in a headless play mode: its hunt with the plug-in's random numbers forced,
// its place on the screen, its messages, a map warp, talking, and what its
// destruction gives back.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "os/system/library.h"
#include "os/system/random.h"
#include "plugins/include/follower_data.h"
#include "plugins/include/warp_data.h"
#include "program/text/modes/conversation_mode.h"
#include "program/world/animations/animation_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "tests/plugins/player/follower/follower_tester_exports.h"
#include "tests/plugins/player/player_scene.h"
#include "tests/plugins/player/warp_tester_exports.h"

namespace velquin::testing {
namespace {

namespace b = follower_behaviour;
namespace fs = follower_state;

constexpr int32_t kLayer = 1;
// Where the heroine stands, and the screen around her (320 by 240).
constexpr float kOwnerX = 400;
constexpr float kOwnerY = 300;

class FollowerTest : public PlayerSceneTest {
  protected:
    static MapFile FollowerMap() {
        MapFile map = EmptyMap(80, 60, 3);
        map.plugins = {kFollowerTesterLibrary, kWarpTesterLibrary};
        return map;
    }

    uint32_t Open(float x = kOwnerX, float y = kOwnerY) {
        map_ = OpenOn("follower", FollowerMap(), x, y, kLayer);
        ClearLog();
        return map_;
    }

    uint32_t CreateFollower(int32_t x, int32_t y, const char* conversation = nullptr,
                            int32_t node = 0) const {
        const CreateParam params[] = {IntParam(static_cast<int32_t>(Heroine())),
                                      TextParam("Wisp"),
                                      IntParam(x),
                                      IntParam(y),
                                      IntParam(kLayer),
                                      TextParam(conversation),
                                      IntParam(node)};
        const uint32_t follower = services().CreateObject("CreateFollower", params, map_);
        EXPECT_NE(follower, 0u);
        return follower;
    }

    static FollowerData& Follower(uint32_t follower) {
        return *static_cast<FollowerData*>(services().GetGameObject(follower)->privateData);
    }

    uint32_t CreateMonster(int32_t x, int32_t y) const {
        const CreateParam params[] = {IntParam(x), IntParam(y), IntParam(16), IntParam(16),
                                      IntParam(kLayer)};
        const uint32_t monster = services().CreateObject(kCreateTestMonster, params, map_);
        EXPECT_NE(monster, 0u);
        return monster;
    }

    // Seeds the generator of the Player plug-in's own copy, as loaded.
    static void SeedPlayer(unsigned seed) {
        const std::optional<std::filesystem::path> path = os::FindLibraryFile("Player.DLL");
        ASSERT_TRUE(path.has_value());
        void* player = dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(player, nullptr) << "the Player plug-in is not loaded";
        auto seed_random = reinterpret_cast<void (*)(unsigned)>(dlsym(player, "SeedRandom"));
        ASSERT_NE(seed_random, nullptr);
        seed_random(seed);
        dlclose(player);
    }
    // The first seed from which the generator's first draw satisfies `wanted`.
    template <typename Wanted>
    static unsigned SeedWhoseFirstDraw(Wanted wanted) {
        for (unsigned seed = 1;; ++seed) {
            os::SeedRandom(seed);
            if (wanted(os::Random())) {
                return seed;
            }
        }
    }

    static std::string Log() {
        auto log = reinterpret_cast<FollowerTesterLogFunction>(
            services().FindPluginFunction(kFollowerTesterLog));
        return log != nullptr ? log() : "no log";
    }
    static void ClearLog() {
        if (auto clear = reinterpret_cast<FollowerTesterClearLogFunction>(
                services().FindPluginFunction(kFollowerTesterClearLog))) {
            clear();
        }
    }

    static int32_t Ask(uint32_t object, const char* message) {
        return services().SendObjectMessage(object, message, 0, 0);
    }

    uint32_t map_ = 0;
};

std::string Name(int32_t behaviour, int32_t state) {
    constexpr std::array<const char*, 5> kBehaviours = {"chase", "retreat", "hover", "return",
                                                        "shoot"};
    constexpr std::array<const char*, 4> kStates = {"darting", "idle", "drifting", "bursting"};
    return std::string(kBehaviours.at(static_cast<size_t>(behaviour))) + "/" +
           kStates.at(static_cast<size_t>(state));
}

// Far from its owner it comes back, hovers beside her, shoots at the monster
// in reach, chases it and bursts on it, backs off, and once the monster is
// gone it hovers again.
TEST_F(FollowerTest, HuntsAMonsterInReachAndComesBackToItsOwner) {
    Open();
    const uint32_t follower = CreateFollower(250, 320);
    const uint32_t monster = CreateMonster(520, 400);
    SeedPlayer(SeedWhoseFirstDraw([](int draw) { return draw % 40 != 0; }));
    FollowerData& data = Follower(follower);

    std::vector<std::string> trace;
    int32_t shotX = 0;
    int32_t shotY = 0;
    uint32_t fireball = 0;
    bool monsterGone = false;
    for (int step = 0; step < 600; ++step) {
        WorldStep();
        const std::string now = Name(data.behaviour, data.state);
        if (trace.empty() || trace.back() != now) {
            trace.push_back(now);
        }
        if (data.behaviour == b::kShoot) {
            // Shot next step from where it stands.
            shotX = static_cast<int32_t>(data.x) + data.width / 2;
            shotY = static_cast<int32_t>(data.y) + data.height / 2;
        } else if (shotX != 0 && fireball == 0) {
            fireball = services().FindNearestObject("Magic", shotX, shotY, 0);
            ASSERT_NE(fireball, 0u) << "no fireball after the shot";
            EXPECT_EQ(Ask(fireball, "GETLAYER"), 1);
            const int32_t x = Ask(fireball, "GETPOSX") + Ask(fireball, "GETWIDTH") / 2;
            const int32_t y = Ask(fireball, "GETPOSY") + Ask(fireball, "GETHEIGHT") / 2;
            // Made at its centre, it has flown one step at most.
            EXPECT_LE(std::abs(x - shotX) + std::abs(y - shotY), 8) << x << "," << y;
        }
        if (!monsterGone && now == "retreat/drifting") {
            services().DestroyObject(monster);
            monsterGone = true;
        }
        if (monsterGone && now == "hover/idle") {
            break;
        }
    }
    // Back beside her, hovering, the next search finds the monster.
    const std::vector<std::string> expected = {
        "return/drifting",  "hover/drifting",   "shoot/darting",
        "chase/darting",    "retreat/bursting", "retreat/idle",
        "retreat/drifting", "hover/drifting",   "hover/idle"};
    EXPECT_EQ(trace, expected);
    EXPECT_NE(fireball, 0u);
    EXPECT_EQ(Log(), std::to_string(monster) + " DAMAGE " + std::to_string(follower) + " 2\n");
    EXPECT_EQ(data.mp, 663);
    EXPECT_EQ(data.target, monster);
}

// In one case of forty the monster found is chased without a shot.
TEST_F(FollowerTest, NowAndThenChasesWithoutShooting) {
    Open();
    const uint32_t follower = CreateFollower(410, 320);
    CreateMonster(520, 400);
    SeedPlayer(SeedWhoseFirstDraw([](int draw) { return draw % 40 == 0; }));
    FollowerData& data = Follower(follower);
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(data.behaviour, b::kHover) << step;
        WorldStep();
    }
    EXPECT_EQ(data.behaviour, b::kChase);
    EXPECT_EQ(Log(), "");
}

// No monster about: the nearest-object service answers 0, which is no
// target, even where a monster at (0, 0) would be in reach.
TEST_F(FollowerTest, WithoutAMonsterItPicksNoTarget) {
    Open(40, 40);
    const uint32_t follower = CreateFollower(50, 60);
    FollowerData& data = Follower(follower);
    WorldSteps(12);
    EXPECT_EQ(data.behaviour, b::kHover);
    EXPECT_EQ(data.target, 0u);
    EXPECT_EQ(Log(), "");
}

// Chasing or backing off from no target at all, or from one that is gone,
// it hovers again.
TEST_F(FollowerTest, ChasingOrRetreatingFromNoTargetItHovers) {
    Open(40, 40);
    const uint32_t follower = CreateFollower(50, 60);
    const uint32_t gone = CreateMonster(600, 600);
    services().DestroyObject(gone);
    FollowerData& data = Follower(follower);
    for (const int32_t behaviour : {b::kChase, b::kRetreat}) {
        for (const uint32_t target : {0u, gone}) {
            SCOPED_TRACE(::testing::Message() << "behaviour " << behaviour << " target " << target);
            data.behaviour = behaviour;
            data.target = target;
            data.stepCounter = 1;  // no search this step
            WorldStep();
            EXPECT_EQ(data.behaviour, b::kHover);
        }
    }
    EXPECT_EQ(Log(), "");
}

// Beyond an edge of the screen around its owner it comes back just inside
// it; sideways first, level with her.
TEST_F(FollowerTest, OffTheScreenItComesBackInsideTheEdgeItCrossed) {
    Open();
    const uint32_t follower = CreateFollower(410, 320);
    auto keep = reinterpret_cast<void (*)(GameObject*)>(
        services().FindPluginFunction("CheckFollowerOnScreen"));
    ASSERT_NE(keep, nullptr);
    const int32_t ox = Ask(Heroine(), msg::kGetPosX);
    const int32_t oy = Ask(Heroine(), msg::kGetPosY);
    const int32_t left = ox - 160;
    const int32_t top = oy - 120;
    struct Case {
        int32_t x, y, keptX, keptY;
    };
    const Case cases[] = {
        {left - 1, top + 5, left + 1, oy},          // left of the screen
        {left + 320 + 1, top + 5, left + 319, oy},  // right of it
        {ox + 7, top - 1, ox, top + 1},             // above
        {ox + 7, top + 240 + 1, ox, top + 239},     // below
        {left - 30, top - 30, left + 1, oy},        // beyond a corner: sideways
        {left, top, left, top},                     // on the edges: inside
        {left + 320, top + 240, left + 320, top + 240},
        {ox + 7, oy - 9, ox + 7, oy - 9},
    };
    FollowerData& data = Follower(follower);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        data.x = static_cast<float>(c.x);
        data.y = static_cast<float>(c.y);
        keep(services().GetGameObject(follower));
        EXPECT_EQ(data.x, static_cast<float>(c.keptX));
        EXPECT_EQ(data.y, static_cast<float>(c.keptY));
    }
}

// The queries read the fields it shares with a player; every other message
// of the players' vocabulary leaves its block as it was and answers -1.
TEST_F(FollowerTest, AnswersItsQueriesAndLeavesItsBlockToNoOtherMessage) {
    Open();
    const uint32_t follower = CreateFollower(410, 320);
    WorldStep();
    FollowerData& data = Follower(follower);
    data.x = 123.75f;
    data.y = 456.5f;
    EXPECT_EQ(Ask(follower, msg::kGetPosX), 123);
    EXPECT_EQ(Ask(follower, msg::kGetPosY), 456);
    EXPECT_EQ(Ask(follower, msg::kGetWidth), 16);
    EXPECT_EQ(Ask(follower, msg::kGetHeight), 16);
    EXPECT_EQ(Ask(follower, msg::kGetLayer), kLayer);
    EXPECT_EQ(Ask(follower, msg::kGetDir), data.facing);
    EXPECT_NE(data.lastImage, 0u);
    EXPECT_EQ(static_cast<uint32_t>(Ask(follower, msg::kGetFrame)), data.lastImage);

    const FollowerData before = data;
    for (const char* message : {msg::kSetPosX,      msg::kSetPosY,      msg::kSetLayer,
                                msg::kDamage,       msg::kIncHp,        msg::kIncMp,
                                msg::kIncGold,      msg::kIncXp,        msg::kIncStr,
                                msg::kSleep,        msg::kPlayerPoison, msg::kPlayerFrozen,
                                msg::kParalyze,     msg::kScriptFreeze, msg::kScriptTargetX,
                                msg::kScriptSetDir, msg::kAttackMe,     msg::kPushMe,
                                msg::kPickMeUp,     msg::kPushX,        msg::kSwitchPlayers,
                                msg::kHitWarp,      msg::kGetEvade,     msg::kScriptQuery,
                                "NO SUCH"}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(
            services().SendObjectMessage(follower, message, static_cast<int32_t>(Heroine()), 3),
            -1);
        EXPECT_EQ(std::memcmp(&before, &data, sizeof data), 0);
    }
}

// A record whose block is smaller than a follower's, as a saved game may
// bring, is neither stepped nor answered.
TEST_F(FollowerTest, ABlockOfTheWrongSizeIsLeftAlone) {
    Open();
    const uint32_t follower = CreateFollower(410, 320);
    GameObject* record = services().GetGameObject(follower);
    void* whole = record->privateData;
    constexpr size_t kSmall = 100;
    std::array<uint8_t, kSmall> pattern{};
    pattern.fill(0x5A);
    void* small = std::malloc(kSmall);
    ASSERT_NE(small, nullptr);
    std::memcpy(small, pattern.data(), kSmall);
    record->privateData = small;
    record->privateSize = kSmall;

    WorldSteps(3);
    EXPECT_EQ(Ask(follower, msg::kGetPosX), -1);
    EXPECT_EQ(services().SendObjectMessage(follower, msg::kChangeMap, 0, map_), -1);
    EXPECT_EQ(services().SendObjectMessage(follower, msg::kTalk, Heroine(), 0), -1);
    EXPECT_EQ(std::memcmp(small, pattern.data(), kSmall), 0);

    std::free(small);
    record->privateData = whole;
    record->privateSize = sizeof(FollowerData);
}

// The heroine takes a map warp: her follower lands where she does, on her
// layer and on the new map.
TEST_F(FollowerTest, AMapWarpBringsItAlongWithItsOwner) {
    MapFile there = FollowerMap();
    const std::string fileB = WriteMap("follower-b", there);
    const std::string fileA = WriteMap("follower", FollowerMap());
    Open(100, 100);
    ASSERT_EQ(services().LoadMap(fileA.c_str()), map_);
    const uint32_t mapB = services().LoadMap(fileB.c_str());
    const uint32_t follower = CreateFollower(110, 120);
    const CreateParam params[] = {TextParam(kWarpClass),
                                  TextParam(kMapWarpInstance),
                                  IntParam(sizeof(MapWarpData)),
                                  IntParam(150),
                                  IntParam(80),
                                  IntParam(40),
                                  IntParam(120),
                                  IntParam(kLayer),
                                  TextParam(fileB.c_str()),
                                  IntParam(300),
                                  IntParam(200),
                                  IntParam(0)};
    ASSERT_NE(services().CreateObject(kCreateTestWarp, params, map_), 0u);

    Hold(key::kRight);
    for (int step = 0; step < 300 && Data().map != mapB; ++step) {
        WorldStep();
    }
    Release(key::kRight);
    ASSERT_EQ(Data().map, mapB);
    EXPECT_EQ(services().GetGameObject(follower)->map, mapB);
    const FollowerData& data = Follower(follower);
    EXPECT_EQ(data.layer, 0);
    // Where she arrived; she walks on rightwards, level.
    EXPECT_EQ(data.x, 300.0f);
    EXPECT_EQ(data.y, static_cast<float>(Ask(Heroine(), msg::kGetPosY)));
    services().ReleaseMap(map_);
    services().ReleaseMap(mapB);
}

ConversationMode* ActiveConversation(ModeManager& manager) {
    GameMode* active = manager.ActiveMode();
    return active != nullptr && active->kind == kConversationMode
               ? static_cast<ConversationMode*>(active)
               : nullptr;
}

// Talked to, it turns to the talker, flares, and starts its conversation
// at its node with the talker speaking; over a conversation it does nothing.
TEST_F(FollowerTest, TalkedToItStartsItsConversationAtItsNode) {
    Open();
    const uint32_t follower = CreateFollower(410, 320, "lightball.cnv", 5);
    WorldStep();
    FollowerData& data = Follower(follower);
    data.vx = 3;
    Data().facing = msg::kDirRight;

    EXPECT_EQ(services().SendObjectMessage(follower, msg::kTalk, Heroine(), 0), -1);
    ConversationMode* conversation = ActiveConversation(*manager_);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->CurrentId(), 5u);
    EXPECT_EQ(services().GetSpeaker(), Heroine());
    EXPECT_EQ(data.state, fs::kBursting);
    EXPECT_EQ(data.vx, 0.0f);
    EXPECT_EQ(data.facing, msg::kDirLeft);

    data.state = fs::kIdle;
    services().SendObjectMessage(follower, msg::kTalk, Heroine(), 0);
    EXPECT_EQ(data.state, fs::kIdle) << "play is not the active mode";
    EXPECT_EQ(ActiveConversation(*manager_), conversation);
}

// The counting stand-ins for the plug-in services.
std::vector<std::string>& PluginCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Created and destroyed, it gives back every name, animation and message
// queue it took, and unloads the spell plug-in it loaded.
TEST_F(FollowerTest, DestroyedItLeavesNothingBehind) {
    Open();
    const WorldTables& tables = play_->Tables();
    const uint32_t names = tables.names->LiveCount();
    const uint32_t animations = tables.animations->LiveCount();
    const uint32_t queues = tables.queues->LiveCount();
    const size_t plugins = LoadedPlugins().LoadedCount();

    EngineServices counting = services();
    counting.LoadPlugin = [](const char* file) {
        PluginCalls().push_back(std::string("load ") + file);
        return false;
    };
    counting.UnloadPlugin = [](const char* file) {
        PluginCalls().push_back(std::string("unload ") + file);
    };
    PluginCalls().clear();
    GameObject record{};
    record.services = &counting;
    record.map = map_;
    auto create =
        reinterpret_cast<CreateKindFunction>(services().FindPluginFunction("CreateFollower"));
    ASSERT_NE(create, nullptr);
    const CreateParam params[] = {IntParam(static_cast<int32_t>(Heroine())),
                                  TextParam("Wisp"),
                                  IntParam(410),
                                  IntParam(320),
                                  IntParam(kLayer),
                                  TextParam("lightball.cnv"),
                                  IntParam(1)};
    create(&record, params);
    ASSERT_EQ(record.privateSize, sizeof(FollowerData));
    EXPECT_GT(tables.names->LiveCount(), names);
    EXPECT_GT(tables.animations->LiveCount(), animations);
    ASSERT_NE(record.calc, nullptr);
    record.calc(&record);
    ASSERT_NE(record.destroy, nullptr);
    record.destroy(&record);

    EXPECT_EQ(tables.names->LiveCount(), names);
    EXPECT_EQ(tables.animations->LiveCount(), animations);
    EXPECT_EQ(tables.queues->LiveCount(), queues);
    EXPECT_EQ(LoadedPlugins().LoadedCount(), plugins);
    EXPECT_EQ(PluginCalls(), (std::vector<std::string>{"load magic.dll", "unload magic.dll"}));
    EXPECT_EQ(record.privateData, nullptr);
}

// The export no code calls: a follower of no one named "Bramble" at
// (400, 400) on layer 0 and the caller's map, without a conversation.
TEST_F(FollowerTest, TheStupidFollowerBelongsToNoOne) {
    Open();
    auto stupid =
        reinterpret_cast<void (*)(GameObject*)>(services().FindPluginFunction("CreateStupid"));
    ASSERT_NE(stupid, nullptr);
    GameObject caller{};
    caller.services = &services();
    caller.map = map_;
    stupid(&caller);
    uint32_t* found = services().FindObjects(msg::kPlayerClass, "Bramble");
    ASSERT_NE(found, nullptr);
    const uint32_t bramble = found[0];
    services().FreeEngineMemory(found);
    ASSERT_NE(bramble, 0u);
    const FollowerData& data = Follower(bramble);
    EXPECT_EQ(data.owner, 0u);
    EXPECT_EQ(data.x, 400.0f);
    EXPECT_EQ(data.y, 400.0f);
    EXPECT_EQ(data.layer, 0);
    EXPECT_EQ(data.conversationName, 0u);
    EXPECT_EQ(services().GetGameObject(bramble)->map, map_);
}

}  // namespace
}  // namespace velquin::testing
