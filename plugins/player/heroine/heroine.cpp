/*
 * Builds and takes down the heroine's player object and wraps the common player's step and message
 * handling with her own. SetUpHeroine attaches a zeroed PlayerData block, which the step, the
 * songbird code and the weapon code then share. In a step the common player runs between the
 * songbird's test and the drawing of the weapon, so the weapon follows the state that step leaves
 * behind. Messages pass through her own handling first and then reach the common player, whose
 * answer is returned.
 */
#include "plugins/player/heroine/heroine.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "plugins/include/messages.h"
#include "plugins/include/object_record.h"
#include "plugins/player/character/character_file.h"
#include "plugins/player/ground.h"
#include "plugins/player/heroine/heroine_weapons.h"
#include "plugins/player/heroine/level_notices.h"
#include "plugins/player/heroine/songbird.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_kind.h"
#include "plugins/player/player_messages.h"
#include "plugins/player/player_states.h"

namespace velquin::player {
namespace {

constexpr const char* kCalcQuessa = "CalcQuessa";
constexpr const char* kDestroyQuessa = "DestroyQuessa";
constexpr const char* kMessageQuessa = "MessageQuessa";
constexpr const char* kHandleVariable = "QuessaHandle";
constexpr const char* kInstanceName = "QUESSA_INSTANCE";
constexpr const char* kCharacterFile = "config\\quessa.cfg";
constexpr const char* kMagicPlugin = "magic.dll";
constexpr int32_t kStanceRadius = 250;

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
// Stances come first, then attacks, each as glove, spear, shuriken. The weapon code picks entries
// by these positions (0 to 5), so its constants have to change along with this order.
constexpr const char* kWeaponSprites[] = {
    "quessa-glove-stance.npx", "quessa-spear-stance.npx", "quessa-shuriken-stance.npx",
    "quessa-glove-attack.npx", "quessa-spear-attack.npx", "quessa-shuriken-attack.npx"};
constexpr const char* kBirdSprites[] = {"songbird-stand.npx", "songbird-walk.npx",
                                        "songbird-attack.npx", "songbird-hit.npx",
                                        "bird-shadow.npx"};
// The loops in LoadSprites run to the length of these lists but write into the block's arrays;
// equal sizes keep the writes in bounds and leave no entry unloaded.
static_assert(std::size(kWeaponSprites) == std::size(PlayerData{}.weaponAnimations));
static_assert(std::size(kBirdSprites) == std::size(PlayerData{}.birdAnimations));

// The body loop tests for a null file name and stores 0 for it, so the reserved entry keeps its
// place and the later entries keep their indexes.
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

// Number 0 is used for the block, the party place and the leader together; they have to stay equal
// for her to lead as the member she was added as.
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
    // Zeroed memory matters here: block fields that nothing below assigns start at 0. If the
    // allocation fails, the function returns with the handlers bound and the object's privateData
    // untouched.
    auto* data = static_cast<PlayerData*>(std::calloc(1, sizeof(PlayerData)));
    if (data == nullptr) {
        return;
    }
    object->privateData = data;
    object->privateSize = sizeof(PlayerData);
    // The declaration is followed by a set to the same value, so she starts out of her songbird
    // form even if the variable was already there.
    services.DeclareBoolVariable(kGameScope, kBirdVariable, 0);
    services.SetBoolVariable(kGameScope, kBirdVariable, 0);
    data->character = character;
    LoadSprites(services, *data);
    data->carrying = 0;
    data->stanceRadius = kStanceRadius;
    services.DeclareIntVariable(kGameScope, kHandleVariable, static_cast<int32_t>(object->handle));
    services.SetIntVariable(kGameScope, kHandleVariable, static_cast<int32_t>(object->handle));
    data->controlMode = kDrivenByDevice;
    data->inputDevice = 0;
    // A name id of 0 stands for no name. An existing one is released before the new id replaces
    // it, as it could not be reached from the object afterwards.
    if (object->instanceName != 0) {
        services.ReleaseName(object->instanceName);
    }
    object->instanceName = services.AddName(kInstanceName);
    LoadPictureOffsets(kCharacterFile, object);
    data->level = 0;
    LoadExpGain(object, kCharacterFile);
    JoinPartyAsLeader(services, object, *data);
    // Both calls clear and refill a whole table through a bare pointer, taking the length from
    // PlayerData's own arrays, so they have to be given those full arrays.
    SetQuessaStanceWeaponInfo(data->stanceTable);
    SetQuessaAttackWeaponInfo(data->attackTable);
    services.LoadPlugin(kMagicPlugin);
}

void TearDownHeroine(GameObject* object) {
    const EngineServices& services = Services(object);
    // The block may be null when the set-up could not allocate it, so the handles are read only
    // behind this test, and before FreeRecordBlock gives the block back.
    if (PlayerData* data = PlayerDataOf(object)) {
        for (uint32_t animation : data->weaponAnimations) {
            services.ReleaseAnimation(animation);
        }
        for (uint32_t animation : data->birdAnimations) {
            services.ReleaseAnimation(animation);
        }
    }
    DestroyPlayerObject(object);
    FreeRecordBlock(object);
    services.UnloadPlugin(kMagicPlugin);
}

// The order matters: the songbird test sees her as she was before the common step, while the
// weapon is placed from the position, state and picture offsets left by the calls before it. The
// weapon call needs no test for the songbird form, since it queues nothing while she is a bird.
void StepHeroine(GameObject* object, PlayerData& data) {
    if (IsBird(data)) {
        QuessaTestBird(object, data);
    }
    StepPlayer(object, data);
    StepSongbird(object, data);
    DrawQuessaWeapon(object, data);
}

int32_t HandleHeroineMessage(GameObject* object, PlayerData& data, const char* message,
                             int32_t sender, MessageValue value) {
    HandleSongbirdMessage(object, data, message);
    // The notice is handled before the common player receives the same message, so AnnounceLevel
    // sees the block as it was before that handler runs. The message is not used up here and is
    // still passed on below.
    if (std::strcmp(message, msg::kIncXp) == 0) {
        AnnounceLevel(object, data, static_cast<int32_t>(value));
    }
    return HandlePlayerMessage(object, data, message, sender, value);
}

}  // namespace velquin::player
