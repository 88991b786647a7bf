// Checks of a packed sprite set that the build writes into the game folder:
// loaded by name as its kind loads it, it holds the sequences and frame
// counts the kind draws from, each frame a drawn picture.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"

namespace velquin::testing {

struct PackedSet {
    const char* file;
    std::vector<int> frames;  // by sequence
    // The square frames' side, by sequence; empty for frames of any size.
    std::vector<int> sides = {};
};

// Whether the picture's top left pixel must be clear.
enum class Corner { kAny, kClear };

inline int DrawnPixels(Surface& picture) {
    int drawn = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            drawn += picture.GetPixelChecked(x, y) != 0 ? 1 : 0;
        }
    }
    return drawn;
}

inline bool SamePicture(Surface& a, Surface& b) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.GetPixelChecked(x, y) != b.GetPixelChecked(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Call through ASSERT_NO_FATAL_FAILURE: a set that does not load, or holds
// other sequences, ends the check of that set.
inline void ExpectPackedSet(SpriteCache& cache, const PackedSet& expected, Corner corner) {
    SCOPED_TRACE(expected.file);
    SpriteSet* set = cache.LoadSpriteSet(expected.file, false);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSequenceCount(), static_cast<int>(expected.frames.size()));
    ASSERT_TRUE(expected.sides.empty() || expected.sides.size() == expected.frames.size());
    for (int sequence = 0; sequence < set->GetSequenceCount(); ++sequence) {
        ASSERT_EQ(set->GetFrameCount(sequence), expected.frames[sequence]) << sequence;
        for (int frame = 0; frame < set->GetFrameCount(sequence); ++frame) {
            Surface* picture = set->GetFrame(sequence, frame);
            ASSERT_NE(picture, nullptr);
            if (!expected.sides.empty()) {
                EXPECT_EQ(picture->width, expected.sides[sequence]) << sequence << "/" << frame;
                EXPECT_EQ(picture->height, expected.sides[sequence]) << sequence << "/" << frame;
            }
            EXPECT_GT(DrawnPixels(*picture), 0) << sequence << "/" << frame;
            if (corner == Corner::kClear) {
                EXPECT_EQ(picture->GetPixelChecked(0, 0), 0u) << sequence << "/" << frame;
            }
        }
    }
}

}  // namespace velquin::testing
