// The monsters' files laid out byte by byte from their layout, their texts
// stored in the string substitution: the tests' own bytes, not the tools'.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "plugins/include/scramble.h"

namespace velquin::testing {

// A length byte and the stored text.
inline void AppendStored(std::vector<uint8_t>& bytes, const std::string& text) {
    bytes.push_back(static_cast<uint8_t>(text.size()));
    for (const char c : text) {
        bytes.push_back(ScrambleByte(static_cast<uint8_t>(c)));
    }
}

// Type records in order, nothing after them.
inline std::vector<uint8_t> TypeTableBytes(
    std::initializer_list<std::pair<uint8_t, std::string>> records) {
    std::vector<uint8_t> bytes;
    for (const auto& [type, name] : records) {
        bytes.push_back(type);
        AppendStored(bytes, name);
    }
    return bytes;
}

// The eleven one-byte fields (evade, the four base/range pairs, reach, drop
// class), then the terrain word.
struct StatsBytes {
    uint8_t evade = 0;
    uint8_t hp = 0, hpRange = 0, xp = 0, xpRange = 0;
    uint8_t accuracy = 0, accuracyRange = 0, attack = 0, attackRange = 0;
    uint8_t reach = 0;
    uint8_t dropClass = 0;
    std::string terrain = "LAND";

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = {evade,         hp,     hpRange,     xp,    xpRange,  accuracy,
                                      accuracyRange, attack, attackRange, reach, dropClass};
        AppendStored(bytes, terrain);
        return bytes;
    }
};

}  // namespace velquin::testing
