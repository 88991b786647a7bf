// The heroine as the play screen shows her in each of her poses, drawn from
// the sample's art by the real drawing, against pictures kept beside the
// test. Set VELQUIN_REWRITE_GOLDEN=1 to write the pictures anew from what is
// drawn (and look at them before committing them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "program/platform/surfaces/surface.h"
#include "tests/plugins/player/heroine/heroine_weapons_fixture.h"
#include "tests/plugins/player/player_scene.h"
#include "tools/picture_io/png_files.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// Her place on the map, well inside it, so that the view centres on her.
constexpr float kHerX = 400;
constexpr float kHerY = 300;
constexpr int32_t kHerLayer = 1;
constexpr int32_t kFacingRight = 1;
// The box of the screen around her: the view's centre is her middle.
constexpr int kBoxLeft = 96;
constexpr int kBoxTop = 64;
constexpr int kBoxWidth = 128;
constexpr int kBoxHeight = 112;

constexpr int32_t kGrassGround = 1;
constexpr int32_t kClimbable = 7;
// A ledge is no place to land on: she goes on falling over it.
constexpr int32_t kLedgeGround = 8;
// The blow of her bare hand that her attack's picture shows, and the index of
// her glove attacks among her weapon animations.
constexpr int32_t kSecondGloveBlow = 1;
constexpr int32_t kGloveAttackAnimation = 3;

// Her steps in a pose before its picture: far enough into most animations to
// show a later frame than the first, and short of the end of every one.
constexpr int kStepsInPose = 5;

struct Pose {
    const char* name;
    int32_t state;
    int32_t ground = kGrassGround;
    bool monsterNear = false;
    // The state she passes through on the way, when the pose has one.
    int32_t before = -1;
    // The item on her first button, when she holds one.
    const char* item = nullptr;
    // In her songbird form.
    bool bird = false;
};

void PrintTo(const Pose& pose, std::ostream* out) {
    *out << pose.name;
}

const Pose kPoses[] = {
    {"stand", player_state::kStand},
    {"walk", player_state::kWalk},
    {"run", player_state::kRun},
    {"fall_start", player_state::kFallStart},
    {"falling", player_state::kFalling, kLedgeGround, false, player_state::kFallStart},
    {"landing", player_state::kLanding},
    {"hit", player_state::kBeingHit},
    {"recovering", player_state::kRecovering},
    {"dying", player_state::kDying},
    {"dead", player_state::kDead},
    {"climb", player_state::kClimbing, kClimbable},
    {"push", player_state::kPushing},
    {"pick", player_state::kPickUp},
    {"hold", player_state::kHolding},
    {"throw", player_state::kThrowing},
    {"magic", player_state::kMagic},
    {"attack", player_state::kAttack},
    {"stance", player_state::kStand, kGrassGround, true},
    {"bird", player_state::kStand, kGrassGround, false, -1, nullptr, true},
    {"spear_stance", player_state::kStand, kGrassGround, true, -1, "Bronze Spear"},
};

fs::path GoldenPath(const Pose& pose) {
    return fs::path(VELQUIN_PLAYER_GOLDEN) / (std::string("heroine_") + pose.name + ".png");
}

bool Rewriting() {
    const char* rewrite = std::getenv("VELQUIN_REWRITE_GOLDEN");
    return rewrite != nullptr && std::string(rewrite) == "1";
}

// The box of the surface as 8-bit red, green and blue.
tools::RgbPicture BoxOf(Surface& surface) {
    tools::RgbPicture picture;
    picture.width = kBoxWidth;
    picture.height = kBoxHeight;
    for (int y = kBoxTop; y < kBoxTop + kBoxHeight; ++y) {
        for (int x = kBoxLeft; x < kBoxLeft + kBoxWidth; ++x) {
            uint8_t red = 0;
            uint8_t green = 0;
            uint8_t blue = 0;
            surface.PixelToRgb(surface.GetPixelChecked(x, y), red, green, blue);
            picture.rgb.insert(picture.rgb.end(), {red, green, blue});
        }
    }
    return picture;
}

// How many pixels of the two pictures differ; every pixel when their sizes do.
int DifferentPixels(const tools::RgbPicture& a, const tools::RgbPicture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) {
        return a.width * a.height;
    }
    int different = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        different +=
            a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    }
    return different;
}

class HeroinePicturesTest : public PlayerSceneTest, public ::testing::WithParamInterface<Pose> {
  protected:
    // A town meadow of the sample's grass, all of one ground material, on
    // her layer; it names the PlayTester plug-in for the monster stand-in.
    uint32_t OpenMeadow(int32_t ground) {
        MapFile map = EmptyMap(40, 30, 3);
        map.artSet = "town";
        map.plugins = {kPlayTesterLibrary};
        map.images = {Image("grass.pcx", 0, ground)};
        map.layers[kHerLayer] = FilledLayer("ground", 40, 30, 0, 0);
        return OpenOn("meadow-" + std::to_string(ground), map, kHerX, kHerY, kHerLayer);
    }

    void SetState(int32_t state) {
        using SetStateFunction = void (*)(GameObject*, int32_t);
        auto setState =
            reinterpret_cast<SetStateFunction>(services().FindPluginFunction("PlayerSetState"));
        ASSERT_NE(setState, nullptr);
        setState(HeroineObject(), state);
    }

    // Her steps in the pose, then the frame that draws what the last queued.
    void ShowPose(const Pose& pose, uint32_t map) {
        if (pose.item != nullptr) {
            ArmHeroine(Data(), pose.item, 1);
        }
        if (pose.monsterNear) {
            AddMonster(map, static_cast<int32_t>(kHerX) + 100, static_cast<int32_t>(kHerY));
        }
        if (pose.bird) {
            Send("QUESSABIRD");
            Data().controllable = 0;
        }
        if (pose.before >= 0) {
            ASSERT_NO_FATAL_FAILURE(SetState(pose.before));
        }
        ASSERT_NO_FATAL_FAILURE(SetState(pose.state));
        if (pose.state == player_state::kAttack) {
            // The bare-handed blow is one of three chosen at random: show one.
            Data().gloveAttack = kSecondGloveBlow;
            services().ResetAnimation(Data().weaponAnimations[kGloveAttackAnimation],
                                      Data().facing + 4 * kSecondGloveBlow);
        }
        WorldSteps(kStepsInPose);
        Frame(1);
    }
};

TEST_P(HeroinePicturesTest, TheScreenShowsHerPoseAsTheGoldenPicture) {
    const Pose& pose = GetParam();
    const uint32_t map = OpenMeadow(pose.ground);
    // She stays where she is put: no keys are read while she is not steered.
    Data().controllable = 0;
    Data().facing = kFacingRight;
    // Past the fade in of the new play mode and the view's easing onto her.
    WorldSteps(40);
    ASSERT_NO_FATAL_FAILURE(ShowPose(pose, map));
    ASSERT_EQ(Data().state, pose.state) << "she left the pose before it was drawn";
    const tools::RgbPicture shown = BoxOf(*display_.GetBackBuffer());

    const fs::path golden = GoldenPath(pose);
    if (Rewriting()) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(tools::WritePng(golden.string(), shown)) << golden;
    }
    tools::PngPicture expected;
    ASSERT_TRUE(tools::ReadPng(golden.string(), expected)) << "no golden picture " << golden;
    ASSERT_FALSE(expected.indexed);
    const int different = DifferentPixels(shown, expected.rgbPicture);
    if (different != 0) {
        const fs::path seen = fs::temp_directory_path() / golden.filename();
        tools::WritePng(seen.string(), shown);
        ADD_FAILURE() << different << " pixels differ from " << golden << "; the screen is in "
                      << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, HeroinePicturesTest, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<Pose>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velquin::testing
