// Writes a character file: each section's length byte, its substituted name
// and its data, then the section "END".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugins/player/character/character_file.h"

namespace velquin::tools {

// The file's bytes; nothing, with the reason in `error`, for a section name
// that the reader would not take back: empty, "END", longer than the reader's
// buffer or holding a zero byte.
std::optional<std::vector<uint8_t>> EncodeCharacterFile(const player::CharacterFile& file,
                                                        std::string& error);

}  // namespace velquin::tools
