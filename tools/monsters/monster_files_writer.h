// Writes the type table "monsters.cfg" and the stats files, their texts in
// the string substitution.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/standard/monster/making/monster_files.h"
#include "tools/monsters/monster_source.h"

namespace velquin::tools {

// One record per entry, in order, then the record with the empty name that
// ends the table.
std::vector<uint8_t> EncodeTypeTable(const std::vector<MonsterEntry>& entries);

std::vector<uint8_t> EncodeStatsFile(const monster::StatsFile& stats);

}  // namespace velquin::tools
