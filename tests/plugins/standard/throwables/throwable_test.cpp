// The throwable rock lying on the map: drawn where it lies, in the way until
// it is picked up, picked up by the real heroine who talks to it within
// reach, and struck at by her when she talks to it from further away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "tests/plugins/standard/throwables/throw_fixture.h"

namespace velquin::testing {
namespace {

constexpr int32_t kRockX = 300;
constexpr int32_t kRockY = 100;

class ThrowableTest : public ThrowTest {
  protected:
    // The carried objects on the map.
    std::vector<uint32_t> CarriedObjects() const {
        std::vector<uint32_t> found;
        uint32_t* list = services().FindObjects("Carried Object", nullptr);
        for (const uint32_t* at = list; at != nullptr && *at != 0; ++at) {
            found.push_back(*at);
        }
        services().FreeEngineMemory(list);
        return found;
    }

    // The picture of the rock queued this step at (x, y); null when none or
    // several.
    const Surface* QueuedRock(int32_t x, int32_t y) const {
        const std::vector<QueuedSprite> queued = SpritesAt(x, y);
        if (queued.size() != 1) {
            return nullptr;
        }
        EXPECT_EQ(queued[0].sortX, x);
        EXPECT_EQ(queued[0].sortY, y);
        EXPECT_EQ(queued[0].layer, kLayer);
        EXPECT_EQ(queued[0].kind, 1);
        return Picture(queued[0].image);
    }

    // Her reach point's corner and size, as she answers them.
    struct Body {
        int32_t x, y, width, height;
    };
    Body HerBody() const {
        const uint32_t her = Heroine();
        return {Ask(her, msg::kGetPosX), Ask(her, msg::kGetPosY), Ask(her, msg::kGetWidth),
                Ask(her, msg::kGetHeight)};
    }

    void StandReady(int32_t facing) const {
        Data().state = player_state::kStand;
        Data().facing = facing;
        Data().carrying = 0;
        Data().carriedObject = 0;
    }
};

TEST_F(ThrowableTest, ItIsARockLyingWhereItWasPlacedAndInTheWay) {
    OpenThrowMap("throwable-lying", GroundMap());
    const uint32_t rock = MakeRock(kRockX, kRockY, 48, 3);
    ASSERT_NE(rock, 0u);
    EXPECT_STREQ(services().GetObjectClassName(rock), "Throwable Object");
    EXPECT_STREQ(services().GetObjectInstanceName(rock), "Rock") << "its Instance is not used";
    RecordSprites();
    WorldStep();
    const Surface* lying = QueuedRock(kRockX, kRockY);
    EXPECT_EQ(lying, FramePicture("rock.npx", 0, 0));
    const struct {
        const char* query;
        int32_t answer;
    } answers[] = {{msg::kGetPosX, kRockX},          {msg::kGetPosY, kRockY},
                   {msg::kGetWidth, kRockSize},      {msg::kGetHeight, kRockSize},
                   {msg::kGetGameHeight, 0},         {msg::kGetLayer, msg::kNotHandled},
                   {msg::kGetDir, msg::kNotHandled}, {msg::kDamage, msg::kNotHandled}};
    for (const auto& each : answers) {
        EXPECT_EQ(Ask(rock, each.query), each.answer) << each.query;
    }
    EXPECT_NE(Ask(rock, msg::kGetFrame), 0);
    EXPECT_EQ(Picture(static_cast<uint32_t>(Ask(rock, msg::kGetFrame))), lying);
    const Rect* body = services().GetCollisionRect(rock, map_);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->left, kRockX);
    EXPECT_EQ(body->top, kRockY);
    EXPECT_EQ(body->right, kRockX + kRockSize);
    EXPECT_EQ(body->bottom, kRockY + kRockSize);
}

// She stands above the rock facing it and presses the talk button: the rock
// shows its empty spot and stays out of the way, and she lifts the carried
// object it made.
TEST_F(ThrowableTest, TheHeroineTalkingToARockBesideHerPicksItUp) {
    OpenThrowMap("throwable-pick", GroundMap(), 300, 40);
    const Body her = HerBody();
    const int32_t rockX = her.x;
    const int32_t rockY = her.y + her.height + 2;
    const uint32_t rock = MakeRock(rockX, rockY);
    StandReady(msg::kDirDown);
    RecordSounds();
    RecordSprites();
    Press(key::kSpace);

    const std::vector<uint32_t> carried = CarriedObjects();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(Data().carrying, 1);
    EXPECT_EQ(Data().carriedObject, carried[0]) << "\"PICK_ME_UP\" came from it";
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sounds\\objpick.wav"});
    TakeSprites();
    WorldStep();
    EXPECT_EQ(QueuedRock(rockX, rockY), FramePicture("rock.npx", 1, 0));
    EXPECT_EQ(services().GetCollisionRect(rock, map_), nullptr);
    // The carried object starts where the rock lay, and she lifts it.
    EXPECT_EQ(Ask(carried[0], msg::kGetPosX), rockX);
    bool holding = false;
    for (int step = 0; step < 100 && !holding; ++step) {
        WorldStep();
        holding = Data().state == player_state::kHolding;
    }
    EXPECT_TRUE(holding);
    EXPECT_EQ(Data().carrying, 1);

    // Talking to it again, with her hands free, finds only the spot.
    StandReady(msg::kDirDown);
    EXPECT_EQ(Ask(rock, msg::kTalk), msg::kNotHandled);
    EXPECT_EQ(CarriedObjects().size(), 1u);
    EXPECT_EQ(Data().state, player_state::kStand);
}

// Holding it, she throws it with the button the way she faces: it flies off
// from her hands with her throw's sound.
TEST_F(ThrowableTest, SheThrowsTheRockSheHoldsTheWaySheFaces) {
    OpenThrowMap("throwable-throw", GroundMap(), 300, 40);
    const Body her = HerBody();
    MakeRock(her.x, her.y + her.height + 2);
    StandReady(msg::kDirDown);
    Press(key::kSpace);
    for (int step = 0; step < 100 && Data().state != player_state::kHolding; ++step) {
        WorldStep();
    }
    ASSERT_EQ(Data().state, player_state::kHolding);
    const uint32_t rock = Data().carriedObject;
    RecordSounds();
    Press(key::kSpace);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sounds\\whoosh.wav"});
    EXPECT_EQ(Data().carrying, 0);
    const int32_t y = Ask(rock, msg::kGetPosY);
    EXPECT_EQ(y, her.y + her.height - 30 + 12) << "thrown from her hands, one step down";
    WorldStep();
    EXPECT_EQ(Ask(rock, msg::kGetPosY), y + 12);
    EXPECT_EQ(Ask(rock, msg::kGetHeight), kRockSize) << "no longer held";
}

TEST_F(ThrowableTest, TalkingToARockFortyPixelsAwayMakesHerStrikeAtIt) {
    OpenThrowMap("throwable-far", GroundMap(), 300, 40);
    const Body her = HerBody();
    // Its centre 40 pixels below the middle of her bottom edge, and still in
    // front of her feet.
    const int32_t rockX = her.x + her.width / 2 - kRockSize / 2;
    const int32_t rockY = her.y + her.height + 40 - kRockSize / 2;
    const uint32_t rock = MakeRock(rockX, rockY);
    StandReady(msg::kDirDown);
    RecordSounds();
    RecordSprites();
    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    EXPECT_EQ(Data().state, player_state::kAttack);
    EXPECT_EQ(Data().attacker, rock) << "\"ATTACKME\" came from it";
    EXPECT_EQ(Data().carrying, 0);
    EXPECT_TRUE(CarriedObjects().empty());
    const std::vector<std::string> sounds = TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds\\objpick.wav"), 0);
    TakeSprites();
    WorldStep();
    EXPECT_EQ(QueuedRock(rockX, rockY), FramePicture("rock.npx", 0, 0));
}

// Her reach point by facing: the middle of her bottom, right or top edge, or
// her centre facing left; the rock's point its centre, or facing left the
// middle of its right edge. Nearer than 32 pixels she picks it up; at 32 or
// more she strikes at it.
TEST_F(ThrowableTest, TheReachIsMeasuredFromTheEdgeSheFaces) {
    OpenThrowMap("throwable-reach", GroundMap(), 200, 150);
    const Body her = HerBody();
    const struct {
        int32_t facing;
        int32_t reachX, reachY;    // her point
        int32_t offsetX, offsetY;  // from it to the rock's point
        bool picked;
    } cases[] = {
        {msg::kDirDown, her.x + her.width / 2, her.y + her.height, 22, 22, true},
        {msg::kDirDown, her.x + her.width / 2, her.y + her.height, 23, 23, false},
        {msg::kDirRight, her.x + her.width, her.y + her.height / 2, 31, 0, true},
        {msg::kDirRight, her.x + her.width, her.y + her.height / 2, 32, 0, false},
        {msg::kDirUp, her.x + her.width / 2, her.y, 0, -31, true},
        {msg::kDirUp, her.x + her.width / 2, her.y, 0, -32, false},
        {msg::kDirLeft, her.x + her.width / 2, her.y + her.height / 2, -31, 0, true},
        {msg::kDirLeft, her.x + her.width / 2, her.y + her.height / 2, -32, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "facing " << c.facing << " offset " << c.offsetX << "," << c.offsetY);
        StandReady(c.facing);
        const int32_t pointX = c.reachX + c.offsetX;
        const int32_t pointY = c.reachY + c.offsetY;
        const int32_t rockX =
            c.facing == msg::kDirLeft ? pointX - kRockSize : pointX - kRockSize / 2;
        const uint32_t rock = MakeRock(rockX, pointY - kRockSize / 2);
        EXPECT_EQ(Ask(rock, msg::kTalk), msg::kNotHandled);
        const std::vector<uint32_t> carried = CarriedObjects();
        if (c.picked) {
            EXPECT_EQ(Data().state, player_state::kPickUp);
            ASSERT_EQ(carried.size(), 1u);
            EXPECT_EQ(Data().carriedObject, carried[0]);
        } else {
            EXPECT_EQ(Data().state, player_state::kAttack);
            EXPECT_EQ(Data().attacker, rock);
            EXPECT_TRUE(carried.empty());
        }
        for (const uint32_t each : carried) {
            services().DestroyObject(each);
        }
        services().DestroyObject(rock);
    }
}

TEST_F(ThrowableTest, OneWhoCarriesSomethingOrIsNoPlayerIsNotAnswered) {
    OpenThrowMap("throwable-busy", GroundMap(), 200, 150);
    const Body her = HerBody();
    const uint32_t rock = MakeRock(her.x, her.y + her.height);
    StandReady(msg::kDirDown);
    Data().carrying = 1;
    RecordSounds();
    EXPECT_EQ(Ask(rock, msg::kTalk), msg::kNotHandled);
    EXPECT_EQ(Data().state, player_state::kStand);
    EXPECT_TRUE(CarriedObjects().empty());
    // A stand-in of another class talks to it from beside it.
    const uint32_t other = AddStandIn({her.x, her.y, her.width, her.height}, "PLAYERCLASS");
    services().SendObjectMessage(rock, msg::kTalk, static_cast<int32_t>(other), 0);
    EXPECT_TRUE(CarriedObjects().empty()) << "a block of a player's size is needed";
    EXPECT_TRUE(TakeReceived(other).empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ThrowableTest, ABlockOfAnotherSizeDoesNothing) {
    OpenThrowMap("throwable-size", GroundMap(), 200, 150);
    const Body her = HerBody();
    const uint32_t rock = MakeRock(her.x, her.y + her.height);
    GameObject* record = services().GetGameObject(rock);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(Ask(rock, msg::kGetPosX), her.x);
    StandReady(msg::kDirDown);
    RecordSprites();
    for (const int change : {1, -1}) {
        record->privateSize += change;
        EXPECT_EQ(Ask(rock, msg::kGetPosX), msg::kNotHandled);
        EXPECT_EQ(Ask(rock, msg::kTalk), msg::kNotHandled);
        TakeSprites();
        WorldStep();
        EXPECT_TRUE(SpritesAt(her.x, her.y + her.height).empty());
        EXPECT_EQ(services().GetCollisionRect(rock, map_), nullptr);
        EXPECT_TRUE(CarriedObjects().empty());
        EXPECT_EQ(Data().state, player_state::kStand);
        record->privateSize -= change;
    }
}

}  // namespace
}  // namespace velquin::testing
