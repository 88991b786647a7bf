// Sprite frames of the sample's art found in photographs of the game's frame:
// a part of the frame as the screen shows it, and where in it a frame's
// opaque pixels show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/game_window_fixture.h"
#include "tools/picture_io/png_files.h"

namespace velquin::testing {

struct Area {
    int left, top, right, bottom;
};

struct Spot {
    int x, y;
    bool operator==(const Spot&) const = default;
};

// A part of the frame as the screen shows it, pixel for pixel.
struct FrameArea {
    Area area;
    std::vector<int> rgb;

    const int* At(int x, int y) const {
        const size_t width = static_cast<size_t>(area.right - area.left);
        return &rgb[((static_cast<size_t>(y - area.top) * width) + (x - area.left)) * 3];
    }
};

inline FrameArea Photograph(const RgbPicture& screen, const Geometry& window, const Area& area) {
    const Geometry shown{0, 0, window.width, window.height};
    FrameArea photo{area, {}};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const unsigned char* pixel = FramePixel(screen, window, shown, x, y);
            photo.rgb.insert(photo.rgb.end(), {pixel[0], pixel[1], pixel[2]});
        }
    }
    return photo;
}

// A picture of the sample's art (a path under sample/art), as drawn: black
// is where it is clear.
inline tools::RgbPicture SpriteFrame(const std::string& file) {
    tools::PngPicture png;
    const std::string path = std::string(VELQUIN_SOURCE_DIR) + "/sample/art/" + file;
    EXPECT_TRUE(tools::ReadPng(path, png)) << path;
    EXPECT_FALSE(png.indexed) << path;
    return png.rgbPicture;
}

inline bool ShowsAt(const FrameArea& photo, const tools::RgbPicture& sprite, int left, int top) {
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            const uint8_t* want = &sprite.rgb[(static_cast<size_t>(y) * sprite.width + x) * 3];
            if (want[0] == 0 && want[1] == 0 && want[2] == 0) {
                continue;
            }
            const int* seen = photo.At(left + x, top + y);
            for (int channel = 0; channel < 3; ++channel) {
                if (std::abs(seen[channel] - want[channel]) > kTolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Where the photographed area shows the whole sprite frame with its top left
// corner in `corners`, if anywhere.
inline std::optional<Spot> Find(const FrameArea& photo, const tools::RgbPicture& sprite,
                                const Area& corners) {
    const int bottom = std::min(corners.bottom, photo.area.bottom - sprite.height + 1);
    const int right = std::min(corners.right, photo.area.right - sprite.width + 1);
    for (int top = std::max(corners.top, photo.area.top); top < bottom; ++top) {
        for (int left = std::max(corners.left, photo.area.left); left < right; ++left) {
            if (ShowsAt(photo, sprite, left, top)) {
                return Spot{left, top};
            }
        }
    }
    return std::nullopt;
}

}  // namespace velquin::testing
