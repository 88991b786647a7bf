// The Player plug-in: the character that the user steers, the follower that
// trails it, and the exports that their objects' handlers are bound to by name.
#include <cstdlib>

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"
#include "plugins/include/object_record.h"
#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"
#include "plugins/player/character/character_file.h"
#include "plugins/player/follower/follower.h"
#include "plugins/player/heroine/heroine.h"
#include "plugins/player/heroine/heroine_weapons.h"
#include "plugins/player/heroine/songbird.h"
#include "plugins/player/player_kind.h"
#include "plugins/player/player_messages.h"
#include "plugins/player/player_states.h"
#include "plugins/player/special_states.h"

namespace {

using velquin::GameObject;
using velquin::MessageValue;
using velquin::PlayerData;
using velquin::player::PlayerDataOf;

// GetDLLInfo passes this array's length as a literal 3, so a word added or taken away here means
// changing that number too.
const char* const kWords[] = {"Happy", "Pungent", "Orange"};
// Only this creator is announced as a kind; CreateQuessa and CreateFollower are exported without
// an entry. The name shares its index with its description in kKinds, and the literal 1 in
// GetDLLInfo counts them.
const char* const kCreateNames[] = {"CreatePlayer"};
// The order matters: CreatePlayer reads Character as parameter 0, its index here.
const char* const kPlayerProperties[] = {"Character"};
const uint32_t kPlayerTypes[] = {velquin::kPropertyInteger};
// The leading 1 is the number of properties. A second one would need an entry in both the name and
// the type array, and a 2 here.
const velquin::KindInfo kKinds[] = {{1, kPlayerProperties, kPlayerTypes}};

}  // namespace

// The arrays handed out have static storage, so they are still there after this call returns.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {3, kWords, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreatePlayer(GameObject* object, const velquin::CreateParam* params) {
    velquin::player::CreatePlayerObject(object, velquin::ParamInt(params, 0));
}

// The handler of a member without the heroine's set-up, whose block the
// kind allocated too.
VELQUIN_EXPORT void DestroyPlayer(GameObject* object) {
    // The order is fixed: this call releases what the player holds but leaves the block standing,
    // and only then may the block itself be freed.
    velquin::player::DestroyPlayerObject(object);
    velquin::FreeRecordBlock(object);
}

// Bind looks this handler up by the text in kCalcPlayer, so the export and that constant must keep
// the same spelling. An object without a player block is passed over.
VELQUIN_EXPORT void CalcPlayer(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::StepPlayer(object, *data);
    }
}

VELQUIN_EXPORT int32_t MessagePlayer(GameObject* object, const char* message, int32_t sender,
                                     MessageValue value) {
    PlayerData* data = PlayerDataOf(object);
    // A null message has to stop here, because HandlePlayerMessage compares the name with strcmp.
    // The -1 is the same answer that an unlisted name gets.
    if (data == nullptr || message == nullptr) {
        return -1;
    }
    // The value goes on at full width and is cut to its low 32 bits inside: 0x100000005 reaches a
    // handler as 5.
    return velquin::player::HandlePlayerMessage(object, *data, message, sender, value);
}

VELQUIN_EXPORT void PlayerSetState(GameObject* object, int32_t state) {
    if (PlayerData* data = PlayerDataOf(object)) {
        // This does more than store the number: EnterState keeps the old state in previousState,
        // stops the screen shake and runs the entry work, such as setting the speed to 3 for a
        // walk. A state without a case is still stored.
        velquin::player::EnterState(object, *data, state);
    }
}

VELQUIN_EXPORT void CreateQuessa(GameObject* object, const velquin::CreateParam* params) {
    velquin::player::SetUpHeroine(object, velquin::ParamInt(params, 0));
}

// Unlike DestroyPlayer, this makes no FreeRecordBlock call of its own; TearDownHeroine is the only
// step.
VELQUIN_EXPORT void DestroyQuessa(GameObject* object) {
    velquin::player::TearDownHeroine(object);
}

VELQUIN_EXPORT void CalcQuessa(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::StepHeroine(object, *data);
    }
}

VELQUIN_EXPORT int32_t MessageQuessa(GameObject* object, const char* message, int32_t sender,
                                     MessageValue value) {
    PlayerData* data = PlayerDataOf(object);
    if (data == nullptr || message == nullptr) {
        return -1;
    }
    return velquin::player::HandleHeroineMessage(object, *data, message, sender, value);
}

VELQUIN_EXPORT void StartQuessaAttack(GameObject* object) {
    // The qualification is needed: a bare StartQuessaAttack would name this export and call itself
    // without end. Entering the attack state runs the same inner function, then also halts the
    // player, deals with a thrown weapon and plays the whoosh.
    velquin::player::StartQuessaAttack(object);
}

VELQUIN_EXPORT void DrawQuessaWeapon(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::DrawQuessaWeapon(object, *data);
    }
}

VELQUIN_EXPORT void DrawQuessaWeaponReflected(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::DrawQuessaWeaponReflected(object, *data);
    }
}

VELQUIN_EXPORT void SetQuessaStanceWeaponInfo(velquin::WeaponInfo* table) {
    velquin::player::SetQuessaStanceWeaponInfo(table);
}

VELQUIN_EXPORT void SetQuessaAttackWeaponInfo(velquin::WeaponInfo* table) {
    velquin::player::SetQuessaAttackWeaponInfo(table);
}

// The file name comes first here, but second in LoadExpGain.
VELQUIN_EXPORT int32_t LoadPictureOffsets(const char* fileName, GameObject* object) {
    return velquin::player::LoadPictureOffsets(fileName, object);
}

VELQUIN_EXPORT void LoadExpGain(GameObject* object, const char* fileName) {
    // GainExperience makes this same call with the character's own file once xp has reached
    // nextLevelXp.
    velquin::player::LoadExpGain(object, fileName);
}

// The special states, for the inventory's potions as much as for the player.
VELQUIN_EXPORT void StartSpecialState(GameObject* object, int32_t slot, int32_t ms) {
    if (PlayerData* data = PlayerDataOf(object)) {
        // The time is passed on as given. The message handlers come this way only with a value
        // above 0, and end the state for 0 or less.
        velquin::player::StartSpecialState(object, *data, slot, ms);
    }
}

VELQUIN_EXPORT void EndSpecialState(GameObject* object, int32_t slot) {
    if (PlayerData* data = PlayerDataOf(object)) {
        // Sleep and the message handlers first check that the slot is active; this export passes
        // the slot on without that test. Sleep's loop shows the range of slots: 0 up to
        // special_state::kCount - 1.
        velquin::player::EndSpecialState(*data, slot);
    }
}

VELQUIN_EXPORT void HandlePlayerSpecialStates(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::HandlePlayerSpecialStates(object, *data);
    }
}

VELQUIN_EXPORT int32_t PlayerSpecialStateFrameColor(GameObject* object) {
    PlayerData* data = PlayerDataOf(object);
    // Without a player block the answer is 0.
    return data != nullptr ? velquin::player::PlayerSpecialStateFrameColor(object, *data) : 0;
}

// The follower, a light ball created at run time beside its owner.
VELQUIN_EXPORT void CreateFollower(GameObject* object, const velquin::CreateParam* params) {
    velquin::player::CreateFollowerObject(object, params);
}

VELQUIN_EXPORT void CreateStupid(GameObject* object) {
    velquin::player::CreateStupidFollower(object);
}

VELQUIN_EXPORT void DestroyFollower(GameObject* object) {
    velquin::player::DestroyFollowerObject(object);
}

VELQUIN_EXPORT void CalcFollower(GameObject* object) {
    // A follower has its own block type, read through FollowerDataOf. BringOthersAlong tells the
    // two apart by PlayerDataOf answering null, and then sends the handle of the loaded map
    // instead of the file's name.
    if (velquin::FollowerData* data = velquin::player::FollowerDataOf(object)) {
        velquin::player::StepFollower(object, *data);
    }
}

VELQUIN_EXPORT int32_t MessageFollower(GameObject* object, const char* message, int32_t sender,
                                       MessageValue value) {
    velquin::FollowerData* data = velquin::player::FollowerDataOf(object);
    // The same guard as in MessagePlayer: no block or no name gives -1 before anything is read.
    if (data == nullptr || message == nullptr) {
        return -1;
    }
    return velquin::player::HandleFollowerMessage(object, *data, message, sender, value);
}

VELQUIN_EXPORT void CheckFollowerOnScreen(GameObject* object) {
    if (velquin::FollowerData* data = velquin::player::FollowerDataOf(object)) {
        velquin::player::KeepFollowerOnScreen(object, *data);
    }
}

// The songbird form's parts, for the heroine's step and for anyone who draws
// her as the bird.
VELQUIN_EXPORT void QuessaTestBird(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::QuessaTestBird(object, *data);
    }
}

VELQUIN_EXPORT void DrawQuessaBird(GameObject* object) {
    if (PlayerData* data = PlayerDataOf(object)) {
        velquin::player::DrawQuessaBird(object, *data);
    }
}
