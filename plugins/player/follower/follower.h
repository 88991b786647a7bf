// The follower: a light ball that trails its owner, hunts monsters near it
// with fireballs and bursts, and can be talked to.
#pragma once

#include <cstdint>

#include "plugins/include/create_params.h"
#include "plugins/include/follower_data.h"
#include "plugins/include/game_object.h"

namespace velquin::player {

// The follower's block, or null when the record holds none of the whole size
// (a saved game can bring any).
FollowerData* FollowerDataOf(GameObject* object);

// Params: owner id, instance name, x, y, layer, conversation name, its node.
void CreateFollowerObject(GameObject* object, const CreateParam* params);
// A follower of no one, named "Bramble", on the caller's map.
void CreateStupidFollower(const GameObject* caller);
void DestroyFollowerObject(GameObject* object);
void StepFollower(GameObject* object, FollowerData& data);
// Brings the follower back within the screen around its owner.
void KeepFollowerOnScreen(const GameObject* object, FollowerData& data);
// The answer to a message; -1 for the names it leaves alone.
int32_t HandleFollowerMessage(GameObject* object, FollowerData& data, const char* message,
                              int32_t sender, MessageValue value);

}  // namespace velquin::player
