// The plug-in that carries this copy of the monster library: the standard
// plug-in or a monster plug-in, each with a copy of its own. A monster's
// handlers are the exports of the copy that made it, never those of another
// plug-in that exports the same names, and each monster holds a use of that
// plug-in while it lives, so that its handlers outlast the map that loaded
// the plug-in.
#pragma once

#include <string>

#include "plugins/include/game_object.h"

namespace velquin::monster {

// The plain file name of the library this copy was built into ("standard.so");
// empty when it cannot be told.
const std::string& OwnLibraryName();

// The export of that name of this plug-in's own library only; null when the
// library does not define it.
void* OwnExport(const char* exportName);

// Runs the routine of that name of this plug-in's own library, taking the
// object, when the library defines it.
void RunOwnRoutine(const char* routine, GameObject* object);

// One more use of this plug-in, in the play mode's list; false when none was
// taken.
bool HoldOwnPlugin(const GameObject* object);

// Gives back the use HoldOwnPlugin took: the monster's Destroy calls it once,
// as the last thing it does. The plug-in itself is freed only later, between
// world steps, so the call returns safely into the library.
void ReleaseOwnPlugin(const GameObject* object);

}  // namespace velquin::monster
