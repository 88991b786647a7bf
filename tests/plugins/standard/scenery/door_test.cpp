// The door with the real heroine walking into its doorway: it opens for good
// only for one who faces the way it opens, and is drawn closed or open.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/standard_fixture.h"

namespace velquin::testing {
namespace {

constexpr int32_t kDoorX = 188;
constexpr int32_t kDoorY = 90;

class DoorTest : public StandardKindTest {
  protected:
    uint32_t MakeDoor(int32_t dir) const {
        return Create("CreateDoor", {IntParam(dir), TextParam("door.npx"), IntParam(kDoorX),
                                     IntParam(kDoorY), IntParam(kLayer)});
    }

    // The picture of the door queued this step; null when none or several.
    const Surface* QueuedDoor() const {
        const std::vector<QueuedSprite> queued = SpritesAt(kDoorX, kDoorY);
        if (queued.size() != 1) {
            return nullptr;
        }
        const QueuedSprite& door = queued.front();
        EXPECT_EQ(door.call, "whole");
        EXPECT_EQ(door.sortX, kDoorX + 32);
        EXPECT_EQ(door.sortY, kDoorY + 64);
        EXPECT_EQ(door.layer, kLayer);
        EXPECT_EQ(door.kind, 1);
        return Picture(door.image);
    }

    // Walks her with the key held until the door shows open or `past` says
    // she has gone through; answers whether it opened.
    template <typename Past>
    bool WalkThrough(uint32_t virtualKey, Past past) {
        const Surface* open = FramePicture("door.npx", 0, 1);
        EXPECT_NE(open, nullptr);
        Hold(virtualKey);
        bool opened = false;
        for (int step = 0; step < 200 && !opened && !past(); ++step) {
            WorldStep();
            opened = QueuedDoor() == open;
        }
        Release(virtualKey);
        return opened;
    }
};

TEST_F(DoorTest, ItIsNamedByItsPlaceAndStandsAtBodyHeight) {
    OpenStandardMap("door-names");
    const uint32_t door = MakeDoor(msg::kDirUp);
    ASSERT_NE(door, 0u);
    EXPECT_STREQ(services().GetObjectClassName(door), "Door");
    EXPECT_STREQ(services().GetObjectInstanceName(door), "Door-188-90");
    EXPECT_EQ(Ask(door, msg::kGetGameHeight), msg::kBodyHeight);
    EXPECT_EQ(Ask(door, msg::kGetPosX), msg::kNotHandled);
    WorldStep();
    EXPECT_EQ(services().GetCollisionRect(door, map_), nullptr) << "a door is walked through";
}

TEST_F(DoorTest, WalkingUpIntoADoorThatOpensUpwardsOpensItForGood) {
    OpenStandardMap("door-up", 200, 150);
    ASSERT_NE(MakeDoor(msg::kDirUp), 0u);
    RecordSprites();
    WorldStep();
    EXPECT_EQ(QueuedDoor(), FramePicture("door.npx", 0, 0)) << "closed at first";

    EXPECT_TRUE(WalkThrough(key::kUp, [&] { return Data().y + 40 < kDoorY; }));
    EXPECT_EQ(Data().facing, msg::kDirUp);
    // Walking away again leaves it open.
    Hold(key::kDown);
    for (int step = 0; step < 200 && Data().y < 150; ++step) {
        WorldStep();
    }
    Release(key::kDown);
    TakeSprites();
    WorldStep();
    EXPECT_EQ(QueuedDoor(), FramePicture("door.npx", 0, 1));
}

TEST_F(DoorTest, WalkingLeftThroughADoorThatOpensUpwardsLeavesItClosed) {
    OpenStandardMap("door-left", 250, 100);
    ASSERT_NE(MakeDoor(msg::kDirUp), 0u);
    RecordSprites();
    EXPECT_FALSE(WalkThrough(key::kLeft, [&] { return Data().x + 28 < kDoorX + 16; }));
    EXPECT_EQ(Data().facing, msg::kDirLeft);
    EXPECT_LT(Data().x + 28, kDoorX + 16) << "she did not cross the doorway";
    TakeSprites();
    WorldStep();
    EXPECT_EQ(QueuedDoor(), FramePicture("door.npx", 0, 0));
}

TEST_F(DoorTest, SetStateShowsTheFrameOfTheState) {
    OpenStandardMap("door-state", 40, 40);
    const uint32_t door = MakeDoor(msg::kDirUp);
    RecordSprites();
    for (const int32_t state : {1, 0, 1}) {
        SCOPED_TRACE(state);
        EXPECT_EQ(Ask(door, msg::kSetState, state), msg::kNotHandled);
        WorldStep();
        EXPECT_EQ(QueuedDoor(), FramePicture("door.npx", 0, state));
    }
}

}  // namespace
}  // namespace velquin::testing
