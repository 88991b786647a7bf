#include "plugins/inventory/moves/strike_area.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plugins/inventory/moves/power_move.h"

namespace velquin::inventory {
namespace {

constexpr int32_t kSquare = 26;

// The whole part of a coordinate; a block from a saved game may hold any
// float, which then gives the nearest end of the range, or 0 for NaN.
int32_t Whole(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// An edge moved by so many pixels, kept within the integers.
int32_t Moved(int32_t edge, int32_t by) {
    return Whole(static_cast<double>(edge) + by);
}

}  // namespace

Rect StrikeArea(const PlayerData& player) {
    // Centred on the frame drawn last and standing on its bottom edge.
    const int32_t l = Whole(static_cast<double>(player.x) + (int64_t{player.width} - kSquare) / 2);
    const int32_t t = Whole(static_cast<double>(player.y) + (int64_t{player.height} - kSquare));
    const int32_t r = Moved(l, kSquare);
    const int32_t b = Moved(t, kSquare);
    switch (FacingOf(player)) {
        case 1:
            return {Moved(r, -6), Moved(b, -40), Moved(r, 26), Moved(b, 2)};
        case 2:
            return {Moved(l, -8), Moved(t, -26), Moved(l, 34), Moved(t, 6)};
        case 3:
            return {Moved(l, -26), Moved(b, -40), Moved(l, 6), Moved(b, 2)};
        default:
            return {Moved(l, -8), Moved(b, -6), Moved(l, 34), Moved(b, 26)};
    }
}

std::optional<std::vector<uint32_t>> StruckObjects(const GameObject* object,
                                                   const PlayerData& player) {
    const EngineServices& services = *object->services;
    const Rect area = StrikeArea(player);
    uint32_t* found = services.CheckCollisions(object->handle, &area, player.layer, player.map);
    if (found == nullptr) {
        return std::nullopt;
    }
    // The list ends with the player's own handle.
    std::vector<uint32_t> struck;
    for (const uint32_t* at = found; *at != object->handle; ++at) {
        struck.push_back(*at);
    }
    services.FreeEngineMemory(found);
    return struck;
}

}  // namespace velquin::inventory
