/*
 * Lays out the type table and the stats files as bytes in memory, leaving the writing to the
 * caller. Both put their texts through AppendText, which stores a length byte and then the
 * scrambled text.
 */
#include "tools/monsters/monster_files_writer.h"

#include <string>

#include "plugins/include/scramble.h"

namespace velquin::tools {
namespace {

// The length byte and the stored text; the source's checks keep texts within
// a byte's length.
void AppendText(std::vector<uint8_t>& bytes, const std::string& text) {
    bytes.push_back(static_cast<uint8_t>(text.size()));
    std::string stored = text;
    // Changes the bytes in place, hence the copy; the length byte above stays in clear.
    ScrambleBytes(stored.data(), stored.size());
    bytes.insert(bytes.end(), stored.begin(), stored.end());
}

}  // namespace

std::vector<uint8_t> EncodeTypeTable(const std::vector<MonsterEntry>& entries) {
    std::vector<uint8_t> bytes;
    for (const MonsterEntry& entry : entries) {
        bytes.push_back(entry.type);
        AppendText(bytes, entry.name);
    }
    // The closing record is two zero bytes: type 0 and a name of length 0.
    bytes.push_back(0);
    AppendText(bytes, "");
    return bytes;
}

std::vector<uint8_t> EncodeStatsFile(const monster::StatsFile& stats) {
    // Eleven single bytes whose order is the file's layout; the terrain text follows them.
    std::vector<uint8_t> bytes = {stats.evade,          stats.hp.base,     stats.hp.range,
                                  stats.xp.base,        stats.xp.range,    stats.accuracy.base,
                                  stats.accuracy.range, stats.attack.base, stats.attack.range,
                                  stats.reach,          stats.dropClass};
    AppendText(bytes, stats.terrain);
    return bytes;
}

}  // namespace velquin::tools
