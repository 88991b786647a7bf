// The heroine's weapon drawn over her body: the sprite her item names, placed
// by her stance and attack tables, behind her, in front of her or split
// between the two; never in bird form, without her weapon sprites or with an
// item that is no spear or shuriken, nor from outside the tables.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/plugins/player/heroine/heroine_weapons_fixture.h"

namespace velquin::testing {
namespace {

namespace s = player_state;

// The sequences of her weapon sprites that the items' "GETSTATE" answers name.
constexpr int32_t kSpearSprites = 2;
constexpr int32_t kShurikenSprites = 5;
// Entries of her weapon animations.
constexpr int32_t kSpearStance = 1;
constexpr int32_t kSpearAttack = 4;
constexpr int32_t kDown = 0;
constexpr int32_t kRight = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kLeft = 3;
constexpr int kDeadline = 300;

class WeaponDrawingTest : public HeroineWeaponsTest {
  protected:
    void SetState(int32_t state) {
        using SetStateFunction = void (*)(GameObject*, int32_t);
        auto set =
            reinterpret_cast<SetStateFunction>(services().FindPluginFunction("PlayerSetState"));
        ASSERT_NE(set, nullptr);
        set(HeroineObject(), state);
    }

    // On guard with the item on her first button, facing `facing`.
    void StandOnGuard(const char* item, int32_t facing) {
        OpenArena("guard");
        ArmHeroine(Data(), item, 3);
        PutMonsterNear();
        Data().facing = facing;
        RecordSprites();
        WorldStep();
        TakeSprites();
    }

    // Striking with the item on her first button, facing `facing`.
    void Strike(const char* item, int32_t facing) {
        OpenArena("strike");
        ArmHeroine(Data(), item, 5);
        Data().facing = facing;
        Data().firstButtonInUse = 1;
        RecordSprites();
        ASSERT_NO_FATAL_FAILURE(SetState(s::kAttack));
    }

    int32_t CurrentFrame(int32_t weaponAnimation) const {
        return services().GetAnimationCurrentFrame(Data().weaponAnimations[weaponAnimation],
                                                   Data().facing);
    }
};

// The spear held upright while she faces away: its top 47 rows go behind her
// and the rest in front of her, on either side of her body in the layer.
TEST_F(WeaponDrawingTest, ASpearStanceFacingUpDrawsTheTop47RowsBehindHerAndTheRestInFront) {
    StandOnGuard("Bronze Spear", kUp);
    WorldStep();
    ASSERT_EQ(Data().stanceDrawn, 1);
    const uint32_t spear = WeaponImage(kSpearSprites, 15);
    ASSERT_NE(spear, 0u);
    const int32_t height = services().GetImageHeight(spear);
    ASSERT_GT(height, 47);
    const int32_t x = PictureX() + 6;
    const int32_t y = PictureY() + 11 + CurrentFrame(kSpearStance);
    EXPECT_EQ(TakeSprites(),
              (std::vector<QueuedSprite>{
                  {"top", spear, x, y, SortX(), SortY() - 1, kHerLayer, 1, 47},
                  {"bottom", spear, x, y, SortX() + 1, SortY() + 1, kHerLayer, 1, 47}}));

    const std::vector<DrawBatch> drawn = Batches(kHerLayer);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].sortY, SortY() - 1);
    EXPECT_EQ(drawn[0].commands.at(0).y, y);
    EXPECT_EQ(drawn[0].commands.at(0).image->height, 47);
    EXPECT_EQ(drawn[1].sortY, SortY()) << "her body between the two";
    EXPECT_EQ(drawn[2].sortY, SortY() + 1);
    EXPECT_EQ(drawn[2].commands.at(0).y, y + 47);
    EXPECT_EQ(drawn[2].commands.at(0).image->height, height - 47);
}

// No entry of the attack table places the shuriken: it is drawn at her
// picture's corner, its first frame, just behind her.
TEST_F(WeaponDrawingTest, AShurikenAttackDrawsItsWeaponWithZeroEntries) {
    Strike("Bronze Shuriken", kRight);
    WorldStep();
    ASSERT_EQ(Data().state, s::kAttack);
    EXPECT_EQ(Data().pictureOffsetX, -16);
    EXPECT_EQ(TakeSprites(),
              (std::vector<QueuedSprite>{{"whole", WeaponImage(kShurikenSprites, 0), PictureX(),
                                          PictureY(), SortX(), SortY() - 1, kHerLayer, 1, 0}}));
}

// Each frame of the spear's thrust, at each facing, places the spear by its
// own entry, behind her.
struct Thrust {
    int32_t facing;
    int32_t dx[3];
    int32_t dy[3];
    int32_t frame;
};

void PrintTo(const Thrust& thrust, std::ostream* out) {
    *out << "facing " << thrust.facing;
}

class SpearThrustTest : public WeaponDrawingTest, public ::testing::WithParamInterface<Thrust> {};

TEST_P(SpearThrustTest, EachFramePlacesTheSpearByItsEntry) {
    const Thrust& thrust = GetParam();
    Strike("Bronze Spear", thrust.facing);
    std::set<int32_t> seen;
    for (int step = 0; step < kDeadline && Data().state == s::kAttack; ++step) {
        WorldStep();
        const std::vector<QueuedSprite> queued = TakeSprites();
        if (Data().state != s::kAttack) {
            EXPECT_TRUE(queued.empty()) << "standing without a monster near, she shows none";
            break;
        }
        const int32_t frame = CurrentFrame(kSpearAttack);
        ASSERT_GE(frame, 0);
        ASSERT_LT(frame, 3);
        seen.insert(frame);
        EXPECT_EQ(queued, (std::vector<QueuedSprite>{
                              {"whole", WeaponImage(kSpearSprites, thrust.frame),
                               PictureX() + thrust.dx[frame], PictureY() + thrust.dy[frame],
                               SortX(), SortY() - 1, kHerLayer, 1, 0}}))
            << "frame " << frame;
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(Data().state, s::kStand);
}

INSTANTIATE_TEST_SUITE_P(Facings, SpearThrustTest,
                         ::testing::Values(Thrust{kDown, {23, 20, 23}, {36, 53, 36}, 8},
                                           Thrust{kRight, {38, 60, 38}, {22, 20, 22}, 4},
                                           Thrust{kUp, {6, 6, 6}, {3, -15, 3}, 0},
                                           Thrust{kLeft, {-6, -28, -6}, {22, 20, 22}, 12}));

// On guard with a spear she shows it, until she is a bird, loses her weapon
// sprites or holds something that is no spear or shuriken.
struct Disarming {
    const char* name;
    void (*change)(PlayerData& data);
};

void PrintTo(const Disarming& disarming, std::ostream* out) {
    *out << disarming.name;
}

class DisarmedTest : public WeaponDrawingTest, public ::testing::WithParamInterface<Disarming> {};

TEST_P(DisarmedTest, NoWeaponIsDrawn) {
    StandOnGuard("Bronze Spear", kDown);
    WorldStep();
    EXPECT_EQ(TakeSprites().size(), 2u) << "the spear facing down is split";
    GetParam().change(Data());
    WorldStep();
    WorldStep();
    // Nothing on her layer; the sample town's chest draws on its layer 0.
    const std::vector<QueuedSprite> sprites = TakeSprites();
    EXPECT_TRUE(std::none_of(sprites.begin(), sprites.end(),
                             [](const QueuedSprite& sprite) { return sprite.layer == kHerLayer; }));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DisarmedTest,
    ::testing::Values(
        // Her block in bird form, as the songbird's state holds it.
        Disarming{
            "bird",
            [](PlayerData& data) { data.specialStates[special_state::kSongbird].active = 1; }},
        Disarming{"no_weapon_sprites",
                  [](PlayerData& data) {
                      uint32_t& sprites = data.animations[player_animation::kWeaponSprites];
                      GetEngineServices().ReleaseAnimation(sprites);
                      sprites = 0;
                  }},
        // On a map other than the one shown, as her body is not drawn either.
        Disarming{"other_map",
                  [](PlayerData& data) {
                      GetEngineServices().ReleaseMap(data.map);
                      data.map = GetEngineServices().LoadMap("town.map");
                  }},
        Disarming{"peach", [](PlayerData& data) { ArmHeroine(data, "Peach", 1); }},
        Disarming{"dagger", [](PlayerData& data) { ArmHeroine(data, "Wooden Dagger", 1); }}),
    [](const ::testing::TestParamInfo<Disarming>& info) { return std::string(info.param.name); });

// The tables are read at the frame that a sprite file's length allows: where
// it points past a table, no weapon is drawn. Facing left, the spear's stance
// entries start at 22 of 40 and its attack's at 33 of 60.
struct LongPose {
    const char* name;
    int32_t animation;
    int32_t state;
    int32_t firstOutside;
};

void PrintTo(const LongPose& pose, std::ostream* out) {
    *out << pose.name;
}

class LongPoseTest : public WeaponDrawingTest, public ::testing::WithParamInterface<LongPose> {};

TEST_P(LongPoseTest, AFramePastTheTableDrawsNoWeapon) {
    const LongPose& pose = GetParam();
    StandOnGuard("Bronze Spear", kLeft);
    Data().firstButtonInUse = 1;
    ReplaceSprites(Data().weaponAnimations[pose.animation], pose.name, 40);
    ASSERT_NO_FATAL_FAILURE(SetState(pose.state));
    TakeSprites();
    int outside = 0;
    for (int step = 0; step < 45 && Data().state == pose.state; ++step) {
        WorldStep();
        const std::vector<QueuedSprite> queued = TakeSprites();
        if (Data().state != pose.state) {
            break;
        }
        const int32_t frame = CurrentFrame(pose.animation);
        if (frame >= pose.firstOutside) {
            ++outside;
            EXPECT_TRUE(queued.empty()) << "frame " << frame;
        } else {
            EXPECT_EQ(queued.size(), 1u) << "frame " << frame;
        }
    }
    EXPECT_GT(outside, 0) << "no frame reached past the table";
}

INSTANTIATE_TEST_SUITE_P(Poses, LongPoseTest,
                         ::testing::Values(LongPose{"stance", kSpearStance, s::kStand, 18},
                                           LongPose{"attack", kSpearAttack, s::kAttack, 27}),
                         [](const ::testing::TestParamInfo<LongPose>& info) {
                             return std::string(info.param.name);
                         });

// A saved block may hold any facing: one that points outside the tables
// draws no weapon.
class StrangeFacingTest : public WeaponDrawingTest,
                          public ::testing::WithParamInterface<int32_t> {};

TEST_P(StrangeFacingTest, DrawsNoWeapon) {
    StandOnGuard("Bronze Spear", kDown);
    Data().facing = GetParam();
    WorldStep();
    EXPECT_TRUE(TakeSprites().empty());
}

INSTANTIATE_TEST_SUITE_P(Facings, StrangeFacingTest, ::testing::Values(20, -9));

// The reflection: the same sprite mirrored below her feet, half seen, one
// layer lower, split as the sprite is.
TEST_F(WeaponDrawingTest, TheReflectedWeaponIsMirroredBelowHerFeetOneLayerLower) {
    using DrawFunction = void (*)(GameObject*);
    StandOnGuard("Bronze Spear", kUp);
    WorldStep();
    TakeSprites();
    auto reflected =
        reinterpret_cast<DrawFunction>(services().FindPluginFunction("DrawQuessaWeaponReflected"));
    ASSERT_NE(reflected, nullptr);
    reflected(HeroineObject());
    const uint32_t spear = WeaponImage(kSpearSprites, 15);
    const int32_t x = PictureX() + 6;
    const int32_t dy = 11 + CurrentFrame(kSpearStance);
    const int32_t y = PictureY() + 2 * Data().height - dy - services().GetImageHeight(spear);
    EXPECT_EQ(TakeSprites(),
              (std::vector<QueuedSprite>{
                  {"top", spear, x, y, SortX(), SortY() - 1, kHerLayer - 1, 11, 47},
                  {"bottom", spear, x, y, SortX() + 1, SortY() + 1, kHerLayer - 1, 11, 47}}));

    auto straight =
        reinterpret_cast<DrawFunction>(services().FindPluginFunction("DrawQuessaWeapon"));
    ASSERT_NE(straight, nullptr);
    straight(HeroineObject());
    EXPECT_EQ(TakeSprites().at(0).y, PictureY() + dy);
}

// Both tables are cleared whatever they held and hold the entries that place
// the spear and the shuriken; every other entry is zero.
TEST_F(HeroineWeaponsTest, TheStanceAndAttackTablesHoldTheSpearAndShurikenEntries) {
    struct Entry {
        int index;
        WeaponInfo info;
    };
    const Entry stance[] = {
        {16, {23, 21, 6, 32}}, {17, {23, 22, 6, 32}}, {18, {21, 24, 5, 0}},  {19, {21, 25, 5, 0}},
        {20, {6, 11, 15, 47}}, {21, {6, 12, 15, 47}}, {22, {11, 24, 11, 0}}, {23, {11, 25, 11, 0}},
        {24, {9, 4, 0, -1}},   {25, {9, 5, 0, -1}},   {26, {3, 4, 0, 0}},    {27, {3, 5, 0, 0}},
        {28, {-9, 10, 1, -1}}, {29, {-9, 11, 1, -1}}, {30, {-2, 4, 0, 0}},   {31, {-2, 5, 0, 0}},
    };
    const Entry attack[] = {
        {24, {23, 36, 8, 0}}, {25, {20, 53, 8, 0}},  {26, {23, 36, 8, 0}},   {27, {38, 22, 4, 0}},
        {28, {60, 20, 4, 0}}, {29, {38, 22, 4, 0}},  {30, {6, 3, 0, 0}},     {31, {6, -15, 0, 0}},
        {32, {6, 3, 0, 0}},   {33, {-6, 22, 12, 0}}, {34, {-28, 20, 12, 0}}, {35, {-6, 22, 12, 0}},
    };
    const struct {
        const char* fill;
        int size;
        const Entry* entries;
        size_t count;
    } tables[] = {
        {"SetQuessaStanceWeaponInfo", 40, stance, std::size(stance)},
        {"SetQuessaAttackWeaponInfo", 60, attack, std::size(attack)},
    };
    OpenPlayWithHeroine();
    for (const auto& t : tables) {
        SCOPED_TRACE(t.fill);
        using FillFunction = void (*)(WeaponInfo*);
        auto fill = reinterpret_cast<FillFunction>(services().FindPluginFunction(t.fill));
        ASSERT_NE(fill, nullptr);
        // One entry past the table shows that the fill stays within it.
        std::vector<WeaponInfo> table(static_cast<size_t>(t.size) + 1, WeaponInfo{7, 7, 7, 7});
        fill(table.data());
        std::vector<WeaponInfo> expected(table.size(), WeaponInfo{});
        expected.back() = WeaponInfo{7, 7, 7, 7};
        for (size_t i = 0; i < t.count; ++i) {
            expected[static_cast<size_t>(t.entries[i].index)] = t.entries[i].info;
        }
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].dx, expected[i].dx) << i;
            EXPECT_EQ(table[i].dy, expected[i].dy) << i;
            EXPECT_EQ(table[i].frame, expected[i].frame) << i;
            EXPECT_EQ(table[i].split, expected[i].split) << i;
        }
    }
}

}  // namespace
}  // namespace velquin::testing
