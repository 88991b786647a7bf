/*
 * Builds and takes down the heroine's player object and chooses the pictures of her weapon poses.
 * SetUpHeroine hangs a zeroed PlayerData block on the object and fills it with animations, tables
 * and control settings; the drawing functions then work from that block. StartQuessaAttack rewinds
 * an attack's sequence, and DrawQuessaAttack shows that sequence until it is done and then puts
 * her back in the stand state. Both get their pose from AttackPose, so they address the same
 * sequence as long as the acting item, facing and glove set stay the same.
 */
#include "plugins/player/heroine.h"

#include <cstdlib>
#include <iterator>

#include "os/system/random.h"
#include "plugins/player/character_file.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_kind.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr const char* kCalcQuessa = "CalcQuessa";
constexpr const char* kDestroyQuessa = "DestroyQuessa";
constexpr const char* kMessageQuessa = "MessageQuessa";
constexpr const char* kIsBirdVariable = "QuessaIsBird";
constexpr const char* kHandleVariable = "QuessaHandle";
constexpr const char* kInstanceName = "QUESSA_INSTANCE";
constexpr const char* kCharacterFile = "config\\quessa.cfg";
constexpr const char* kMagicPlugin = "magic.dll";
constexpr int32_t kStanceRadius = 250;
constexpr int32_t kGloveAttacks = 3;

// The sprite file of each entry of the block's animations; the reserved
// entry has none.
constexpr const char* kBodySprites[player_animation::kCount] = {"quessastand.npx",
                                                                "quessastand.npx",
                                                                "quessawalk.npx",
                                                                "quessawalk.npx",
                                                                "quessa-hit01b.npx",
                                                                "quessa-pick.npx",
                                                                "quessa-hold-stand.npx",
                                                                "quessa-hold-walk.npx",
                                                                "quessa-throw.npx",
                                                                "quessa-magic.npx",
                                                                "quessa-hit01a.npx",
                                                                "quessa-die.npx",
                                                                nullptr,
                                                                "quessa-climb.npx",
                                                                "quessa-fall.npx",
                                                                "quessa-push.npx",
                                                                "quessa-weapon.npx"};
// The order is fixed by the entry constants below: three stances (0 to 2), then the three attacks
// in the same weapon order (3 to 5). Moving a file name here means changing those constants too.
constexpr const char* kWeaponSprites[] = {
    "quessa-glove-stance.npx", "quessa-spear-stance.npx", "quessa-shuriken-stance.npx",
    "quessa-glove-attack.npx", "quessa-spear-attack.npx", "quessa-shuriken-attack.npx"};
constexpr const char* kBirdSprites[] = {"songbird-stand.npx", "songbird-walk.npx",
                                        "songbird-attack.npx", "songbird-hit.npx",
                                        "bird-shadow.npx"};
// LoadSprites counts by these lists while writing into the block's arrays, so a list longer than
// its array would write past the end, and a shorter one would leave entries at 0.
static_assert(std::size(kWeaponSprites) == std::size(PlayerData{}.weaponAnimations));
static_assert(std::size(kBirdSprites) == std::size(PlayerData{}.birdAnimations));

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
    // For the spear and the shuriken this is the facing alone; the glove attack adds four per
    // attack set.
    int32_t sequence;
    PictureOffset offset;
};

// Both fields have to match, because a subtype number identifies a spear or a shuriken only within
// the weapon type.
bool IsWeapon(const ItemType& type, int32_t subtype) {
    return type.type == kItemWeapon && type.subtype == subtype;
}

// Besides returning the image, this overwrites the block's current picture offsets, so image and
// offsets change together. Calling it just to look up an image would shift whatever is placed by
// those offsets.
uint32_t ShowPose(const GameObject* object, PlayerData& data, const WeaponPose& pose) {
    data.pictureOffsetX = pose.offset.x;
    data.pictureOffsetY = pose.offset.y;
    return Services(object).GetAnimationImage(data.weaponAnimations[pose.animation], pose.sequence);
}

// The glove is the fallback: an item that is neither spear nor shuriken, weapon or not, gets the
// glove attack.
WeaponPose AttackPose(const PlayerData& data, const ItemType& type) {
    if (IsWeapon(type, kSpear)) {
        return {kSpearAttack, data.facing, kSpearOffset};
    }
    if (IsWeapon(type, kShuriken)) {
        return {kShurikenAttack, data.facing, kAttackOffset};
    }
    // The glove sprite holds its attack sets one after another, four facings to a set: facing 2 in
    // set 1 gives sequence 2 + 4 * 1 = 6.
    return {kGloveAttack, data.facing + 4 * data.gloveAttack, kAttackOffset};
}

// Where the weapon sprite sits against the body, per facing and frame.
struct TableEntry {
    int32_t index;
    WeaponInfo info;
};
// Indexed by (facing + 4 * subtype) * 2 + frame, with two frames to a stance. The spear, subtype
// 2, therefore starts at (0 + 8) * 2 = 16 and the shuriken, subtype 3, at (0 + 12) * 2 = 24. Index
// 19 is the spear at facing 1, frame 1.
constexpr TableEntry kStanceEntries[] = {
    {16, {23, 21, 6, 32}}, {17, {23, 22, 6, 32}}, {18, {21, 24, 5, 0}},  {19, {21, 25, 5, 0}},
    {20, {6, 11, 15, 47}}, {21, {6, 12, 15, 47}}, {22, {11, 24, 11, 0}}, {23, {11, 25, 11, 0}},
    {24, {9, 4, 0, -1}},   {25, {9, 5, 0, -1}},   {26, {3, 4, 0, 0}},    {27, {3, 5, 0, 0}},
    {28, {-9, 10, 1, -1}}, {29, {-9, 11, 1, -1}}, {30, {-2, 4, 0, 0}},   {31, {-2, 5, 0, 0}},
};
// Indexed by (facing + 4 * subtype) * 3 + frame, with three frames to an attack. Entries 24 to 35
// are the spear's four facings; index 31 is facing 2, frame 1, since (2 + 8) * 3 + 1 = 31.
constexpr TableEntry kAttackEntries[] = {
    {24, {23, 36, 8, 0}}, {25, {20, 53, 8, 0}},  {26, {23, 36, 8, 0}},   {27, {38, 22, 4, 0}},
    {28, {60, 20, 4, 0}}, {29, {38, 22, 4, 0}},  {30, {6, 3, 0, 0}},     {31, {6, -15, 0, 0}},
    {32, {6, 3, 0, 0}},   {33, {-6, 22, 12, 0}}, {34, {-28, 20, 12, 0}}, {35, {-6, 22, 12, 0}},
};

// Clears the whole table first, so an index without an entry reads as all zeros. The entry indexes
// are not checked against N, so a new entry has to lie within the block's table.
template <size_t N, size_t M>
void FillTable(WeaponInfo (&table)[N], const TableEntry (&entries)[M]) {
    for (WeaponInfo& info : table) {
        info = {};
    }
    for (const TableEntry& entry : entries) {
        table[entry.index] = entry.info;
    }
}

// An animation handle of 0 marks an entry without a sprite, as for the reserved body entry;
// DrawQuessaAttack relies on the same meaning.
void LoadSprites(const EngineServices& services, PlayerData& data) {
    for (int32_t i = 0; i < player_animation::kCount; ++i) {
        data.animations[i] =
            kBodySprites[i] != nullptr ? services.CreateAnimation(kBodySprites[i]) : 0;
    }
    for (size_t i = 0; i < std::size(kWeaponSprites); ++i) {
        data.weaponAnimations[i] = services.CreateAnimation(kWeaponSprites[i]);
    }
    for (size_t i = 0; i < std::size(kBirdSprites); ++i) {
        data.birdAnimations[i] = services.CreateAnimation(kBirdSprites[i]);
    }
}

// She takes number 0 in the block and in the party alike, and the player count is set to one
// rather than raised.
void JoinPartyAsLeader(const EngineServices& services, GameObject* object, PlayerData& data) {
    data.partyNumber = 0;
    services.AddPartyMember(0, object->handle);
    services.SetPartyLeader(0, object->handle);
    services.SetPlayerCount(1);
}

}  // namespace

void SetUpHeroine(GameObject* object, int32_t character) {
    const EngineServices& services = Services(object);
    Bind(object, kCalcQuessa, object->calc, object->calcName);
    Bind(object, kDestroyQuessa, object->destroy, object->destroyName);
    Bind(object, kMessageQuessa, object->message, object->messageName);
    auto* data = static_cast<PlayerData*>(std::calloc(1, sizeof(PlayerData)));
    // Without a block the set-up ends here: the handlers are bound, but no variable is declared,
    // no sprite loaded and no party joined. StartQuessaAttack and TearDownHeroine test the block
    // for null before reading it.
    if (data == nullptr) {
        return;
    }
    object->privateData = data;
    object->privateSize = sizeof(PlayerData);
    services.DeclareBoolVariable(kGameScope, kIsBirdVariable, 0);
    services.SetBoolVariable(kGameScope, kIsBirdVariable, 0);
    data->character = character;
    LoadSprites(services, *data);
    data->carrying = 0;
    data->stanceRadius = kStanceRadius;
    services.DeclareIntVariable(kGameScope, kHandleVariable, static_cast<int32_t>(object->handle));
    services.SetIntVariable(kGameScope, kHandleVariable, static_cast<int32_t>(object->handle));
    data->controlMode = kDrivenByDevice;
    data->inputDevice = 0;
    // The old name is given back before its id is overwritten, since the object holds the only id
    // used here to release it; 0 means there was none.
    if (object->instanceName != 0) {
        services.ReleaseName(object->instanceName);
    }
    object->instanceName = services.AddName(kInstanceName);
    LoadPictureOffsets(kCharacterFile, object);
    data->level = 0;
    LoadExpGain(object, kCharacterFile);
    JoinPartyAsLeader(services, object, *data);
    FillTable(data->stanceTable, kStanceEntries);
    FillTable(data->attackTable, kAttackEntries);
    services.LoadPlugin(kMagicPlugin);
}

// The animation handles live in the block, so they are released before FreeBlock. Only the weapon
// and songbird sets are released here directly; the rest goes through the common player's
// tear-down.
void TearDownHeroine(GameObject* object) {
    const EngineServices& services = Services(object);
    if (PlayerData* data = PlayerDataOf(object)) {
        for (uint32_t animation : data->weaponAnimations) {
            services.ReleaseAnimation(animation);
        }
        for (uint32_t animation : data->birdAnimations) {
            services.ReleaseAnimation(animation);
        }
    }
    DestroyPlayerObject(object);
    FreeBlock(object);
    services.UnloadPlugin(kMagicPlugin);
}

uint32_t DrawQuessaAttack(GameObject* object, PlayerData& data) {
    const WeaponPose pose = AttackPose(data, TypeOfItem(object, data, ActingItem(object, data)));
    const uint32_t image = ShowPose(object, data, pose);
    const uint32_t animation = data.weaponAnimations[pose.animation];
    // A missing animation has nothing to play: the attack is over at once.
    if (animation == 0 || Services(object).IsAnimationDone(animation, pose.sequence)) {
        // The image was fetched before the state changes and is still returned, so the step that
        // ends the attack shows an attack picture and not an empty one.
        EnterState(object, data, player_state::kStand);
    }
    return image;
}

// The glove and shuriken stances use the stand's offsets from the block, while the spear brings
// its own. An item that is neither spear nor shuriken gives the glove stance.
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
    // The glove set has to be drawn before AttackPose runs, because the sequence depends on it.
    // Otherwise the old set would be rewound while DrawQuessaAttack plays the new one. It is drawn
    // once per attack, so the set does not change midway.
    if (!IsWeapon(type, kSpear) && !IsWeapon(type, kShuriken)) {
        data->gloveAttack = os::Random() % kGloveAttacks;
    }
    const WeaponPose pose = AttackPose(*data, type);
    Services(object).ResetAnimation(data->weaponAnimations[pose.animation], pose.sequence);
}

}  // namespace velquin::player
