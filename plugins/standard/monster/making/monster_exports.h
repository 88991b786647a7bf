// The monster library's exports that its own files call: each plug-in built
// with the library exports them under these names.
#pragma once

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"
#include "plugins/include/plugin_export.h"

// The Create export of the kind "Monster".
VELQUIN_EXPORT void CreateMonster(velquin::GameObject* object, const velquin::CreateParam* params);

// Fills the statistics and the loot of the monster whose block begins with a
// MonsterData, from its type's stats file; a null object does nothing.
VELQUIN_EXPORT void GetMonsterStats(velquin::GameObject* object);
