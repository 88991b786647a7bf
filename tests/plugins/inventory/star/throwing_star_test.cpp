// The shuriken items and the throwing star they launch, on a map of the
// test's own with the real heroine on it: where a star starts and how it
// flies, what it strikes and what it passes, where it stops, what it draws,
// and the experience it hands on to its thrower.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/include/item_data.h"
#include "plugins/inventory/star/throwing_star_data.h"
#include "program/world/maps/map.h"
#include "tests/plugins/inventory/target_dummies.h"
#include "tests/plugins/player/player_scene.h"
#include "tests/plugins/queued_sprites.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {
namespace {

using inventory::ThrowingStarData;

constexpr const char* kInventoryLibrary = "inventory.dll";
constexpr int32_t kDown = 0;
constexpr int32_t kRight = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kLeft = 3;
// The star's picture in these tests: frames of 8 by 8 pixels.
constexpr int32_t kStarSize = 8;
constexpr int32_t kStarFrames = 3;

class ThrowingStarTest : public PlayerSceneTest {
  protected:
    static constexpr float kHerX = 200;
    static constexpr float kHerY = 150;
    static constexpr int32_t kLayer = 1;
    // 30 by 20 tiles of 16 pixels: 480 by 320 pixels.
    static constexpr int kColumns = 30;
    static constexpr int kRows = 20;
    // The solid tiles: (160, 32) to (175, 47) and (32, 240) to (47, 255).
    static constexpr int kSolidColumn = 10;
    static constexpr int kSolidRow = 2;
    static constexpr int kLowSolidColumn = 2;
    static constexpr int kLowSolidRow = 15;
    static constexpr float kParallaxX = 0.5f;
    static constexpr float kParallaxY = 0.75f;

    void SetUp() override {
        PlayerSceneTest::SetUp();
        MapFile map = EmptyMap(kColumns, kRows, 3);
        map.plugins = {kTargetDummyLibrary};
        SetCell(map.layers[kLayer], kSolidColumn, kSolidRow, -1, 0, 1);
        SetCell(map.layers[kLayer], kLowSolidColumn, kLowSolidRow, -1, 0, 1);
        map.layers[kLayer].parallaxX = kParallaxX;
        map.layers[kLayer].parallaxY = kParallaxY;
        map_ = OpenOn("star", map, kHerX, kHerY, kLayer);
        ASSERT_NO_FATAL_FAILURE(PreloadStarPicture());
        ASSERT_TRUE(services().LoadPlugin(kInventoryLibrary));
        TakeTargetLog();
    }
    void TearDown() override {
        sprites_.Stop();
        PlayerSceneTest::TearDown();
    }

    // The star's picture, a sprite set of the test's own, is loaded once from
    // a folder of this test process: the sprite cache then hands the same set
    // to every star that asks for the picture by name.
    void PreloadStarPicture() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("velquin-star-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "art");
        std::vector<std::vector<tools::NpxFrameSource>> sequences(1);
        for (int frame = 0; frame < kStarFrames; ++frame) {
            sequences[0].push_back(tools::MakeNpxFrame(
                "star" + std::to_string(frame),
                tools::RgbPicture{kStarSize, kStarSize,
                                  std::vector<uint8_t>(kStarSize * kStarSize * 3, 120)}));
        }
        ASSERT_TRUE(tools::SaveFile((folder / "art" / inventory::kThrowingStarAnimation).string(),
                                    tools::WriteNpx(1, sequences)));
        os::SetGameDirectory(folder);
        picture_ = services().CreateAnimation(inventory::kThrowingStarAnimation);
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        std::filesystem::remove_all(folder);
        ASSERT_EQ(services().GetAnimationFrameCount(picture_, 0), kStarFrames);
    }

    // What the targets logged since the last call.
    static std::vector<std::string> TakeTargetLog() { return TakeTargetDummyLog(); }

    // A target on her map and layer; it stands (game height 1) or lies (0).
    uint32_t Target(const Rect& rect, int32_t gameHeight = 1) const {
        return PlaceTargetDummy(rect, kLayer, map_, gameHeight);
    }

    // A star made with the seven values a launch passes.
    static uint32_t Star(int32_t centreX, int32_t centreY, int32_t direction, uint32_t thrower = 0,
                         int32_t damage = 4) {
        const CreateParam params[] = {IntParam(centreX),
                                      IntParam(centreY),
                                      IntParam(kLayer),
                                      IntParam(direction),
                                      IntParam(static_cast<int32_t>(thrower)),
                                      0,
                                      IntParam(damage)};
        return services().CreateObject(inventory::kThrowingStarKind, params, 0);
    }

    // An item object of the Inventory plug-in whose use function is `use`.
    static uint32_t Shuriken(const char* use) {
        const CreateParam params[] = {TextParam("Shuriken"),
                                      TextParam(kInventoryLibrary),
                                      TextParam(""),
                                      TextParam(use),
                                      IntParam(1),
                                      IntParam(3),
                                      IntParam(5)};
        return services().CreateObject(kInventoryItemKind, params, 0);
    }

    // The stars there are now.
    static std::vector<uint32_t> Stars() {
        std::vector<uint32_t> stars;
        uint32_t* found = services().FindObjects("Weapon", "ThrowingStar");
        for (const uint32_t* at = found; at != nullptr && *at != 0; ++at) {
            stars.push_back(*at);
        }
        services().FreeEngineMemory(found);
        return stars;
    }

    // The star's block; null once the handle names no star.
    static ThrowingStarData* StarData(uint32_t star) {
        const char* className = services().GetObjectClassName(star);
        if (className == nullptr || std::string(className) != "Weapon") {
            return nullptr;
        }
        GameObject* record = services().GetGameObject(star);
        return record->privateSize == sizeof(ThrowingStarData)
                   ? static_cast<ThrowingStarData*>(record->privateData)
                   : nullptr;
    }

    static int32_t CentreX(const ThrowingStarData& star) { return star.x + star.width / 2; }
    static int32_t CentreY(const ThrowingStarData& star) { return star.y + star.height / 2; }

    // Her picture's corner at (x, y), facing `facing`, as her messages answer it.
    void PlaceHeroine(int32_t x, int32_t y, int32_t facing) {
        Data().x = static_cast<float>(x - Data().pictureOffsetX);
        Data().y = static_cast<float>(y - Data().pictureOffsetY);
        Data().width = 32;
        Data().height = 64;
        Data().facing = facing;
        ASSERT_EQ(Send(msg::kGetPosX, 0, 0), x);
        ASSERT_EQ(Send(msg::kGetPosY, 0, 0), y);
    }

    // World steps until the star is gone, at most `limit`; answers how many ran.
    int StepsUntilGone(uint32_t star, int limit) {
        int steps = 0;
        while (StarData(star) != nullptr && steps < limit) {
            WorldStep();
            ++steps;
        }
        return steps;
    }

    static std::string Line(const char* message, uint32_t to, uint32_t sender, int64_t value) {
        return std::string(message) + " " + std::to_string(to) + " " + std::to_string(sender) +
               " " + std::to_string(value);
    }

    uint32_t map_ = 0;
    uint32_t picture_ = 0;
    SpriteRecorder sprites_;
};

TEST_F(ThrowingStarTest, ThePlugInDeclaresTheStarWithItsSevenParameters) {
    const KindInfo* kind = LoadedPlugins().FindKind(inventory::kThrowingStarKind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(LoadedPlugins().ExportLibrary(inventory::kThrowingStarKind), kInventoryLibrary);
    ASSERT_EQ(kind->propertyCount, 7u);
    const std::vector<uint32_t> types(kind->propertyTypes, kind->propertyTypes + 7);
    EXPECT_EQ(types, (std::vector<uint32_t>{0, 0, 0, 0, 0, 2, 0}));
    EXPECT_NE(LoadedPlugins().FindKind(kInventoryItemKind), nullptr) << "the item kind stays";
}

// The launch value may be a number (her id, which she passes) or a text's
// address; the star keeps neither and never reads the value.
TEST_F(ThrowingStarTest, AStarLeavesFromTheUsersCentreAndMovesBeforeItLooks) {
    static const char kClass[] = "Monster";
    const MessageValue values[] = {static_cast<MessageValue>(Heroine()),
                                   reinterpret_cast<MessageValue>(kClass)};
    for (const MessageValue value : values) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(PlaceHeroine(100, 50, kRight));
        const uint32_t item = Shuriken("UseBronzeShuriken");
        ASSERT_NE(item, 0u);
        EXPECT_EQ(
            services().SendObjectMessage(item, msg::kUse, static_cast<int32_t>(Heroine()), value),
            3);
        const std::vector<uint32_t> stars = Stars();
        ASSERT_EQ(stars.size(), 1u);
        const GameObject& record = *services().GetGameObject(stars[0]);
        EXPECT_EQ(record.map, map_) << "the map shown, not the item's";
        const ThrowingStarData& star = *StarData(stars[0]);
        EXPECT_EQ(star.width, kStarSize);
        EXPECT_EQ(star.height, kStarSize);
        EXPECT_EQ(CentreX(star), 116);
        EXPECT_EQ(CentreY(star), 82);
        EXPECT_EQ(star.stepX, 8);
        EXPECT_EQ(star.stepY, 0);
        EXPECT_EQ(star.layer, kLayer);
        EXPECT_EQ(star.direction, kRight);
        EXPECT_EQ(star.thrower, Heroine());
        EXPECT_EQ(star.damage, 3);
        EXPECT_EQ(star.valueText, 0u);
        EXPECT_NE(star.animation, 0u);

        WorldStep();
        EXPECT_EQ(CentreX(*StarData(stars[0])), 124);
        EXPECT_EQ(CentreY(*StarData(stars[0])), 82);
        services().DestroyObject(stars[0]);
        services().DestroyObject(item);
    }
}

// Each shuriken answers its strength to everything and shows the throwing
// weapons' state; only a use by a user with a value throws a star, which
// deals that strength.
TEST_F(ThrowingStarTest, EachShurikenAnswersItsStrengthAndOnlyAUseWithUserAndValueThrows) {
    struct Case {
        const char* use;
        int32_t strength;
    } const cases[] = {{"UseBronzeShuriken", 3}, {"UseIronShuriken", 6}, {"UseSteelShuriken", 10}};
    ASSERT_NO_FATAL_FAILURE(PlaceHeroine(100, 50, kDown));
    const auto her = static_cast<int32_t>(Heroine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        const uint32_t item = Shuriken(c.use);
        ASSERT_NE(item, 0u);
        EXPECT_EQ(services().SendObjectMessage(item, msg::kGetState, her, 0), 5);
        EXPECT_EQ(services().SendObjectMessage(item, msg::kEquip, her, 1), c.strength);
        // The inventory screen's preview, and uses that lack a user or a value.
        EXPECT_EQ(services().SendObjectMessage(item, msg::kUse, 0, 0), c.strength);
        EXPECT_EQ(services().SendObjectMessage(item, msg::kUse, her, 0), c.strength);
        EXPECT_EQ(services().SendObjectMessage(item, msg::kUse, 0, her), c.strength);
        EXPECT_TRUE(Stars().empty());

        EXPECT_EQ(services().SendObjectMessage(item, msg::kUse, her, her), c.strength);
        const std::vector<uint32_t> stars = Stars();
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(StarData(stars[0])->damage, c.strength);
        EXPECT_EQ(StarData(stars[0])->direction, kDown);
        services().DestroyObject(stars[0]);
        services().DestroyObject(item);
    }
}

// A user that names no object throws nothing.
TEST_F(ThrowingStarTest, AUseByAHandleThatNamesNothingThrowsNoStar) {
    const uint32_t item = Shuriken("UseIronShuriken");
    const uint32_t gone = Target({0, 0, 1, 1});
    services().DestroyObject(gone);
    EXPECT_EQ(services().SendObjectMessage(item, msg::kUse, static_cast<int32_t>(gone), 5), 6);
    EXPECT_TRUE(Stars().empty());
}

// Her attack with a shuriken on her first button throws a star of hers the
// way she faces, and uses one shuriken up.
TEST_F(ThrowingStarTest, HerAttackWithAShurikenThrowsAStar) {
    const uint32_t inventory = Data().inventory;
    services().AddInventoryItem(inventory, "Bronze Shuriken", 2);
    Data().firstButtonItem = services().EquipInventoryItem(inventory, "Bronze Shuriken", 0);
    ASSERT_NE(Data().firstButtonItem, 0u);
    Data().facing = kRight;
    Data().state = player_state::kStand;
    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    const std::vector<uint32_t> stars = Stars();
    ASSERT_EQ(stars.size(), 1u);
    const ThrowingStarData& star = *StarData(stars[0]);
    EXPECT_EQ(star.thrower, Heroine());
    EXPECT_EQ(star.direction, kRight);
    EXPECT_EQ(star.damage, 3);
    EXPECT_EQ(services().GetInventoryItemCount(inventory, "Bronze Shuriken"), 1);
}

// Flying at body height, it passes what lies on the ground and strikes the
// first thing that stands, and stops there.
TEST_F(ThrowingStarTest, AStarPassesWhatLiesOnTheGroundAndStopsAtWhatStands) {
    const uint32_t lying = Target({120, 90, 140, 110}, 0);
    const uint32_t standing = Target({180, 90, 200, 110}, 1);
    const uint32_t star = Star(100, 100, kRight, 0, 4);
    // Its 8-pixel box reaches the lying target in step 2, the standing one
    // (centre 180) in step 10.
    WorldSteps(9);
    ASSERT_NE(StarData(star), nullptr);
    EXPECT_EQ(CentreX(*StarData(star)), 172);
    EXPECT_TRUE(TakeTargetLog().empty());
    WorldStep();
    EXPECT_EQ(StarData(star), nullptr);
    EXPECT_EQ(TakeTargetLog(), std::vector<std::string>{Line("DAMAGE", standing, star, 4)});
    EXPECT_NE(services().GetGameObject(lying), nullptr);
}

TEST_F(ThrowingStarTest, TwoTargetsMetInOneStepAreBothStruck) {
    const uint32_t first = Target({150, 90, 170, 110});
    const uint32_t second = Target({150, 98, 165, 102});
    const uint32_t star = Star(100, 100, kRight, 0, 7);
    WorldSteps(5);
    ASSERT_NE(StarData(star), nullptr);
    EXPECT_TRUE(TakeTargetLog().empty());
    WorldStep();
    EXPECT_EQ(StarData(star), nullptr);
    std::vector<std::string> log = TakeTargetLog();
    std::sort(log.begin(), log.end());
    std::vector<std::string> expected = {Line("DAMAGE", first, star, 7),
                                         Line("DAMAGE", second, star, 7)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
}

// Thrown down, the star crosses her own feet at once: it flies on, and she
// takes no damage.
TEST_F(ThrowingStarTest, AStarNeverStrikesItsThrower) {
    ASSERT_NO_FATAL_FAILURE(PlaceHeroine(200, 150, kDown));
    const int32_t hp = Data().hp;
    const uint32_t item = Shuriken("UseSteelShuriken");
    const auto her = static_cast<int32_t>(Heroine());
    services().SendObjectMessage(item, msg::kUse, her, her);
    const std::vector<uint32_t> stars = Stars();
    ASSERT_EQ(stars.size(), 1u);
    WorldSteps(6);
    ASSERT_NE(StarData(stars[0]), nullptr) << "stopped at her feet";
    EXPECT_EQ(CentreY(*StarData(stars[0])), 150 + 32 + 6 * 8);
    EXPECT_EQ(Data().hp, hp);
}

// Steps a star takes until it is removed, from a start near each edge or
// each solid tile; it is removed in the step that finds it there.
struct Flight {
    const char* name;
    int32_t direction;
    int32_t centreX;
    int32_t centreY;
    int steps;
};

TEST_F(ThrowingStarTest, AStarStopsAtTheMapsEdgeInEachDirection) {
    // Stopped once its corner lies beyond the map: past 480 by 320, or below 0.
    const Flight cases[] = {{"down", kDown, 40, 300, 4},
                            {"right", kRight, 460, 40, 4},
                            {"up", kUp, 40, 20, 3},
                            {"left", kLeft, 20, 40, 3}};
    for (const Flight& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t star = Star(c.centreX, c.centreY, c.direction);
        EXPECT_EQ(StepsUntilGone(star, 40), c.steps);
        EXPECT_TRUE(Stars().empty());
    }
}

TEST_F(ThrowingStarTest, AStarStopsAtASolidTileInEachDirection) {
    // Stopped once its centre lies on a tile of attribute 1.
    const Flight cases[] = {{"down", kDown, 40, 200, 5},
                            {"right", kRight, 100, 40, 8},
                            {"up", kUp, 40, 300, 6},
                            {"left", kLeft, 300, 40, 16}};
    for (const Flight& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t star = Star(c.centreX, c.centreY, c.direction);
        EXPECT_EQ(StepsUntilGone(star, 40), c.steps);
    }
}

TEST_F(ThrowingStarTest, AStarWithoutADirectionIsGoneInItsFirstStep) {
    for (const int32_t direction : {7, -1}) {
        SCOPED_TRACE(direction);
        const uint32_t star = Star(100, 100, direction);
        ASSERT_NE(StarData(star), nullptr);
        EXPECT_EQ(StarData(star)->stepX, 0);
        EXPECT_EQ(StarData(star)->stepY, 0);
        WorldStep();
        EXPECT_EQ(StarData(star), nullptr);
    }
}

// Drawn on the map's extra top layer, transparent, sorted at its centre,
// where it has just moved to.
TEST_F(ThrowingStarTest, AStarQueuesItsPictureOnTheTopLayerSortedAtItsCentre) {
    const uint32_t star = Star(100, 60, kRight);
    sprites_.Start();
    WorldStep();
    std::vector<QueuedSprite> queued = SpriteRecorder::Take();
    const ThrowingStarData& data = *StarData(star);
    std::erase_if(queued, [&](const QueuedSprite& sprite) {
        return !IsFrameOf(sprite.image, data.animation, 0);
    });
    ASSERT_EQ(queued.size(), 1u);
    const QueuedSprite& sprite = queued[0];
    EXPECT_EQ(sprite.call, "whole");
    EXPECT_EQ(sprite.x, 104);
    EXPECT_EQ(sprite.y, 56);
    EXPECT_EQ(sprite.sortX, 108);
    EXPECT_EQ(sprite.sortY, 60);
    EXPECT_EQ(sprite.layer, services().GetLayerCount(map_));
    EXPECT_EQ(sprite.layer, 3) << "the extra layer above the map's three";
    EXPECT_EQ(sprite.kind, 1);
}

// Drawn on the top layer, it moves on screen with the layer it flies on.
TEST_F(ThrowingStarTest, TheTopLayerTakesTheParallaxOfTheStarsLayer) {
    const Map& map = *Maps(play_).MapOf(map_);
    const int top = services().GetLayerCount(map_);
    ASSERT_NE(map.Layer(top).parallaxX, kParallaxX);
    ASSERT_NE(map.Layer(top).parallaxY, kParallaxY);
    ASSERT_NE(Star(100, 60, kRight), 0u);
    EXPECT_EQ(map.Layer(top).parallaxX, kParallaxX);
    EXPECT_EQ(map.Layer(top).parallaxY, kParallaxY);
}

TEST_F(ThrowingStarTest, AStarOnAMapNotShownNeitherMovesNorDraws) {
    const uint32_t other = services().LoadMap(WriteMap("elsewhere", EmptyMap(10, 10, 2)).c_str());
    ASSERT_NE(other, 0u);
    ASSERT_NE(other, map_);
    const uint32_t star = Star(100, 60, kRight);
    services().GetGameObject(star)->map = other;
    sprites_.Start();
    WorldSteps(3);
    ASSERT_NE(StarData(star), nullptr);
    EXPECT_EQ(CentreX(*StarData(star)), 100);
    const uint32_t animation = StarData(star)->animation;
    for (const QueuedSprite& sprite : SpriteRecorder::Take()) {
        EXPECT_FALSE(IsFrameOf(sprite.image, animation, 0));
    }
    services().DestroyObject(star);
    services().ReleaseMap(other);
}

TEST_F(ThrowingStarTest, ExperienceGoesOnToALiveThrowerOfThePlayerClass) {
    const uint32_t star = Star(100, 60, kRight, Heroine());
    const int32_t xp = Data().xp;
    EXPECT_EQ(services().SendObjectMessage(star, msg::kIncXp, 77, 5), msg::kNotHandled);
    EXPECT_EQ(Data().xp, xp + 5);
}

// A thrower that is gone, or whose handle names an object of another class
// by now, is told nothing.
TEST_F(ThrowingStarTest, ExperienceIsDroppedForAThrowerThatIsGoneOrNoPlayer) {
    const uint32_t target = Target({0, 0, 1, 1});
    const uint32_t notPlayer = Star(100, 60, kRight, target);
    EXPECT_EQ(services().SendObjectMessage(notPlayer, msg::kIncXp, 77, 5), msg::kNotHandled);
    EXPECT_TRUE(TakeTargetLog().empty());

    services().DestroyObject(target);
    EXPECT_EQ(services().SendObjectMessage(notPlayer, msg::kIncXp, 77, 5), msg::kNotHandled);
    EXPECT_TRUE(TakeTargetLog().empty());
    EXPECT_NE(StarData(notPlayer), nullptr);
}

}  // namespace
}  // namespace velquin::testing
