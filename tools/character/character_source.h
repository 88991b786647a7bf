// The readable source of a character file: one "NAME = values" line for each
// section, in file order; the section END is added after the last one.
//
//   # comment
//   STAND = 0 -4             (an animation: picture offset x and y)
//   LVL1 = xp 0 hp 30 mp 10 str 6 defense 4 dex 8 evade 6 magic-def 3 magic-str 4 next 100
//   NOTE =                   (any other name: a section without data)
//
// A level line names its ten fields in that order: the XP needed, the eight
// values from 0 to 255, and the XP needed for the level after. Names are
// taken without the blanks around them, exactly as spelt. The dump writes
// this form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/player/character/character_file.h"

namespace velquin::tools {

// The sections of the source; nothing, with "line N: " and the reason in
// `error`, for the first line it cannot take.
std::optional<player::CharacterFile> ParseCharacterSource(std::string_view source,
                                                          std::string& error);

// The sections in the readable form.
std::string FormatCharacterSource(const player::CharacterFile& file);

}  // namespace velquin::tools
