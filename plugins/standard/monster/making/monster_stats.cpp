// The statistics and loot of a monster of any plug-in, from the type table
// and its type's stats file. A missing or damaged file, or a type without a
// record, leaves every statistic as it was, with one debug-log line that
// names the file and the reason.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "os/system/random.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/monster_data.h"
#include "plugins/standard/monster/making/monster_exports.h"
#include "plugins/standard/monster/making/monster_files.h"

namespace velquin::monster {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& name) {
    return File(os::OpenGameFile(name, "rb"), &std::fclose);
}

// The block of a monster of any plug-in: theirs begin with a MonsterData.
MonsterData* MonsterBlockOf(GameObject* object) {
    if (object == nullptr || object->privateData == nullptr ||
        object->privateSize < sizeof(MonsterData)) {
        return nullptr;
    }
    return static_cast<MonsterData*>(object->privateData);
}

std::optional<std::string> StatsNameOf(int32_t type, Unscramble unscramble) {
    const File table = Open(kTypeTableFile);
    if (table == nullptr) {
        os::DebugLog("%s: cannot be opened", kTypeTableFile);
        return std::nullopt;
    }
    std::string reason;
    std::optional<std::string> name = FindStatsName(table.get(), type, unscramble, reason);
    if (!name) {
        os::DebugLog("%s: %s", kTypeTableFile, reason.c_str());
    }
    return name;
}

std::optional<StatsFile> StatsOf(const std::string& fileName, Unscramble unscramble) {
    const File file = Open(fileName);
    if (file == nullptr) {
        os::DebugLog("%s: cannot be opened", fileName.c_str());
        return std::nullopt;
    }
    std::string reason;
    std::optional<StatsFile> stats = ReadStatsFile(file.get(), unscramble, reason);
    if (!stats) {
        os::DebugLog("%s: not read: %s", fileName.c_str(), reason.c_str());
    }
    return stats;
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void GetMonsterStats(velquin::GameObject* object) {
    using namespace velquin::monster;
    velquin::MonsterData* data = MonsterBlockOf(object);
    if (data == nullptr) {
        return;
    }
    const velquin::EngineServices& services = *object->services;
    const std::optional<std::string> name = StatsNameOf(data->type, services.ScrambleString);
    if (!name) {
        return;
    }
    const std::optional<StatsFile> stats = StatsOf(StatsFileName(*name), services.ScrambleString);
    if (!stats) {
        return;
    }
    if (const char* item = ApplyStats(*stats, *data, &os::Random)) {
        data->dropItem = services.AddName(item);
    }
}
