// The readable source of the monsters' files: one line per monster type,
// its number, the name of its stats file and the file's fields in order:
//
//   # comment
//   1 ooze evade 2 hp 10 4 xp 4 2 accuracy 50 10 attack 3 2 reach 10 drop 0 terrain LAND
//
// hp, xp, accuracy and attack each give a base and a range (the rolled value
// is base + a random value below range); every number is 0 to 255. The name
// is a plain file name of at most 79 bytes, each used once, as is each type;
// the terrain word ("WATER", "LAND" or "BOTH") has at most 7 bytes. The type
// table lists the types in source order. The dump writes this form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/standard/monster/making/monster_files.h"

namespace velquin::tools {

struct MonsterEntry {
    uint8_t type = 0;
    std::string name;
    monster::StatsFile stats;

    bool operator==(const MonsterEntry&) const = default;
};

// The entries of the source; nothing, with "line N: " and the reason in
// `error`, for the first line it cannot take.
std::optional<std::vector<MonsterEntry>> ParseMonsterSource(std::string_view source,
                                                            std::string& error);

// The entries in the readable form.
std::string FormatMonsterSource(const std::vector<MonsterEntry>& entries);

}  // namespace velquin::tools
