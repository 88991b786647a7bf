// The sample garden as the build writes it, read by the program's map loader
// beside the town: the warps that join the two maps, the gardener and the
// rocks on walkable ground, and a rock thrown from beside the pond landing in
// the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/text/conversations/conversation.h"
#include "program/world/maps/map.h"
#include "program/world/maps/sprite_cache_art.h"

namespace velquin {
namespace {

// The heroine's frame and the feet box at its bottom middle.
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 64;
constexpr int kFeet = 26;
// Where she starts in the town.
constexpr int kTownStartX = 240;
constexpr int kTownStartY = 168;

struct Box {
    int left, top, right, bottom;  // all four edges belong to the box, as on the collision grid

    bool Overlaps(const Box& other) const {
        return right >= other.left && left <= other.right && top <= other.bottom &&
               bottom >= other.top;
    }
};

Box FeetAt(int x, int y) {
    const int left = x + (kFrameWidth - kFeet) / 2;
    const int top = y + kFrameHeight - kFeet;
    return {left, top, left + kFeet, top + kFeet};
}

// Walkable under the box's corners and the middles of its edges, the points
// a walker probes.
bool Walkable(const Map& map, const Box& box) {
    const int xs[] = {box.left, (box.left + box.right) / 2, box.right};
    const int ys[] = {box.top, (box.top + box.bottom) / 2, box.bottom};
    for (int x : xs) {
        for (int y : ys) {
            if (!map.IsPointWalkable(x, y, 0)) {
                return false;
            }
        }
    }
    return true;
}

bool IsWater(int material) {
    return material == 2 || material == 10 || material == 11;
}

// One object entry of layer 0 with its properties by name.
struct Entry {
    const MapObjectEntry* entry;

    const MapProperty* Find(const std::string& name) const {
        for (const MapProperty& property : entry->properties) {
            if (property.name == name) {
                return &property;
            }
        }
        return nullptr;
    }
    int32_t Int(const std::string& name) const {
        const MapProperty* property = Find(name);
        EXPECT_NE(property, nullptr) << name;
        return property != nullptr ? property->value : 0;
    }
    std::string Text(const std::string& name) const {
        const MapProperty* property = Find(name);
        EXPECT_NE(property, nullptr) << name;
        return property != nullptr ? property->text : std::string();
    }
    Box Rect(const char* x, const char* y, int width, int height) const {
        return {Int(x), Int(y), Int(x) + width, Int(y) + height};
    }
};

std::vector<Entry> EntriesOf(const Map& map, const std::string& kind) {
    std::vector<Entry> found;
    for (const MapObjectEntry& entry : map.Layer(0).objects) {
        if (entry.createName == kind) {
            found.push_back({&entry});
        }
    }
    return found;
}

Box WarpRect(const Entry& warp) {
    return warp.Rect("x", "y", warp.Int("width"), warp.Int("height"));
}

// Every frame position her feet can walk to from (x, y) on the map's tiles,
// in steps of two pixels, never touching `avoid`; whether one of them has its
// feet on `goal`.
bool FeetCanReach(const Map& map, int x, int y, const Box& goal,
                  const std::optional<Box>& avoid = std::nullopt) {
    constexpr int kStep = 2;
    const int columns = map.Width() * kTileSize / kStep;
    const int rows = map.Height() * kTileSize / kStep;
    std::vector<bool> seen(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    std::queue<std::pair<int, int>> open;
    open.emplace(x, y);
    while (!open.empty()) {
        const auto [px, py] = open.front();
        open.pop();
        const int cx = px / kStep;
        const int cy = (py + kFrameHeight) / kStep;
        if (cx < 0 || cy < 0 || cx >= columns || cy >= rows) {
            continue;
        }
        const size_t cell =
            static_cast<size_t>(cy) * static_cast<size_t>(columns) + static_cast<size_t>(cx);
        if (seen[cell] || !Walkable(map, FeetAt(px, py)) ||
            (avoid && FeetAt(px, py).Overlaps(*avoid))) {
            continue;
        }
        seen[cell] = true;
        if (FeetAt(px, py).Overlaps(goal)) {
            return true;
        }
        open.emplace(px + kStep, py);
        open.emplace(px - kStep, py);
        open.emplace(px, py + kStep);
        open.emplace(px, py - kStep);
    }
    return false;
}

// Where a thrown rock comes down: carried at the thrower's frame (x, y),
// launched from her feet at `height` above the ground, 12 pixels a step; it
// flies level while its distance lasts, then falls ever faster. Nothing when a
// tile attribute under it shatters it or it leaves the map first.
std::optional<std::pair<int, int>> LandingCentre(const Map& map, int x, int y, int facing,
                                                 int height) {
    constexpr int kSpeed = 12;
    constexpr int kLaunchDrop = kFrameHeight - 30;
    constexpr int kRock = 32;
    const int vx = facing == 1 ? kSpeed : facing == 3 ? -kSpeed : 0;
    const int vy = facing == 0 ? kSpeed : facing == 2 ? -kSpeed : 0;
    int rockY = y + kLaunchDrop;
    int distance = 96;
    int fall = 0;
    for (int step = 0; step < 100 && height > 0; ++step) {
        if (x < 0 || rockY < 0 || x > map.Width() * kTileSize || rockY > map.Height() * kTileSize) {
            return std::nullopt;
        }
        if (distance < 1) {
            height -= ++fall;
        }
        x += vx;
        rockY += vy;
        distance -= kSpeed;
        if (map.GetTileAttribute(x + kRock / 2, rockY + kRock / 2, 0) > 0) {
            return std::nullopt;
        }
    }
    return std::pair{x + kRock / 2, rockY + kRock / 2};
}

class GardenMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display_.SetMode(kTileSize, kTileSize, 16, false);
        ASSERT_TRUE(garden_.Read("garden.map"));
        ASSERT_TRUE(town_.Read("town.map"));
        ASSERT_GE(garden_.LayerCount(), 1);
        ASSERT_GE(town_.LayerCount(), 1);
    }

    RawDisplay display_{nullptr, 0};
    SpriteCache cache_{&display_};
    SpriteCacheArt art_{&cache_};
    Map garden_{&art_};
    Map town_{&art_};
};

TEST_F(GardenMapTest, IsAnOutdoorMapOfTheTownsArtLargerThanTheScreen) {
    EXPECT_EQ(garden_.ArtSetName(), "town");
    EXPECT_EQ(garden_.ConversationName(), "garden.cnv");
    EXPECT_EQ(garden_.MidiName(), "Village3.mid");
    // Townsfolk holds the function of the gardener's gifts.
    EXPECT_EQ(garden_.PluginNames(), (std::vector<std::string>{"standard.dll", "Townsfolk.dll"}));
    EXPECT_GE(garden_.Width() * kTileSize, 640);
    EXPECT_GE(garden_.Height() * kTileSize, 480);
    ASSERT_FALSE(garden_.Images().empty());
    for (const MapImage& image : garden_.Images()) {
        EXPECT_NE(image.picture, nullptr) << image.name;
    }
}

// Each map's warp leads onto walkable ground of the other, clear of every
// warp there (else she would be sent straight back), facing on into it.
TEST_F(GardenMapTest, TheWarpsJoinTheTownAndTheGardenBothWays) {
    struct Way {
        const Map& from;
        const Map& to;
        const char* destination;
        int facing;
    };
    const Way ways[] = {{town_, garden_, "garden.map", 2}, {garden_, town_, "town.map", 0}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.destination);
        const std::vector<Entry> warps = EntriesOf(way.from, "CreateGenericWarp");
        ASSERT_EQ(warps.size(), 1u);
        const Entry& warp = warps[0];
        EXPECT_EQ(warp.Text("dest_map"), way.destination);
        EXPECT_EQ(warp.Int("layer"), 0);
        EXPECT_EQ(warp.Int("dest_layer"), 0);
        EXPECT_EQ(warp.Int("flags"), way.facing);
        const Box arrival = FeetAt(warp.Int("dest_x"), warp.Int("dest_y"));
        EXPECT_TRUE(Walkable(way.to, arrival));
        for (const Entry& back : EntriesOf(way.to, "CreateGenericWarp")) {
            EXPECT_FALSE(arrival.Overlaps(WarpRect(back))) << "she would bounce back";
        }
        // She can walk from there into the warp that brings her back.
        const std::vector<Entry> returns = EntriesOf(way.to, "CreateGenericWarp");
        ASSERT_EQ(returns.size(), 1u);
        EXPECT_TRUE(
            FeetCanReach(way.to, warp.Int("dest_x"), warp.Int("dest_y"), WarpRect(returns[0])));
    }
}

TEST_F(GardenMapTest, FromHerStartInTheTownSheWalksThroughTheGardenDoorIntoTheWarp) {
    const std::vector<Entry> warps = EntriesOf(town_, "CreateGenericWarp");
    ASSERT_EQ(warps.size(), 1u);
    const Box warp = WarpRect(warps[0]);
    const std::vector<Entry> doors = EntriesOf(town_, "CreateDoor");
    ASSERT_FALSE(doors.empty());
    // In the top of the door's doorway, the middle half of its 64 pixels.
    const Entry& door = doors[0];
    const Box doorway = door.Rect("XPos", "YPos", 64, 64);
    EXPECT_GE(warp.top, doorway.top);
    EXPECT_LE(warp.bottom, doorway.top + 32);
    EXPECT_GE(warp.left, doorway.left + 16);
    EXPECT_LE(warp.right, doorway.right - 16);
    EXPECT_TRUE(FeetCanReach(town_, kTownStartX, kTownStartY, warp));
    // The door's stone posts and the ground behind it are solid: the only
    // way in is up through the doorway's lower half.
    const Box lowerHalf = {doorway.left + 16, doorway.top + 32, doorway.right - 16, doorway.bottom};
    EXPECT_FALSE(FeetCanReach(town_, kTownStartX, kTownStartY, warp, lowerHalf));
}

TEST_F(GardenMapTest, TheGardenerWandersOpenGrassAndSaysALineOfTheGardensConversation) {
    const std::vector<Entry> npcs = EntriesOf(garden_, "CreateGenericNPC");
    ASSERT_EQ(npcs.size(), 1u);
    const Entry& gardener = npcs[0];
    EXPECT_EQ(gardener.Int("NPCType"), 1);
    EXPECT_EQ(gardener.Int("WalkingSpeed"), 1);
    EXPECT_EQ(gardener.Int("Layer"), 0);
    EXPECT_EQ(gardener.Text("InstanceName"), "Gardener");
    EXPECT_EQ(gardener.Text("StandAnim"), "gardener-stand.npx");
    EXPECT_EQ(gardener.Text("WalkAnim"), "gardener-walk.npx");
    // Room to wander: two tiles of walkable ground every way.
    const int x = gardener.Int("XPos");
    const int y = gardener.Int("YPos");
    for (int dx = -32; dx <= 32; dx += 8) {
        for (int dy = -32; dy <= 32; dy += 8) {
            EXPECT_TRUE(Walkable(garden_, FeetAt(x + dx, y + dy))) << dx << "," << dy;
        }
    }
    Conversation conversation;
    ASSERT_TRUE(conversation.Load("conversations\\" + garden_.ConversationName()));
    const ConversationLine* line =
        conversation.FindEntry(static_cast<uint32_t>(gardener.Int("ConvNode")));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->GetText().empty());
}

TEST_F(GardenMapTest, TheRocksLieOnWalkableGroundWithTheThrowablesValues) {
    const std::vector<Entry> rocks = EntriesOf(garden_, "CreateThrow");
    ASSERT_GE(rocks.size(), 3u);
    for (const Entry& rock : rocks) {
        SCOPED_TRACE(rock.entry->instanceName);
        EXPECT_EQ(rock.Text("ThrowAnimation"), "rock.npx");
        EXPECT_EQ(rock.Text("PickUpSound"), "sounds\\objpick.wav");
        EXPECT_EQ(rock.Text("ThrowSound"), "sounds\\whoosh.wav");
        EXPECT_EQ(rock.Text("ShatterSound"), "sounds\\click.wav");
        EXPECT_EQ(rock.Text("Instance"), "Rock");
        EXPECT_EQ(rock.Int("Distance"), 96);
        EXPECT_EQ(rock.Int("Damage"), 2);
        EXPECT_EQ(rock.Int("Width"), 32);
        EXPECT_EQ(rock.Int("Height"), 32);
        EXPECT_EQ(rock.Int("Layer"), 0);
        const Box box = rock.Rect("XPos", "YPos", 31, 31);
        EXPECT_TRUE(Walkable(garden_, box));
    }
}

// She stands beside a rock on the side away from the pond and throws it over
// the rock's place: wherever between a quick throw and a full lift it comes
// down, it is in the water.
TEST_F(GardenMapTest, ARockThrownFromBesideThePondLandsInTheWater) {
    constexpr int kQuickThrow = kFrameHeight - 30;
    constexpr int kFullLift = kQuickThrow + 17;
    int splashing = 0;
    for (const Entry& rock : EntriesOf(garden_, "CreateThrow")) {
        const int x = rock.Int("XPos");
        const int y = rock.Int("YPos");
        // Her frame beside the rock for a throw right (1) and up (2).
        const struct {
            int facing, x, y;
        } throws[] = {{1, x - kFrameWidth, y - 16}, {2, x, y + 32 - (kFrameHeight - kFeet) + 1}};
        for (const auto& thrower : throws) {
            if (!Walkable(garden_, FeetAt(thrower.x, thrower.y))) {
                continue;
            }
            bool inWater = true;
            for (int height = kQuickThrow; height <= kFullLift && inWater; ++height) {
                const auto landing =
                    LandingCentre(garden_, thrower.x, thrower.y, thrower.facing, height);
                inWater = landing.has_value() &&
                          IsWater(garden_.GetMaterialAt(landing->first, landing->second, 0));
            }
            splashing += inWater ? 1 : 0;
        }
    }
    EXPECT_GE(splashing, 1) << "no rock can be thrown into the pond";
}

}  // namespace
}  // namespace velquin
