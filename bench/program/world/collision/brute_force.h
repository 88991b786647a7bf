// A collision test by brute force: every rectangle of a flat array, in filing
// order, by the grid's rules (edges included, the caller and objects of its
// class excepted, both parties told with "COLLISION", each object listed
// once, the list ended by the caller's handle). The benchmarks time the grid
// against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugins/include/messages.h"
#include "program/world/collision/collision_grid.h"

namespace velquin::bench {

struct FiledRect {
    uint32_t object;
    Rect rect;
};

inline bool SameClass(const CollisionWorld& world, uint32_t a, uint32_t b) {
    const char* classA = world.ClassName(a);
    const char* classB = world.ClassName(b);
    return classA != nullptr && classB != nullptr && std::strcmp(classA, classB) == 0;
}

inline uint32_t* BruteForceTest(CollisionWorld& world, const std::vector<FiledRect>& filed,
                                uint32_t caller, const Rect& rect) {
    std::vector<uint32_t> hits;
    for (const FiledRect& each : filed) {
        const Rect& r = each.rect;
        if (r.right < rect.left || r.left > rect.right || r.top > rect.bottom ||
            r.bottom < rect.top || each.object == caller || !world.ObjectExists(each.object) ||
            !world.ObjectExists(caller) || SameClass(world, each.object, caller)) {
            continue;
        }
        if (std::find(hits.begin(), hits.end(), each.object) == hits.end()) {
            hits.push_back(each.object);
        }
        world.Send(each.object, msg::kCollision, static_cast<int32_t>(caller), 0);
        world.Send(caller, msg::kCollision, static_cast<int32_t>(each.object), 0);
    }
    if (hits.empty()) {
        return nullptr;
    }
    auto* block = static_cast<uint32_t*>(std::malloc((hits.size() + 1) * sizeof(uint32_t)));
    std::copy(hits.begin(), hits.end(), block);
    block[hits.size()] = caller;
    return block;
}

}  // namespace velquin::bench
