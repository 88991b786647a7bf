// The carried object with a stand-in for its carrier: lifted and held, then
// thrown, it flies level for its distance and falls ever faster, strikes what
// stands in its way, shatters or splashes where it lands, and removes itself
// once it is done or off the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "tests/plugins/standard/throwables/throw_fixture.h"

namespace velquin::testing {
namespace {

constexpr int32_t kCarrierX = 100;
constexpr int32_t kCarrierY = 100;
constexpr int32_t kCarrierHeight = 64;
constexpr int32_t kStrength = 7;
// Thrown, it leaves the carrier's hands 30 pixels above her feet, 16 pixels
// of lift on top.
constexpr int32_t kThrownY = kCarrierY + kCarrierHeight - 30;
constexpr int32_t kThrownLift = 16 + kCarrierHeight - 30;

class CarriedTest : public ThrowTest {
  protected:
    uint32_t AddCarrier(int32_t x = kCarrierX, int32_t y = kCarrierY,
                        int32_t dir = msg::kDirRight) {
        return AddStandIn({x, y, 32, kCarrierHeight, kLayer, dir, kStrength, 1}, "Carrier");
    }

    // The pictures it may show, taken before a test counts animations.
    void LearnPictures() {
        carried_ = FramePicture("rock.npx", 2, 0);
        shadow_ = FramePicture("shadow.npx", 0, 0);
        for (int frame = 0; frame < 4; ++frame) {
            shatter_.push_back(FramePicture("rock.npx", 3, frame));
        }
        for (int frame = 0; frame < 5; ++frame) {
            splash_.push_back(FramePicture("splash.npx", 1, frame));
        }
    }

    static bool IsIn(const Surface* picture, const std::vector<const Surface*>& pictures) {
        return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
    }

    // Of the sprites, those of the rock, its shadow, its shards and its
    // splash.
    std::vector<QueuedSprite> RockSprites(
        const std::vector<QueuedSprite>& sprites = TakeSprites()) const {
        std::vector<QueuedSprite> rock;
        for (const QueuedSprite& sprite : sprites) {
            const Surface* picture = Picture(sprite.image);
            if (picture == carried_ || picture == shadow_ || IsIn(picture, shatter_) ||
                IsIn(picture, splash_)) {
                rock.push_back(sprite);
            }
        }
        return rock;
    }

    // A held rock thrown the carrier's way; what the carrier got is taken.
    uint32_t ThrownRock(uint32_t carrier, int32_t direction, int32_t distance = 48) {
        const uint32_t rock = HeldRock(carrier, distance);
        TakeReceived(carrier);
        Ask(rock, msg::kLaunch, direction);
        return rock;
    }

    // Steps until the rock is gone, or a generous number; answers the rock's
    // sprites of those steps with their pictures, taken while they live,
    // every sprite queued in the step it went, and the sounds.
    struct Rest {
        std::vector<QueuedSprite> sprites;
        std::vector<const Surface*> pictures;
        std::vector<QueuedSprite> lastStep;
        std::vector<std::string> sounds;
    };
    Rest StepUntilGone(uint32_t rock) {
        Rest rest;
        for (int step = 0; step < 100 && !IsGone(rock); ++step) {
            WorldStep();
            rest.lastStep = TakeSprites();
            for (const QueuedSprite& sprite : RockSprites(rest.lastStep)) {
                rest.sprites.push_back(sprite);
                rest.pictures.push_back(Picture(sprite.image));
            }
        }
        EXPECT_TRUE(IsGone(rock));
        rest.sounds = TakeSounds();
        return rest;
    }

    // The pictures shown but the shadow, each once in the order first shown.
    std::vector<const Surface*> Shown(const Rest& rest) const {
        std::vector<const Surface*> shown;
        for (const Surface* picture : rest.pictures) {
            if (picture != shadow_ && (shown.empty() || shown.back() != picture)) {
                shown.push_back(picture);
            }
        }
        return shown;
    }

    const Surface* carried_ = nullptr;
    const Surface* shadow_ = nullptr;
    std::vector<const Surface*> shatter_;
    std::vector<const Surface*> splash_;
};

TEST_F(CarriedTest, ItTellsItsCarrierToCarryItAndAnswersWhereItIs) {
    OpenThrowMap("carried-made", GroundMap());
    const uint32_t carrier = AddCarrier();
    const uint32_t rock = MakeCarried(carrier, 140, 130);
    ASSERT_NE(rock, 0u);
    EXPECT_STREQ(services().GetObjectClassName(rock), "Carried Object");
    EXPECT_STREQ(services().GetObjectInstanceName(rock), "Rock");
    EXPECT_EQ(TakeReceived(carrier),
              (std::vector<Received>{{msg::kPickMeUp, static_cast<int32_t>(rock), 0}}));
    const struct {
        const char* query;
        int32_t answer;
    } answers[] = {{msg::kGetPosX, 140},
                   {msg::kGetPosY, 130},
                   {msg::kGetWidth, kRockSize},
                   {msg::kGetHeight, kRockSize},
                   {msg::kGetGameHeight, 0},
                   {msg::kGetFrame, 0},
                   {msg::kGetDir, msg::kNotHandled},
                   {msg::kGetLayer, msg::kNotHandled}};
    for (const auto& each : answers) {
        EXPECT_EQ(Ask(rock, each.query), each.answer) << each.query;
    }

    GameObject* record = services().GetGameObject(rock);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Ask(rock, msg::kChangeMap, static_cast<MessageValue>(map_ + 7)), msg::kNotHandled);
    EXPECT_EQ(record->map, map_ + 7);
    record->map = map_;
    EXPECT_EQ(Ask(rock, msg::kSetLayer, 2), msg::kNotHandled);
    LearnPictures();
    RecordSprites();
    WorldStep();
    const std::vector<QueuedSprite> drawn = RockSprites();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].layer, 2);
    EXPECT_EQ(Ask(rock, msg::kGetFrame), static_cast<int32_t>(drawn[0].image));
    // On no layer it is nowhere on the grid.
    Ask(rock, msg::kSetLayer, -1);
    WorldStep();
    EXPECT_EQ(services().GetCollisionRect(rock, map_), nullptr);
}

// Twelve steps it rises a pixel a step where it lay; four more it also moves
// a twelfth of the carrier's size towards her head; then it is held.
TEST_F(CarriedTest, ItRisesMovesTowardsTheCarriersHeadAndIsHeld) {
    OpenThrowMap("carried-lift", GroundMap());
    LearnPictures();
    const struct {
        int32_t dir;
        int32_t dx, dy;  // each of the four moving steps
    } cases[] = {{msg::kDirDown, 0, -kCarrierHeight / 12},
                 {msg::kDirUp, 0, -kCarrierHeight / 12},
                 {msg::kDirRight, -32 / 12, 0},
                 {msg::kDirLeft, 32 / 12, 0}};
    RecordSprites();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        const uint32_t carrier = AddCarrier(kCarrierX, kCarrierY, c.dir);
        const uint32_t rock = MakeCarried(carrier, 140, 130);
        int32_t x = 140;
        int32_t y = 130;
        for (int32_t step = 1; step <= 16; ++step) {
            SCOPED_TRACE(step);
            TakeSprites();
            WorldStep();
            if (step > 12) {
                x += c.dx;
                y += c.dy;
            }
            EXPECT_EQ(Ask(rock, msg::kGetPosX), x);
            EXPECT_EQ(Ask(rock, msg::kGetPosY), y);
            const std::vector<QueuedSprite> drawn = RockSprites();
            ASSERT_EQ(drawn.size(), 1u) << "no shadow while it is lifted";
            EXPECT_EQ(drawn[0].x, x);
            EXPECT_EQ(drawn[0].y, y - step);
            EXPECT_EQ(Picture(drawn[0].image), carried_);
            EXPECT_EQ(drawn[0].sortX, x + kRockSize / 2);
            EXPECT_EQ(drawn[0].sortY, y - step + kRockSize + 64);
            EXPECT_EQ(drawn[0].kind, 1);
            EXPECT_NE(services().GetCollisionRect(rock, map_), nullptr);
        }
        // Held: 16 pixels over the carrier's corner, on her layer, and off the grid.
        EXPECT_EQ(Ask(rock, msg::kGetHeight), kRockSize + 64 + 16);
        Told(carrier).layer = 0;
        TakeSprites();
        WorldStep();
        EXPECT_EQ(Ask(rock, msg::kGetPosX), kCarrierX);
        EXPECT_EQ(Ask(rock, msg::kGetPosY), kCarrierY);
        const std::vector<QueuedSprite> drawn = RockSprites();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].y, kCarrierY - 16);
        EXPECT_EQ(drawn[0].layer, 0);
        EXPECT_EQ(services().GetCollisionRect(rock, map_), nullptr);
        services().DestroyObject(rock);
        services().DestroyObject(carrier);
    }
}

TEST_F(CarriedTest, ThrownWithDistance48ItFliesLevelFourStepsThenFallsFasterUntilItLands) {
    OpenThrowMap("carried-throw", GroundMap());
    LearnPictures();
    const uint32_t carrier = AddCarrier();
    const uint32_t rock = HeldRock(carrier);
    RecordSounds();
    RecordSprites();
    EXPECT_EQ(Ask(rock, msg::kLaunch, msg::kDirRight), msg::kNotHandled);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sounds\\whoosh.wav"});
    const int32_t drops[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t drawnY = kThrownY - kThrownLift;
    int32_t x = kCarrierX;
    for (const int32_t drop : drops) {
        SCOPED_TRACE(::testing::Message() << "x " << x);
        TakeSprites();
        WorldStep();
        x += 12;
        drawnY += drop;
        EXPECT_EQ(Ask(rock, msg::kGetPosX), x);
        EXPECT_EQ(Ask(rock, msg::kGetPosY), kThrownY);
        const std::vector<QueuedSprite> drawn = RockSprites();
        ASSERT_EQ(drawn.size(), 2u);
        const QueuedSprite& body = Picture(drawn[0].image) == carried_ ? drawn[0] : drawn[1];
        const QueuedSprite& shadow = Picture(drawn[0].image) == carried_ ? drawn[1] : drawn[0];
        EXPECT_EQ(body.x, x);
        EXPECT_EQ(body.y, drawnY);
        EXPECT_EQ(body.sortY, drawnY + kRockSize + 64);
        EXPECT_EQ(Picture(shadow.image), shadow_);
        const int32_t shadowY = kThrownY + kCarrierHeight / 3;
        EXPECT_EQ(shadow.x, x);
        EXPECT_EQ(shadow.y, shadowY);
        EXPECT_EQ(shadow.sortX, x + kRockSize / 2);
        EXPECT_EQ(shadow.sortY, shadowY + kRockSize);
    }
    EXPECT_TRUE(TakeSounds().empty()) << "nothing met on the way";
    // Its lift is spent: it lands where it is and shatters there.
    TakeSprites();
    WorldStep();
    EXPECT_EQ(Ask(rock, msg::kGetPosX), x);
    const std::vector<QueuedSprite> landed = RockSprites();
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(Picture(landed[0].image), shatter_[0]);
    EXPECT_EQ(landed[0].y, drawnY);
    EXPECT_EQ(landed[0].sortY, drawnY + kRockSize);
    EXPECT_EQ(landed[0].layer, kLayer);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sounds\\click.wav"});
    const Rest rest = StepUntilGone(rock);
    EXPECT_TRUE(rest.sounds.empty());
    for (const QueuedSprite& sprite : rest.lastStep) {
        EXPECT_FALSE(sprite.x == x && sprite.y == drawnY) << "drawn in the step it went";
    }
    EXPECT_EQ(Shown(rest), shatter_)
        << "the shards play once, and nothing is drawn in the step it went";
}

// One strike of the carrier's strength and the rock's damage, at what stands
// up in its way; it shatters there, on the target's middle, with one sound,
// though the tile under it would shatter it too.
TEST_F(CarriedTest, ItStrikesWhatStandsInItsWayOnceAndShattersOnItsMiddle) {
    MapFile map = GroundMap();
    for (int row = 8; row <= 10; ++row) {
        for (int column = 12; column <= 15; ++column) {
            SetCell(map.layers[kLayer], column, row, 0, 0, 1);
        }
    }
    OpenThrowMap("carried-strike", map);
    LearnPictures();
    const uint32_t carrier = AddCarrier();
    const uint32_t lying = AddStandIn({150, 134, 16, 16, kLayer, 0, 0, 0});
    const uint32_t target = AddStandIn({200, 120, 32, 64, kLayer, 0, 0, 1});
    RecordSounds();
    const uint32_t rock = ThrownRock(carrier, msg::kDirRight);
    TakeSounds();
    std::vector<Received> got;
    for (int step = 0; step < 30 && got.empty(); ++step) {
        WorldStep();
        got = TakeReceived(target);
    }
    EXPECT_EQ(got,
              (std::vector<Received>{{msg::kDamage, static_cast<int32_t>(rock), kStrength + 3}}));
    EXPECT_EQ(Ask(rock, msg::kGetPosX), 200 + 16 - kRockSize / 2);
    EXPECT_EQ(Ask(rock, msg::kGetPosY), 120 + 32 - kRockSize / 2);
    const Rest rest = StepUntilGone(rock);
    EXPECT_EQ(rest.sounds, std::vector<std::string>{"sounds\\click.wav"});
    EXPECT_TRUE(TakeReceived(target).empty()) << "struck once";
    EXPECT_TRUE(TakeReceived(lying).empty()) << "what lies on the ground is flown over";
    EXPECT_TRUE(TakeReceived(carrier).empty()) << "the carrier is never struck";
}

TEST_F(CarriedTest, ATileMarkedUnderItsMiddleShattersIt) {
    MapFile map = GroundMap();
    // Under its middle once it has flown eleven steps: x 232, middle 248.
    SetCell(map.layers[kLayer], 15, 9, 0, 0, 1);
    OpenThrowMap("carried-tile", map);
    const uint32_t carrier = AddCarrier();
    RecordSounds();
    const uint32_t rock = ThrownRock(carrier, msg::kDirRight);
    TakeSounds();
    WorldSteps(10);
    EXPECT_TRUE(TakeSounds().empty());
    WorldStep();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sounds\\click.wav"});
    EXPECT_EQ(Ask(rock, msg::kGetPosX), kCarrierX + 11 * 12);
    WorldStep();
    EXPECT_EQ(Ask(rock, msg::kGetPosX), kCarrierX + 11 * 12) << "shattering, it stays";
}

// Bands of three rows, each with the images of its two layers; a rock thrown
// along the middle of a band lands on the highest layer with ground under it
// and splashes when that ground is water.
TEST_F(CarriedTest, ItLandsOnTheHighestGroundAndSplashesInWater) {
    enum Tile : int16_t { kNone = -1, kGrass, kDeep, kShallow, kEdge, kLedgeTile };
    const struct {
        Tile upper;  // layer 1
        Tile lower;  // layer 0
        int32_t layer;
        bool splash;
    } cases[] = {
        {kNone, kGrass, 0, false}, {kDeep, kGrass, 1, true},     {kShallow, kGrass, 1, true},
        {kEdge, kGrass, 1, true},  {kLedgeTile, kDeep, 0, true}, {kGrass, kDeep, 1, false},
    };
    MapFile map = GroundMap();
    map.images = {Image("grass", 0, kGround), Image("deep", 0, 2), Image("shallow", 0, 10),
                  Image("edge", 0, 11), Image("ledge", 0, 8)};
    for (size_t band = 0; band < std::size(cases); ++band) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 30; ++column) {
                const int r = static_cast<int>(band) * 3 + row;
                SetCell(map.layers[kLayer], column, r, cases[band].upper);
                SetCell(map.layers[0], column, r, cases[band].lower);
            }
        }
    }
    OpenThrowMap("carried-landing", map);
    LearnPictures();
    RecordSounds();
    RecordSprites();
    for (size_t band = 0; band < std::size(cases); ++band) {
        const auto& c = cases[band];
        SCOPED_TRACE(band);
        // Its middle on the band's middle row once thrown.
        const int32_t middle = static_cast<int32_t>(band) * 48 + 24;
        const uint32_t carrier =
            AddCarrier(kCarrierX, middle - kRockSize / 2 - (kThrownY - kCarrierY));
        const uint32_t animations = LiveAnimations();
        const uint32_t rock = ThrownRock(carrier, msg::kDirRight);
        TakeSounds();
        TakeSprites();
        const Rest rest = StepUntilGone(rock);
        const std::vector<std::string> sound{c.splash ? "sounds\\splash.wav" : "sounds\\click.wav"};
        EXPECT_EQ(rest.sounds, sound);
        std::vector<const Surface*> shown = Shown(rest);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), carried_);
        shown.erase(shown.begin());
        EXPECT_EQ(shown, c.splash ? splash_ : shatter_);
        const QueuedSprite& last = rest.sprites.back();
        EXPECT_EQ(last.layer, c.layer);
        EXPECT_EQ(LiveAnimations(), animations)
            << "its own, its splash's and its shadow's are gone";
        services().DestroyObject(carrier);
    }
}

// Off the map it removes itself at once: nothing more is drawn, struck or
// played.
TEST_F(CarriedTest, ThrownOffTheMapItRemovesItself) {
    OpenThrowMap("carried-off", GroundMap());
    LearnPictures();
    const uint32_t carrier = AddCarrier(30, kCarrierY, msg::kDirLeft);
    const uint32_t animations = LiveAnimations();
    RecordSounds();
    RecordSprites();
    const uint32_t rock = ThrownRock(carrier, msg::kDirLeft);
    TakeSounds();
    WorldSteps(3);
    EXPECT_EQ(Ask(rock, msg::kGetPosX), 30 - 3 * 12);
    TakeSprites();
    const Rest rest = StepUntilGone(rock);
    EXPECT_TRUE(rest.sprites.empty());
    for (const QueuedSprite& sprite : rest.lastStep) {
        EXPECT_GT(sprite.x, 0) << "drawn in the step it went";
    }
    EXPECT_TRUE(rest.sounds.empty());
    EXPECT_EQ(LiveAnimations(), animations);
}

// With no ground under it on any layer it drops on down the screen, a layer
// lower each step, until it is off the map.
TEST_F(CarriedTest, WithNoGroundBelowItFallsOffTheMap) {
    MapFile map = GroundMap();
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 30; ++column) {
            SetCell(map.layers[kLayer], column, row, -1);
        }
    }
    OpenThrowMap("carried-chasm", map);
    LearnPictures();
    const uint32_t carrier = AddCarrier();
    RecordSounds();
    RecordSprites();
    const uint32_t rock = ThrownRock(carrier, msg::kDirRight);
    TakeSounds();
    WorldSteps(14);  // its lift is spent
    TakeSprites();
    const Rest rest = StepUntilGone(rock);
    EXPECT_TRUE(rest.sounds.empty()) << "it never lands";
    std::vector<QueuedSprite> body;
    for (size_t i = 0; i < rest.sprites.size(); ++i) {
        if (rest.pictures[i] == carried_) {
            body.push_back(rest.sprites[i]);
        }
    }
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0].layer, 0) << "nothing on its own layer or the one below";
    for (size_t i = 1; i < body.size(); ++i) {
        EXPECT_GT(body[i].y - body[i - 1].y, i > 1 ? body[i - 1].y - body[i - 2].y : 0);
        EXPECT_EQ(body[i].layer, body[i - 1].layer - 1);
    }
    EXPECT_LE(body.back().y, services().GetMapHeight(map_));
}

// The carrier is asked only by message: one that is gone answers nothing,
// and the rock flies on, lands and shatters without it.
TEST_F(CarriedTest, ACarrierGoneMidFlightLeavesTheRockToLand) {
    OpenThrowMap("carried-orphan", GroundMap());
    const uint32_t carrier = AddCarrier();
    RecordSounds();
    const uint32_t rock = ThrownRock(carrier, msg::kDirRight);
    WorldSteps(2);
    services().DestroyObject(carrier);
    TakeSounds();
    const Rest rest = StepUntilGone(rock);
    EXPECT_EQ(rest.sounds, std::vector<std::string>{"sounds\\click.wav"});
}

TEST_F(CarriedTest, ACarrierGoneWhileItIsLiftedLeavesItHeldWhereNothingIs) {
    OpenThrowMap("carried-dropped", GroundMap());
    const uint32_t carrier = AddCarrier();
    const uint32_t rock = MakeCarried(carrier, 140, 130);
    WorldSteps(5);
    services().DestroyObject(carrier);
    WorldSteps(15);
    EXPECT_EQ(Ask(rock, msg::kGetHeight), kRockSize + 64 + 16);
    EXPECT_EQ(Ask(rock, msg::kGetPosX), 0);
    EXPECT_EQ(Ask(rock, msg::kGetPosY), 0);
}

TEST_F(CarriedTest, ShatterCarryShattersItWithTheSoundGiven) {
    OpenThrowMap("carried-shatter", GroundMap());
    LearnPictures();
    using Shatter = void (*)(GameObject*, uint32_t);
    const auto shatter = reinterpret_cast<Shatter>(services().FindPluginFunction("ShatterCarry"));
    ASSERT_NE(shatter, nullptr);
    RecordSounds();
    RecordSprites();
    for (const char* sound : {"sounds\\thud.wav", static_cast<const char*>(nullptr)}) {
        const uint32_t carrier = AddCarrier();
        const uint32_t rock = MakeCarried(carrier, 140, 130);
        WorldStep();
        const uint32_t name = sound != nullptr ? services().AddName(sound) : 0;
        shatter(services().GetGameObject(rock), name);
        EXPECT_EQ(TakeSounds(),
                  sound != nullptr ? std::vector<std::string>{sound} : std::vector<std::string>{});
        TakeSprites();
        const Rest rest = StepUntilGone(rock);
        EXPECT_EQ(Shown(rest), shatter_);
        services().ReleaseName(name);
        services().DestroyObject(carrier);
    }
}

TEST_F(CarriedTest, ABlockOfAnotherSizeDoesNothing) {
    OpenThrowMap("carried-size", GroundMap());
    LearnPictures();
    const uint32_t carrier = AddCarrier();
    const uint32_t rock = HeldRock(carrier);
    GameObject* record = services().GetGameObject(rock);
    ASSERT_NE(record, nullptr);
    using Shatter = void (*)(GameObject*, uint32_t);
    const auto shatter = reinterpret_cast<Shatter>(services().FindPluginFunction("ShatterCarry"));
    ASSERT_NE(shatter, nullptr);
    const uint32_t sound = services().AddName("sounds\\click.wav");
    RecordSounds();
    RecordSprites();
    for (const int change : {1, -1}) {
        record->privateSize += change;
        EXPECT_EQ(Ask(rock, msg::kGetPosX), msg::kNotHandled);
        EXPECT_EQ(Ask(rock, msg::kLaunch, msg::kDirRight), msg::kNotHandled);
        shatter(record, sound);
        TakeSprites();
        WorldStep();
        EXPECT_TRUE(RockSprites().empty());
        EXPECT_TRUE(TakeSounds().empty());
        EXPECT_EQ(services().GetCollisionRect(rock, map_), nullptr);
        record->privateSize -= change;
    }
    // Whole again, it is still held.
    EXPECT_EQ(Ask(rock, msg::kGetHeight), kRockSize + 64 + 16);
    services().ReleaseName(sound);
}
}  // namespace
}  // namespace velquin::testing
