/*
 * Matches colours to a 256-entry palette and builds 64K lookup tables that mix two entries. Each
 * table cell comes from a full nearest-colour search, so a table reflects the entries as they
 * stood when it was built and must be rebuilt after they change. The use count decides when the
 * palette is destroyed.
 */
#include "program/platform/pixels/palette.h"

#include <cstdlib>
#include <new>

namespace velquin {

namespace {

// Above any real distance (at most 3 x 255).
constexpr int kNoDistance = 6669;
constexpr int32_t kHalfLevel = 128;

}  // namespace

uint8_t Palette::FindNearestColour(uint8_t red, uint8_t green, uint8_t blue) const {
    int best = 0;
    int bestDistance = kNoDistance;
    for (int index = 0; index < kEntries; ++index) {
        const PaletteEntry& entry = entries[index];
        const int distance =
            std::abs(red - entry.red) + std::abs(green - entry.green) + std::abs(blue - entry.blue);
        // Strictly less, so among equally near or duplicate entries the lowest index wins.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
            if (distance == 0) {
                break;
            }
        }
    }
    return static_cast<uint8_t>(best);
}

std::unique_ptr<uint8_t[]> Palette::BuildBlendTable(int32_t level) const {
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[kBlendTableSize]);
    if (table == nullptr) {
        return table;
    }
    // Level 256 wraps to 0, which yields entry j alone. At level 64, channels 200 and 100 mix to
    // (64 * 200 + 192 * 100) / 256 = 125.
    const int a = level & 255;
    const int b = 256 - a;
    auto mix = [a, b](uint8_t first, uint8_t second) {
        return static_cast<uint8_t>((a * first + b * second) / 256);
    };
    for (int i = 0; i < kEntries; ++i) {
        for (int j = 0; j < kEntries; ++j) {
            const PaletteEntry& first = entries[i];
            const PaletteEntry& second = entries[j];
            table[i * kEntries + j] =
                FindNearestColour(mix(first.red, second.red), mix(first.green, second.green),
                                  mix(first.blue, second.blue));
        }
    }
    return table;
}

void Palette::BuildHalfBlendTable() {
    halfBlendTable_ = BuildBlendTable(kHalfLevel);
}

void Palette::ReleaseUse() {
    // The count starts at 0 and is a plain integer; after the last release the caller must not
    // touch the palette.
    if (--useCount_ < 1) {
        delete this;
    }
}

}  // namespace velquin
