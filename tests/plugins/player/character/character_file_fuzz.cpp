// The character reader on any bytes: a file it takes writes back to bytes
// that read as the same sections and write again unchanged, and its levels
// apply to any block without overflow.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/player/character/character_file.h"
#include "tools/character/character_file_writer.h"

namespace {

// Applies the offsets and then the level rules to 27 fresh blocks, nine levels by three stat
// values. No result is compared, so an overflow shows only in a build that traps it.
void ApplyToExtremes(const velquin::player::CharacterFile& file) {
    for (const int32_t level : {INT_MIN, -1, 0, 1, 9, 10, 11, 1431662, INT_MAX}) {
        for (const int32_t value : {INT_MIN, 0, INT_MAX}) {
            velquin::PlayerData data;
            // Zeroes the padding and the fields not set below too, so a given input always behaves
            // the same way.
            std::memset(&data, 0, sizeof(data));
            data.level = level;
            data.xp = data.maxHp = data.maxMp = data.str = data.defense = value;
            data.dex = data.evade = data.magicDef = data.magicStr = value;
            velquin::player::ApplyPictureOffsets(file, data);
            velquin::player::ApplyLevel(file, data);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reason;
    const std::optional<velquin::player::CharacterFile> file =
        velquin::player::ParseCharacterFile(std::span<const uint8_t>(data, size), reason);
    if (!file) {
        // Refusing a file is a normal outcome, but refusing it without giving a reason is a
        // failure.
        if (reason.empty()) {
            std::abort();
        }
        return 0;
    }
    ApplyToExtremes(*file);
    std::string error;
    const std::optional<std::vector<uint8_t>> written =
        velquin::tools::EncodeCharacterFile(*file, error);
    // Whatever the reader accepts, the writer must be able to encode.
    if (!written) {
        std::abort();
    }
    const std::optional<velquin::player::CharacterFile> again =
        velquin::player::ParseCharacterFile(*written, reason);
    // The test for an empty result comes first, since the comparison dereferences it.
    if (!again || *again != *file) {
        std::abort();
    }
    const std::optional<std::vector<uint8_t>> rewritten =
        velquin::tools::EncodeCharacterFile(*again, error);
    // Compares the two written forms with each other; the fuzzer's own bytes are never expected
    // back.
    if (!rewritten || *rewritten != *written) {
        std::abort();
    }
    return 0;
}
