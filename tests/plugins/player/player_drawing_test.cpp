// The heroine's drawing with her real sprite sets: the image of each state,
// the state changes that the ends of animations bring, the camera, the
// sprites queued into the draw layers (split under the layer above, wading,
// invisible), the frozen pose and the stance near a monster.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "program/core/program_state.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {
namespace {

namespace s = player_state;
namespace a = player_animation;

constexpr int kDeadline = 300;

class PlayerDrawingTest : public PlayerSceneTest {
  protected:
    void EnterState(int32_t state) {
        using SetState = void (*)(GameObject*, int32_t);
        auto set = reinterpret_cast<SetState>(services().FindPluginFunction("PlayerSetState"));
        ASSERT_NE(set, nullptr);
        set(HeroineObject(), state);
    }

    // World steps until her state is no longer `state`; how many it took, or
    // -1 when it stayed.
    int StepsWhileIn(int32_t state) {
        for (int step = 1; step <= kDeadline; ++step) {
            WorldStep();
            if (Data().state != state) {
                return step;
            }
        }
        return -1;
    }

    // Whether the image is one of the frames of that sequence of her animation.
    int32_t FrameCount(int32_t animation, int32_t sequence) const {
        return services().GetAnimationFrameCount(Data().animations[animation], sequence);
    }

    // Where her picture goes this step.
    int32_t PictureX() const { return static_cast<int32_t>(Data().x) + Data().pictureOffsetX; }
    int32_t PictureY() const { return static_cast<int32_t>(Data().y) + Data().pictureOffsetY; }
};

TEST_F(PlayerDrawingTest, TheEndsOfAnimationsMoveHerOn) {
    const struct {
        int32_t state;
        int32_t carrying;
        int32_t animation;
        int32_t sequence;  // with facing 1
        int32_t next;
        bool recovers;
    } cases[] = {
        {s::kPickUp, 1, a::kPickUp, 1, s::kHolding, true},
        {s::kPickUp, 0, a::kPickUp, 1, s::kStand, true},
        {s::kThrowing, 0, a::kThrowing, 1, s::kStand, true},
        {s::kMagic, 0, a::kMagic, 0, s::kStand, false},
        {s::kFallStart, 0, a::kFalling, 0, s::kFalling, false},
        {s::kLanding, 0, a::kFalling, 2, s::kStand, false},
        {s::kRecovering, 0, a::kRecovering, 1, s::kStand, true},
    };
    OpenOn("ends", EmptyMap(30, 20, 3), 200, 150, 1);
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        Data() = baseline;
        Data().facing = 1;
        Data().carrying = static_cast<uint8_t>(c.carrying);
        Data().carriedObject = 44;
        Data().attacker = 9;
        EnterState(c.state);
        if (c.state == s::kRecovering) {
            services().ResetAnimation(Data().animations[a::kRecovering], 1);
        }
        const int steps = StepsWhileIn(c.state);
        ASSERT_GT(steps, 0) << c.state;
        // Every frame of the animation was shown for a step at least.
        EXPECT_GE(steps, FrameCount(c.animation, c.sequence)) << c.state;
        EXPECT_EQ(Data().state, c.next) << c.state;
        EXPECT_EQ(Data().recoveryTick == os::GetTickCount(), c.recovers) << c.state;
        if (c.state == s::kThrowing) {
            EXPECT_EQ(Data().carriedObject, 0u);
        }
        if (c.state == s::kRecovering) {
            EXPECT_EQ(Data().attacker, 0u);
        }
    }
}

TEST_F(PlayerDrawingTest, AfterTheHitSheRecoversFacingTheOtherWay) {
    OpenOn("hit", EmptyMap(30, 20, 3), 200, 150, 1);
    Data().facing = 1;
    Send("DAMAGE", 5, 0);
    ASSERT_EQ(Data().state, s::kBeingHit);
    const int steps = StepsWhileIn(s::kBeingHit);
    ASSERT_GT(steps, 0);
    EXPECT_GE(steps, FrameCount(a::kBeingHit, 1));
    EXPECT_EQ(Data().state, s::kRecovering);
    EXPECT_EQ(Data().facing, 3);
    EXPECT_EQ(Data().attacker, 0u);
    ASSERT_GT(StepsWhileIn(s::kRecovering), 0);
    EXPECT_EQ(Data().state, s::kStand);
    EXPECT_EQ(Data().facing, 3);
}

TEST_F(PlayerDrawingTest, DyingOpensTheGameOverMenuOnceAndLeavesHerLyingDead) {
    OpenOn("die", EmptyMap(30, 20, 3), 200, 150, 1);
    Data().facing = 2;
    Send("INC_HP", -100);
    WorldStep();
    ASSERT_EQ(Data().state, s::kDying);
    EXPECT_EQ(OpenMenus("gameover"), 0);
    ASSERT_GT(StepsWhileIn(s::kDying), 0);
    EXPECT_EQ(Data().state, s::kDead);
    EXPECT_EQ(OpenMenus("gameover"), 1);
    WorldSteps(20);
    EXPECT_EQ(Data().state, s::kDead);
    EXPECT_EQ(OpenMenus("gameover"), 1);
    // She lies still: the dying animation's sequences after the four facings.
    const uint32_t dying = Data().animations[a::kDying];
    EXPECT_TRUE(IsFrameOf(Data().lastImage, dying, 2 + 4));
    EXPECT_EQ(Data().pictureOffsetX, Data().pictureOffsets[picture_offset::kDead].x);
    EXPECT_EQ(Data().pictureOffsetY, Data().pictureOffsets[picture_offset::kDead].y);
}

TEST_F(PlayerDrawingTest, EachStateShowsItsAnimationAtItsFacingWithItsOffsets) {
    const struct {
        int32_t state;
        int32_t animation;
        int32_t sequence;  // with facing 3
        int32_t offset;
    } cases[] = {
        {s::kStand, a::kStand, 3, picture_offset::kStand},
        {s::kSleep, a::kSleep, 3, picture_offset::kSleep},
        {s::kPushing, a::kPushing, 3, picture_offset::kPushing},
        {s::kHolding, a::kHolding, 3, picture_offset::kHoldingThrow},
        {s::kHoldingWalk, a::kHoldingWalk, 3, picture_offset::kHoldingThrow},
        {s::kFalling, a::kFalling, 1, picture_offset::kFalling},
        {s::kClimbing, a::kClimbing, 3, picture_offset::kClimbing},
    };
    OpenOn("poses", EmptyMap(30, 20, 3), 200, 150, 1);
    const PlayerData baseline = Data();
    for (const auto& c : cases) {
        Data() = baseline;
        Data().facing = 3;
        Data().state = c.state;
        WorldStep();
        const PlayerData& data = Data();
        if (data.state != c.state) {
            continue;  // left at once by a step that is not the drawing's
        }
        EXPECT_TRUE(IsFrameOf(data.lastImage, data.animations[c.animation], c.sequence)) << c.state;
        EXPECT_EQ(data.pictureOffsetX, data.pictureOffsets[c.offset].x) << c.state;
        EXPECT_EQ(data.pictureOffsetY, data.pictureOffsets[c.offset].y) << c.state;
        EXPECT_EQ(data.width, services().GetImageWidth(data.lastImage)) << c.state;
        EXPECT_EQ(data.height, services().GetImageHeight(data.lastImage)) << c.state;
        EXPECT_EQ(Send("GETFRAME"), static_cast<int32_t>(data.lastImage));
    }
}

// She sleeps on the first frame and climbs only while she moves.
TEST_F(PlayerDrawingTest, TheSleeperAndTheStillClimberDoNotAnimate) {
    OpenOn("still", EmptyMap(30, 20, 3), 200, 150, 1);
    ASSERT_GT(FrameCount(a::kClimbing, 0), 1);
    ASSERT_GT(FrameCount(a::kSleep, 0), 1);
    for (const int32_t state : {s::kSleep, s::kClimbing}) {
        Data().state = state;
        Data().facing = 0;
        WorldStep();
        const uint32_t first = Data().lastImage;
        ASSERT_NE(first, 0u);
        for (int step = 0; step < 40; ++step) {
            Data().state = state;
            WorldStep();
            EXPECT_EQ(Data().lastImage, first) << state;
        }
    }
}

// With nothing in her hands she strikes with her fists: one of the three
// blows of the glove attack at her facing, 16 pixels left of her frame, and
// she stands once it has played.
TEST_F(PlayerDrawingTest, WhileAttackingSheShowsAGloveBlowUntilItIsOver) {
    OpenOn("attack", EmptyMap(30, 20, 3), 200, 150, 1);
    Data().facing = 0;
    Send("ATTACKME", 0, 0);
    ASSERT_EQ(Data().state, s::kAttack);
    const uint32_t glove = Data().weaponAnimations[3];
    const int32_t sequence = Data().facing + 4 * Data().gloveAttack;
    int steps = 0;
    while (Data().state == s::kAttack && steps < kDeadline) {
        WorldStep();
        ++steps;
        if (Data().state == s::kAttack) {
            EXPECT_TRUE(IsFrameOf(Data().lastImage, glove, sequence));
            EXPECT_EQ(Data().pictureOffsetX, -16);
            EXPECT_EQ(Data().pictureOffsetY, 0);
        }
    }
    EXPECT_EQ(Data().state, s::kStand);
    ASSERT_NE(glove, 0u) << "the sample has the glove attack";
    EXPECT_GE(steps, services().GetAnimationFrameCount(glove, sequence));
}

TEST_F(PlayerDrawingTest, TheCameraFollowsTheFirstDevicesPlayerWhenNotScripted) {
    const uint32_t map = OpenOn("camera", EmptyMap(60, 40, 3), 400, 300, 1);
    WorldStep();
    int32_t x = 0;
    int32_t y = 0;
    services().GetCameraTarget(&x, &y, nullptr);
    EXPECT_EQ(x, static_cast<int32_t>(Data().x) + 16);
    EXPECT_EQ(y, static_cast<int32_t>(Data().y) + 32);

    for (const auto& [scripted, device] : {std::pair{1, 0}, std::pair{0, 1}}) {
        Data().scripted = static_cast<uint8_t>(scripted);
        Data().inputDevice = device;
        services().SetCamera(600, 500, map);
        WorldStep();
        services().GetCameraTarget(&x, &y, nullptr);
        EXPECT_EQ(x, 600) << scripted << device;
        EXPECT_EQ(y, 500) << scripted << device;
    }
}

// Her body on a map whose layer above hers is raised: where that layer lets
// one walk at her feet she is drawn wholly above it, else her lower 26 rows
// stay below it.
TEST_F(PlayerDrawingTest, UnderSomethingAboveOnlyHerLowerBodyStaysBelow) {
    MapFile map = EmptyMap(30, 20, 4);
    map.layers[2].raise = 1;
    OpenOn("split-free", map, 100, 100, 1);
    WorldStep();
    const std::vector<DrawCommand> free = Queued(2);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_TRUE(Queued(1).empty());
    EXPECT_EQ(free[0].x, PictureX());
    EXPECT_EQ(free[0].y, PictureY());
    EXPECT_EQ(free[0].kind, 1);
    EXPECT_EQ(free[0].image->height, Data().height);
}

TEST_F(PlayerDrawingTest, UnderABlockAboveHerTopGoesAboveAndTwentySixRowsStayBelow) {
    MapFile map = EmptyMap(30, 20, 4);
    map.layers[2].raise = 1;
    SetCell(map.layers[2], (100 + 16) / 16, (100 + 62) / 16, -1, 1);
    OpenOn("split-blocked", map, 100, 100, 1);
    WorldStep();
    const std::vector<DrawCommand> below = Queued(1);
    const std::vector<DrawCommand> above = Queued(2);
    ASSERT_EQ(below.size(), 1u);
    ASSERT_EQ(above.size(), 1u);
    const int32_t line = PictureY() + 64 - 26;
    EXPECT_EQ(above[0].y, PictureY());
    EXPECT_EQ(above[0].image->height, line - PictureY());
    EXPECT_EQ(below[0].y, line);
    EXPECT_EQ(below[0].image->height, PictureY() + Data().height - line);
    EXPECT_EQ(below[0].x, PictureX());
}

// Three strips of ground, ten columns each: deep water, shallow water, grass.
TEST_F(PlayerDrawingTest, WadingTintsHerLowerBodyWithTheWatersColour) {
    const struct {
        float x;
        int32_t material;
        int32_t red, green, blue;
    } cases[] = {{40, 2, 0, 125, 204}, {200, 10, 30, 115, 105}, {360, 5, -1, -1, -1}};
    MapFile map = EmptyMap(30, 20, 3);
    map.images = {Image("deep", 0, 2), Image("shallow", 0, 10), Image("grass", 0, 5)};
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 30; ++column) {
            SetCell(map.layers[1], column, row, static_cast<int16_t>(column / 10));
        }
    }
    OpenOn("wading", map, 100, 100, 1);
    for (const auto& c : cases) {
        Data().x = c.x;
        WorldStep();
        ASSERT_EQ(Data().groundMaterial, c.material);
        const std::vector<DrawCommand> body = Queued(1);
        if (c.red < 0) {
            EXPECT_EQ(body.size(), 1u);
            continue;
        }
        ASSERT_EQ(body.size(), 2u) << c.material;
        const DrawCommand& water = body[0].y == PictureY() ? body[1] : body[0];
        EXPECT_EQ(water.y, PictureY() + 26);
        EXPECT_EQ(water.x, PictureX());
        EXPECT_EQ(water.kind, 8);
        EXPECT_EQ(water.extra, services().MakeColor(c.red, c.green, c.blue));
        EXPECT_EQ(water.image->height, Data().height - 26);
    }
}

TEST_F(PlayerDrawingTest, NothingIsQueuedWhileHerMapIsNotTheOneShown) {
    const uint32_t shown = OpenOn("shown", EmptyMap(30, 20, 3), 100, 100, 1);
    WorldStep();
    ASSERT_EQ(Queued(1).size(), 1u);
    const uint32_t other = services().LoadMap(WriteMap("elsewhere", EmptyMap(30, 20, 3)).c_str());
    Data().map = other;
    Data().inputDevice = 1;  // her camera would show her own map
    WorldStep();
    EXPECT_EQ(Program().shownMap, shown);
    EXPECT_TRUE(Queued(1).empty());
    Data().map = shown;
    services().ReleaseMap(other);
}

TEST_F(PlayerDrawingTest, InvisibleSheIsDrawnHalfAndAnswersNoFrame) {
    OpenOn("invisible", EmptyMap(30, 20, 3), 100, 100, 1);
    SpecialStateSlot& slot = Data().specialStates[special_state::kInvisible];
    slot = {os::GetTickCount() + 100000, 1, 1, {}, 0, 0};
    WorldStep();
    const std::vector<DrawCommand> body = Queued(1);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].kind, 2);
    EXPECT_EQ(Data().lastImage, 0u);
    EXPECT_EQ(Send("GETFRAME"), 0);
}

// Frozen, she keeps the pose she had, even one whose animation would end.
TEST_F(PlayerDrawingTest, FrozenSheKeepsHerLastPoseAndGoesOnWhenThawed) {
    OpenOn("frozen", EmptyMap(30, 20, 3), 100, 100, 1);
    Data().facing = 1;
    Send("DAMAGE", 1, 0);
    WorldStep();
    ASSERT_EQ(Data().state, s::kBeingHit);
    const uint32_t pose = Data().lastImage;
    ASSERT_NE(pose, 0u);
    SpecialStateSlot& frozen = Data().specialStates[special_state::kFrozen];
    frozen = {0, 1, 0, {}, 0, 0};
    for (int step = 0; step < 60; ++step) {
        WorldStep();
        ASSERT_EQ(Data().lastImage, pose);
        // Her body and the frozen tint over it.
        const std::vector<DrawCommand> body = Queued(1);
        ASSERT_EQ(body.size(), 2u);
    }
    EXPECT_EQ(Data().state, s::kBeingHit);
    frozen.active = 0;
    EXPECT_GT(StepsWhileIn(s::kBeingHit), 0);
    EXPECT_EQ(Data().state, s::kRecovering);
}

// The stance flag: on guard with a monster 249 pixels away, not at 251.
// With no monster at all there is none to be near, even close to the
// map's origin, where a missing one's position answers would put it.
TEST_F(PlayerDrawingTest, WithoutMonstersSheIsNeverOnGuard) {
    OpenOn("no-monster", EmptyMap(30, 20, 3), 20, 20, 1);
    WorldStep();
    EXPECT_EQ(Data().stanceDrawn, 0);
    EXPECT_TRUE(IsFrameOf(Data().lastImage, Data().animations[a::kStand], Data().facing));
}

TEST_F(PlayerDrawingTest, AMonsterWithinTheStanceRadiusPutsHerOnGuard) {
    MapFile map = EmptyMap(60, 40, 3);
    map.plugins = {kPlayTesterLibrary};
    const uint32_t handle = OpenOn("stance", map, 200, 200, 1);
    WorldStep();
    EXPECT_EQ(Data().stanceDrawn, 0);
    const uint32_t near = AddMonster(handle, 200 + 249, 200);
    WorldStep();
    EXPECT_EQ(Data().stanceDrawn, 1);
    // With no weapon on her first button, the glove stance at the stand's offsets.
    EXPECT_TRUE(IsFrameOf(Data().lastImage, Data().weaponAnimations[0], Data().facing));
    EXPECT_EQ(Data().pictureOffsetX, Data().pictureOffsets[picture_offset::kStand].x);
    services().DestroyObject(near);
    AddMonster(handle, 200 - 251, 200);
    AddMonster(handle, 200, 200 + 300);
    WorldStep();
    EXPECT_EQ(Data().stanceDrawn, 0);
}

}  // namespace
}  // namespace velquin::testing
