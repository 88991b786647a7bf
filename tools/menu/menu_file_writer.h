// The whole menu file, in version 2 or, when asked, version 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/text/menus/menu_file.h"

namespace velquin::tools {

inline constexpr int32_t kMenuFileVersion = 2;

// The file's bytes, its strings substituted. Any version above 1 is laid out
// as version 2; version 1 has no library, function or callback names. Nothing,
// with the reason in `error`, for a version below 1, a string longer than 255
// bytes, or names that version 1 cannot hold.
std::optional<std::vector<uint8_t>> EncodeMenuFile(const MenuFile& menu, int32_t version,
                                                   std::string& error);

}  // namespace velquin::tools
