// The heroine's songbird form with her real sprite sets: how long it lasts,
// the spot she comes down on when it ends, and the bird and its shadow that
// her step queues in place of her body.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "os/system/clock.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

constexpr int32_t kGrass = 1;
constexpr int32_t kHerLayer = 1;
constexpr int kDeadline = 1000;
// Entries of her bird animations.
constexpr int kBirdStand = 0;
constexpr int kBirdShadow = 4;

class SongbirdTest : public PlayerSceneTest {
  protected:
    bool IsBird() const { return Data().specialStates[special_state::kSongbird].active != 0; }
    bool BirdVariable() const { return services().GetBoolVariable(0, "QuessaIsBird"); }

    // Lets the form's time run out in the next step.
    void EndTheFormNow() { Data().birdEndTick = os::GetTickCount(); }

    // World steps until she is no longer a bird; false when she stayed one.
    bool StepUntilLanded() {
        for (int step = 0; step < kDeadline; ++step) {
            WorldStep();
            if (!IsBird() && !BirdVariable()) {
                return true;
            }
        }
        return false;
    }

    // Runs her step as the play mode does, outside a world step.
    void CalcHeroine() {
        using Calc = void (*)(GameObject*);
        auto calc = reinterpret_cast<Calc>(services().FindPluginFunction("CalcQuessa"));
        ASSERT_NE(calc, nullptr);
        calc(HeroineObject());
    }
};

TEST_F(SongbirdTest, TheFormLastsTwoSecondsForEachLevelAndNineMore) {
    const struct {
        int32_t level;
        uint32_t ms;
    } cases[] = {{1, 20000}, {5, 28000}};
    OpenOn("duration", EmptyMap(30, 20, 3), 200, 150, kHerLayer);
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        Data() = baseline;
        Data().level = c.level;
        Data().controllable = 0;
        const uint32_t start = os::GetTickCount();
        Send("QUESSABIRD");
        ASSERT_TRUE(IsBird()) << c.level;
        EXPECT_TRUE(BirdVariable());
        EXPECT_EQ(Data().birdEndTick, start + c.ms) << c.level;
        EXPECT_EQ(Data().mayTalk, 0);
        EXPECT_EQ(Data().controllable, 1);
        Data().controllable = 0;  // she stays where she is
        ASSERT_TRUE(StepUntilLanded()) << c.level;
        const uint32_t landed = os::GetTickCount();
        EXPECT_GE(landed - start, c.ms) << c.level;
        EXPECT_LT(landed - start, c.ms + 2 * StepClock::kStepMs) << c.level;
        EXPECT_EQ(Data().mayTalk, 1);
    }
}

TEST_F(SongbirdTest, TheTalkingBirdMayStillTalk) {
    OpenOn("talking", EmptyMap(30, 20, 3), 200, 150, kHerLayer);
    Send("QUESSATALKINGBIRD");
    EXPECT_TRUE(IsBird());
    EXPECT_TRUE(BirdVariable());
    EXPECT_EQ(Data().mayTalk, 1);
}

// Ten columns of grass, then a band of three rows of each material under
// test. She flies right along a band from the grass out over it, and when
// the form ends there she comes down on the grass, where she last was over
// firm ground: not in water, a pit or on a ledge.
TEST_F(SongbirdTest, WhenTheFormEndsSheComesDownWhereSheLastCouldStand) {
    constexpr int32_t kEdge = 10 * 16;
    constexpr int32_t kBandHeight = 3 * 16;
    const int16_t materials[] = {2, 10, 11, 8};
    MapFile map = EmptyMap(40, 20, 3);
    map.images = {Image("grass", 0, kGrass)};
    map.layers[kHerLayer] = FilledLayer("ground", 40, 20, 0, 0);
    for (int16_t band = 1; band <= 4; ++band) {
        map.images.push_back(Image("other" + std::to_string(band), 0, materials[band - 1]));
        for (int row = band * 3; row < band * 3 + 3; ++row) {
            for (int column = 10; column < 40; ++column) {
                SetCell(map.layers[kHerLayer], column, row, band);
            }
        }
    }
    OpenOn("flight", map, 60, 100, kHerLayer);
    const PlayerData baseline = Data();
    for (int band = 1; band <= 4; ++band) {
        SCOPED_TRACE(materials[band - 1]);
        Data() = baseline;
        // The feet in the middle of the band.
        Data().y = static_cast<float>(band * kBandHeight + kBandHeight / 2 - 60);
        Send("QUESSABIRD");
        Hold(key::kRight);
        for (int step = 0; step < kDeadline && Data().x < 400; ++step) {
            WorldStep();
        }
        Release(key::kRight);
        WorldStep();
        ASSERT_GE(Data().x, 400);
        ASSERT_TRUE(IsBird());
        ASSERT_EQ(Data().groundMaterial, materials[band - 1]);
        EndTheFormNow();
        ASSERT_TRUE(StepUntilLanded());
        const int32_t feet = static_cast<int32_t>(Data().x) + 16;
        EXPECT_LT(feet, kEdge);
        EXPECT_GE(feet, kEdge - 5);  // her last step over the grass
        EXPECT_EQ(static_cast<int32_t>(Data().y), band * kBandHeight + kBandHeight / 2 - 60);
        EXPECT_EQ(Data().layer, kHerLayer);
        WorldStep();
        EXPECT_EQ(Data().groundMaterial, kGrass);
    }
}

// The spot under the bird's feet is remembered only on ground where she can
// stand: not in water, a pit, on hurting ground or a ledge, nor where no
// ground is known.
TEST_F(SongbirdTest, OnlyFirmGroundUnderTheBirdIsRemembered) {
    const struct {
        int32_t material;
        bool remembered;
    } cases[] = {{1, true},   {7, true},   {14, true}, {2, false}, {10, false},
                 {11, false}, {12, false}, {8, false}, {-1, false}};
    MapFile map = EmptyMap(30, 20, 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        map.images.push_back(Image("ground" + std::to_string(i), 0, cases[i].material));
        for (int row = 0; row < 20; ++row) {
            SetCell(map.layers[kHerLayer], 2 + static_cast<int>(i), row, static_cast<int16_t>(i));
        }
    }
    OpenOn("firm", map, 0, 100, kHerLayer);
    using Test = void (*)(GameObject*);
    auto test = reinterpret_cast<Test>(services().FindPluginFunction("QuessaTestBird"));
    ASSERT_NE(test, nullptr);
    Send("QUESSABIRD");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].material);
        Data().safeX = -1000;
        // Her feet, 16 pixels right of her frame's edge, in the case's column.
        Data().x = static_cast<float>((2 + static_cast<int>(i)) * 16 + 4 - 16);
        test(HeroineObject());
        EXPECT_EQ(Data().safeX == static_cast<int32_t>(Data().x), cases[i].remembered);
    }
}

// The bird on the map's top layer, its shadow on her own, both at her frame's
// top left corner; the camera stays on her.
TEST_F(SongbirdTest, TheBirdIsDrawnOnTheTopLayerAndItsShadowOnHers) {
    const uint32_t map = OpenOn("bird", EmptyMap(30, 20, 4), 200, 150, kHerLayer);
    // Above the map's layers of tiles, the one that damage numbers rise on.
    const int32_t top = services().GetLayerCount(map);
    ASSERT_GT(top, 3);
    Data().facing = 1;
    Send("QUESSABIRD");
    WorldStep();
    const std::vector<DrawCommand> bird = Queued(top);
    const std::vector<DrawCommand> shadow = Queued(kHerLayer);
    ASSERT_EQ(bird.size(), 1u);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_TRUE(Queued(kHerLayer + 1).empty());
    EXPECT_EQ(bird[0].x, 200);
    EXPECT_EQ(bird[0].y, 150);
    EXPECT_EQ(bird[0].kind, 1);
    EXPECT_EQ(shadow[0].x, 200);
    EXPECT_EQ(shadow[0].y, 150);
    EXPECT_TRUE(IsFrameOf(Data().lastImage, Data().birdAnimations[kBirdStand], 1));
    EXPECT_EQ(Data().width, bird[0].image->width);
    EXPECT_EQ(Data().height, bird[0].image->height);
    // The shadow lies at her feet, the bird hovers above it.
    EXPECT_EQ(shadow[0].image->height, 64);
    EXPECT_LE(bird[0].image->height, 32);
    const uint32_t shadowImage =
        services().GetAnimationFrameImage(Data().birdAnimations[kBirdShadow], 1, 0);
    EXPECT_EQ(services().GetImageHeight(shadowImage), shadow[0].image->height);
    int32_t x = 0;
    int32_t y = 0;
    services().GetCameraTarget(&x, &y, nullptr);
    EXPECT_EQ(x, 200 + 16);
    EXPECT_EQ(y, 150 + 32);
}

TEST_F(SongbirdTest, TintedTheBirdIsDrawnOnceMoreAndInvisibleItIsDrawnHalf) {
    const uint32_t map = OpenOn("bird-states", EmptyMap(30, 20, 3), 200, 150, kHerLayer);
    const int32_t top = services().GetLayerCount(map);
    Send("QUESSABIRD");
    Send("PLAYER_DAZED", 100000);
    WorldStep();
    const std::vector<DrawCommand> dazed = Queued(top);
    ASSERT_EQ(dazed.size(), 2u);
    EXPECT_EQ(dazed[0].kind, 1);
    EXPECT_EQ(dazed[1].kind, 8);
    EXPECT_EQ(dazed[1].extra, services().MakeColor(255, 255, 150));
    Send("PLAYER_DAZED", 0);
    Send("PLAYER_INVISIBLE", 100000);
    WorldStep();
    const std::vector<DrawCommand> invisible = Queued(top);
    ASSERT_EQ(invisible.size(), 1u);
    EXPECT_EQ(invisible[0].kind, 2);
    ASSERT_EQ(Queued(kHerLayer).size(), 1u);
    EXPECT_EQ(Queued(kHerLayer)[0].kind, 2);
    EXPECT_EQ(Send("GETFRAME"), 0);
}

// A menu or a conversation over the play screen: the bird stays in view and
// its time waits for the play to go on.
TEST_F(SongbirdTest, OverThePlayScreenTheBirdIsStillDrawnAndTheFormDoesNotEnd) {
    const uint32_t map = OpenOn("bird-menu", EmptyMap(30, 20, 3), 200, 150, kHerLayer);
    const int32_t top = services().GetLayerCount(map);
    Send("QUESSABIRD");
    WorldStep();
    services().PushMenu("help", nullptr);
    Frame(1);
    play_->MakeCurrent();
    ASSERT_FALSE(services().IsPlayModeActive());
    EndTheFormNow();
    const size_t before = Queued(top).size();
    CalcHeroine();
    EXPECT_EQ(Queued(top).size(), before + 1);
    EXPECT_TRUE(IsBird());
    EXPECT_TRUE(BirdVariable());
    services().CloseMenu("help", 0);
    Frame(1);
    play_->MakeCurrent();
    ASSERT_TRUE(services().IsPlayModeActive());
    CalcHeroine();
    EXPECT_FALSE(IsBird());
    EXPECT_FALSE(BirdVariable());
}

}  // namespace
}  // namespace velquin::testing
