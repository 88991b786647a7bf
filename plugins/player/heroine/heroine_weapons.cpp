#include "plugins/player/heroine/heroine_weapons.h"

#include <algorithm>
#include <iterator>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/player/character/character_file.h"
#include "plugins/player/ground.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr int32_t kGloveAttacks = 3;
// The tables hold, per subtype and facing, an entry for each frame of the
// stance and of the attack.
constexpr int32_t kFacings = 4;
constexpr int32_t kStanceFrames = 2;
constexpr int32_t kAttackFrames = 3;
// The weapon sorts against her feet, just behind or just in front of her.
constexpr int32_t kFeetX = 16;
constexpr int32_t kFeetY = 64;
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kDrawHalf = 2;
constexpr int32_t kDrawHalfReflected = 11;

// Weapon subtypes and the entries of the weapon animations.
constexpr int32_t kSpear = 2;
constexpr int32_t kShuriken = 3;
constexpr int32_t kGloveStance = 0;
constexpr int32_t kSpearStance = 1;
constexpr int32_t kShurikenStance = 2;
constexpr int32_t kGloveAttack = 3;
constexpr int32_t kSpearAttack = 4;
constexpr int32_t kShurikenAttack = 5;
// Where the spear's pictures sit against the frame, and the others' attacks.
constexpr PictureOffset kSpearOffset = {-32, -16};
constexpr PictureOffset kAttackOffset = {-16, 0};

// A weapon pose: the entry of the weapon animations, its sequence and the
// picture offsets that go with it.
struct WeaponPose {
    int32_t animation;
    int32_t sequence;
    PictureOffset offset;
};

bool IsWeapon(const ItemType& type, int32_t subtype) {
    return type.type == kItemWeapon && type.subtype == subtype;
}

uint32_t ShowPose(const GameObject* object, PlayerData& data, const WeaponPose& pose) {
    data.pictureOffsetX = pose.offset.x;
    data.pictureOffsetY = pose.offset.y;
    return Services(object).GetAnimationImage(data.weaponAnimations[pose.animation], pose.sequence);
}

WeaponPose AttackPose(const PlayerData& data, const ItemType& type) {
    if (IsWeapon(type, kSpear)) {
        return {kSpearAttack, data.facing, kSpearOffset};
    }
    if (IsWeapon(type, kShuriken)) {
        return {kShurikenAttack, data.facing, kAttackOffset};
    }
    return {kGloveAttack, data.facing + 4 * data.gloveAttack, kAttackOffset};
}

// Where the weapon sprite sits against the body, per facing and frame.
struct TableEntry {
    int32_t index;
    WeaponInfo info;
};
constexpr TableEntry kStanceEntries[] = {
    {16, {23, 21, 6, 32}}, {17, {23, 22, 6, 32}}, {18, {21, 24, 5, 0}},  {19, {21, 25, 5, 0}},
    {20, {6, 11, 15, 47}}, {21, {6, 12, 15, 47}}, {22, {11, 24, 11, 0}}, {23, {11, 25, 11, 0}},
    {24, {9, 4, 0, -1}},   {25, {9, 5, 0, -1}},   {26, {3, 4, 0, 0}},    {27, {3, 5, 0, 0}},
    {28, {-9, 10, 1, -1}}, {29, {-9, 11, 1, -1}}, {30, {-2, 4, 0, 0}},   {31, {-2, 5, 0, 0}},
};
constexpr TableEntry kAttackEntries[] = {
    {24, {23, 36, 8, 0}}, {25, {20, 53, 8, 0}},  {26, {23, 36, 8, 0}},   {27, {38, 22, 4, 0}},
    {28, {60, 20, 4, 0}}, {29, {38, 22, 4, 0}},  {30, {6, 3, 0, 0}},     {31, {6, -15, 0, 0}},
    {32, {6, 3, 0, 0}},   {33, {-6, 22, 12, 0}}, {34, {-28, 20, 12, 0}}, {35, {-6, 22, 12, 0}},
};

template <size_t M>
void FillTable(WeaponInfo* table, size_t size, const TableEntry (&entries)[M]) {
    std::fill_n(table, size, WeaponInfo{});
    for (const TableEntry& entry : entries) {
        table[entry.index] = entry.info;
    }
}

// The table's entry at `index`, or none when the index falls outside the
// table: the frame comes from a sprite file and the facing from the block,
// and either may be anything.
template <size_t N>
const WeaponInfo* EntryAt(const WeaponInfo (&table)[N], int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(N) ? &table[index] : nullptr;
}

// The entry that places the spear or the shuriken in her pose this step: her
// attack's current frame, or her stance's while she is on guard; none for
// any other weapon or pose.
const WeaponInfo* WeaponEntry(const GameObject* object, const PlayerData& data,
                              const ItemType& type) {
    const bool spear = IsWeapon(type, kSpear);
    if (!spear && !IsWeapon(type, kShuriken)) {
        return nullptr;
    }
    const EngineServices& services = Services(object);
    const int64_t row = int64_t{data.facing} + int64_t{kFacings} * type.subtype;
    if (data.state == player_state::kAttack) {
        const uint32_t attack = data.weaponAnimations[spear ? kSpearAttack : kShurikenAttack];
        return EntryAt(data.attackTable, row * kAttackFrames + services.GetAnimationCurrentFrame(
                                                                   attack, data.facing));
    }
    if (data.state == player_state::kStand && data.stanceDrawn != 0) {
        const uint32_t stance = data.weaponAnimations[spear ? kSpearStance : kShurikenStance];
        return EntryAt(data.stanceTable, row * kStanceFrames + services.GetAnimationCurrentFrame(
                                                                   stance, data.facing));
    }
    return nullptr;
}

// The whole part of a coordinate moved by a whole number of pixels.
int32_t WholeAt(float position, int64_t shift) {
    return Whole(position + static_cast<float>(Clamped(shift)));
}

// Queues the acting item's weapon sprite against her body: as the entry of
// her pose places it, or mirrored below her feet a layer lower, as water
// reflects it. The item's "GETSTATE" answer names the sprite's sequence.
void QueueWeapon(GameObject* object, PlayerData& data, bool reflected) {
    const EngineServices& services = Services(object);
    const uint32_t sprites = data.animations[player_animation::kWeaponSprites];
    if (IsBird(data) || sprites == 0 || data.map != services.GetCurrentMap()) {
        return;
    }
    const uint32_t item = ActingItem(object, data);
    if (item == 0) {
        return;
    }
    const int32_t sequence =
        services.SendObjectMessage(item, msg::kGetState, static_cast<int32_t>(object->handle), 0);
    const WeaponInfo* entry = WeaponEntry(object, data, TypeOfItem(object, data, item));
    if (entry == nullptr) {
        return;
    }
    const uint32_t image = services.GetAnimationFrameImage(sprites, sequence, entry->frame);
    if (image == 0) {
        return;
    }
    int32_t x = WholeAt(data.x, int64_t{data.pictureOffsetX} + entry->dx);
    int32_t y = WholeAt(data.y, int64_t{data.pictureOffsetY} + entry->dy);
    if (reflected) {
        y = WholeAt(data.y, int64_t{data.pictureOffsetY} + 2 * int64_t{data.height} - entry->dy -
                                services.GetImageHeight(image));
    }
    const int32_t kind = reflected                                          ? kDrawHalfReflected
                         : HasSpecialState(data, special_state::kInvisible) ? kDrawHalf
                                                                            : kDrawTransparent;
    const int32_t layer = reflected ? Subtract(data.layer, 1) : data.layer;
    const int32_t sortX = WholeAt(data.x, int64_t{data.pictureOffsetX} + kFeetX);
    const int32_t sortY = WholeAt(data.y, int64_t{data.pictureOffsetY} + kFeetY);
    const int32_t behind = Subtract(sortY, 1);
    const int32_t inFront = Add(sortY, 1);
    if (entry->split == 0) {
        services.QueueSprites(1, &image, &x, &y, sortX, behind, layer, kind, 0);
    } else if (entry->split < 0) {
        services.QueueSprites(1, &image, &x, &y, sortX, inFront, layer, kind, 0);
    } else {
        services.QueueSpritesTop(1, &image, &x, &y, &kind, sortX, behind, layer, entry->split, 0);
        services.QueueSpritesBottom(1, &image, &x, &y, &kind, Add(sortX, 1), inFront, layer,
                                    entry->split, 0);
    }
}

}  // namespace

void SetQuessaStanceWeaponInfo(WeaponInfo* table) {
    FillTable(table, std::size(PlayerData{}.stanceTable), kStanceEntries);
}

void SetQuessaAttackWeaponInfo(WeaponInfo* table) {
    FillTable(table, std::size(PlayerData{}.attackTable), kAttackEntries);
}

uint32_t DrawQuessaAttack(GameObject* object, PlayerData& data) {
    const WeaponPose pose = AttackPose(data, TypeOfItem(object, data, ActingItem(object, data)));
    const uint32_t image = ShowPose(object, data, pose);
    const uint32_t animation = data.weaponAnimations[pose.animation];
    // A missing animation has nothing to play: the attack is over at once.
    if (animation == 0 || Services(object).IsAnimationDone(animation, pose.sequence)) {
        EnterState(object, data, player_state::kStand);
    }
    return image;
}

uint32_t DrawQuessaStance(GameObject* object, PlayerData& data) {
    const ItemType type = TypeOfItem(object, data, ButtonItem(object, data, data.firstButtonItem));
    const PictureOffset stand = data.pictureOffsets[picture_offset::kStand];
    if (IsWeapon(type, kSpear)) {
        return ShowPose(object, data, {kSpearStance, data.facing, kSpearOffset});
    }
    if (IsWeapon(type, kShuriken)) {
        return ShowPose(object, data, {kShurikenStance, data.facing, stand});
    }
    return ShowPose(object, data, {kGloveStance, data.facing, stand});
}

void StartQuessaAttack(GameObject* object) {
    PlayerData* data = PlayerDataOf(object);
    if (data == nullptr) {
        return;
    }
    const ItemType type = TypeOfItem(object, *data, ActingItem(object, *data));
    if (!IsWeapon(type, kSpear) && !IsWeapon(type, kShuriken)) {
        data->gloveAttack = os::Random() % kGloveAttacks;
    }
    const WeaponPose pose = AttackPose(*data, type);
    Services(object).ResetAnimation(data->weaponAnimations[pose.animation], pose.sequence);
}

void DrawQuessaWeapon(GameObject* object, PlayerData& data) {
    QueueWeapon(object, data, false);
}

void DrawQuessaWeaponReflected(GameObject* object, PlayerData& data) {
    QueueWeapon(object, data, true);
}

}  // namespace velquin::player
