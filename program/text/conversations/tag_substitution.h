// Substitution tags in the texts the player reads: names between '%'
// characters, replaced in place just before a text is shown by words that
// agree with the current speaker's sex, by the speaker's name, or by the value
// of the game's string variable of that name. Tags are case-insensitive; "%%"
// gives one '%'.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velquin {

// The buffer a substituted text is written into: at most 254 characters and
// the terminating 0.
inline constexpr size_t kTaggedTextSize = 255;
// The longest tag name that can name anything; a longer tag disappears.
inline constexpr size_t kLongestTagName = 15;

// The program-wide speaker, 0 until set: the party member whose words and
// name the tags give.
void SetSpeaker(uint32_t object);
uint32_t GetSpeaker();

// Replaces the tags of the text in place and returns the text. The buffer
// must hold kTaggedTextSize bytes: no more are ever written, so a longer
// result stops at 254 characters. The speaker counts only when it is an
// object of class "PLAYERCLASS" whose private block is a whole player block;
// without such a speaker (none, a handle that names no object, another kind
// of object) the text stays as it is.
char* SubstituteTextTags(char* text);

}  // namespace velquin
