// The scene of the items' window test, which the save maker writes and the
// test looks for on the screen: the heroine on open grass in the south of
// the sample town, facing west towards the north-south road, whose tiles
// (attribute 1) stop a throwing star; throwing stars on her first button and
// herbs on her second. She stands far enough from the map's edges for the
// view to centre on her.
#pragma once

#include <cstdint>

namespace velquin::testing::items_scene {

// Her picture's top left corner on the town, and her facing (3: left).
inline constexpr int32_t kHerX = 584;
inline constexpr int32_t kHerY = 504;
inline constexpr int32_t kFacingLeft = 3;
// Her picture's size: the view centres on its middle.
inline constexpr int32_t kHerWidth = 32;
inline constexpr int32_t kHerHeight = 64;
// The first column of pixels east of the road in front of her.
inline constexpr int32_t kRoadEnd = 384;

inline constexpr const char* kStars = "Bronze Shuriken";
inline constexpr int32_t kStarCount = 12;
inline constexpr const char* kHerbs = "Herb";
inline constexpr int32_t kHerbCount = 3;
// What a herb gives back.
inline constexpr int32_t kHerbHp = 10;

// The save's name: the one F7 loads.
inline constexpr const char* kSaveName = "AutoSave";

}  // namespace velquin::testing::items_scene
