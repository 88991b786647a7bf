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
constexpr const char* kWeaponSprites[] = {
    "quessa-glove-stance.npx", "quessa-spear-stance.npx", "quessa-shuriken-stance.npx",
    "quessa-glove-attack.npx", "quessa-spear-attack.npx", "quessa-shuriken-attack.npx"};
constexpr const char* kBirdSprites[] = {"songbird-stand.npx", "songbird-walk.npx",
                                        "songbird-attack.npx", "songbird-hit.npx",
                                        "bird-shadow.npx"};
static_assert(std::size(kWeaponSprites) == std::size(PlayerData{}.weaponAnimations));
static_assert(std::size(kBirdSprites) == std::size(PlayerData{}.birdAnimations));

// Weapon subtypes and the entries of the weapon animations.
constexpr int32_t kSpear = 2;
constexpr int32_t kShuriken = 3;
constexpr int32_t kGloveAttack = 3;
constexpr int32_t kSpearAttack = 4;
constexpr int32_t kShurikenAttack = 5;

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

template <size_t N, size_t M>
void FillTable(WeaponInfo (&table)[N], const TableEntry (&entries)[M]) {
    for (WeaponInfo& info : table) {
        info = {};
    }
    for (const TableEntry& entry : entries) {
        table[entry.index] = entry.info;
    }
}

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

void StartQuessaAttack(GameObject* object) {
    PlayerData* data = PlayerDataOf(object);
    if (data == nullptr) {
        return;
    }
    const ItemType type = TypeOfItem(object, *data, ActingItem(object, *data));
    const EngineServices& services = Services(object);
    if (type.type == kItemWeapon && type.subtype == kSpear) {
        services.ResetAnimation(data->weaponAnimations[kSpearAttack], data->facing);
    } else if (type.type == kItemWeapon && type.subtype == kShuriken) {
        services.ResetAnimation(data->weaponAnimations[kShurikenAttack], data->facing);
    } else {
        data->gloveAttack = os::Random() % kGloveAttacks;
        services.ResetAnimation(data->weaponAnimations[kGloveAttack],
                                data->facing + 4 * data->gloveAttack);
    }
}

}  // namespace velquin::player
