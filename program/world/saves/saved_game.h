// Saved games: the whole world of the play mode in one file "save\<name>.sav".
//
// In order: the plug-in references, the maps, the game and the settings
// variables, the names, animations, images, objects, messages, message queues
// and inventories (each a handle table, so handles keep their values), then
// the play mode's own tail fields.
//
// A save goes to a temporary file beside the old one, checked write by write,
// flushed to disk and renamed over it, so a failed save leaves the previous
// one as it was; it first removes the temporaries that killed saves of its
// name left behind; the save is made in memory and written with one write. A
// load reads the file with one read into spare tables before the running world
// is touched, so a damaged, cut short or foreign file changes nothing; a sound
// one's tables then replace the world's. Bytes after the tail are ignored, a plug-in that no longer
// loads is left out (the objects of its kinds load inert) and effect values
// out of range are taken as the nearest ones in range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velquin {

class PlayMode;

// The longest game name of a saved game's file ("save\<name>.sav").
inline constexpr size_t kMaxSavePath = 255;

// The game name of the save's file; empty unless the save name is a plain
// name and the whole name fits kMaxSavePath.
std::string SaveFileName(std::string_view saveName);

// "SAVE" to every object, then the whole world into the file. False when a
// write fails.
bool WriteSavedGame(PlayMode& play, FILE* file);
// Replaces the play mode's world with the saved game in `bytes`; false, with
// the world as it was, unless the bytes begin with a whole saved game.
bool LoadSavedGame(PlayMode& play, std::span<const uint8_t> bytes);

// Saves under the save name; true once the file is safely in place.
bool SaveGame(PlayMode& play, std::string_view saveName);
// Loads the save of that name; false, changing nothing, when it is missing
// or unsound.
bool LoadGame(PlayMode& play, std::string_view saveName);

}  // namespace velquin
