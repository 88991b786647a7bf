// The monsters' file readers on any bytes, as a type table and as a stats
// file: a refusal always gives its reason, a name found is a plain one within
// its length, and what a stats file gives rolls and writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "os/system/random.h"
#include "plugins/include/scramble.h"
#include "plugins/standard/monster/making/monster_files.h"
#include "tools/monsters/monster_files_writer.h"

namespace {

using velquin::monster::StatsFile;

// A read-only stdio stream over a private copy of the input. The FILE reads the vector's storage
// directly and is closed once by the destructor, so copying is deleted: a copy would close the
// same FILE twice.
struct Stream {
    explicit Stream(const uint8_t* data, size_t size) : bytes(data, data + size) {
        // An empty vector may have a null data pointer, which fmemopen takes as a request for a
        // buffer of its own. The true size is still passed below, so this byte is not part of the
        // stream.
        bytes.push_back(0);
        file = fmemopen(bytes.data(), size, "rb");
        if (file == nullptr) {
            std::abort();
        }
    }
    ~Stream() { std::fclose(file); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    std::vector<uint8_t> bytes;
    FILE* file = nullptr;
};

void CheckTable(const uint8_t* data, size_t size) {
    // The two ends of a type byte's range and one ordinary type, each on a fresh stream because a
    // search moves the read position.
    for (const int32_t type : {0, 1, 255}) {
        const Stream table(data, size);
        std::string reason;
        const std::optional<std::string> name =
            velquin::monster::FindStatsName(table.file, type, velquin::ScrambleString, reason);
        if (!name && reason.empty()) {
            std::abort();
        }
        if (name &&
            (name->empty() || name->size() > velquin::monster::kLongestStatsName ||
             name->find_first_of("/\\:") != std::string::npos || *name == "." || *name == "..")) {
            std::abort();
        }
    }
}

void CheckStats(const uint8_t* data, size_t size) {
    const Stream file(data, size);
    std::string reason;
    const std::optional<StatsFile> stats =
        velquin::monster::ReadStatsFile(file.file, velquin::ScrambleString, reason);
    if (!stats) {
        if (reason.empty()) {
            std::abort();
        }
        return;
    }
    velquin::MonsterData monster{};
    velquin::monster::ApplyStats(*stats, monster, &os::Random);
    // The largest gold roll is 15 plus a draw mod 11, so at most 15 + 10 = 25.
    if (monster.dropCount < 0 || monster.dropCount > 25) {
        std::abort();
    }
    // The round trip compares decoded values, not raw bytes.
    const std::vector<uint8_t> written = velquin::tools::EncodeStatsFile(*stats);
    const Stream again(written.data(), written.size());
    const std::optional<StatsFile> reread =
        velquin::monster::ReadStatsFile(again.file, velquin::ScrambleString, reason);
    if (!reread || *reread != *stats) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckTable(data, size);
    CheckStats(data, size);
    return 0;
}
