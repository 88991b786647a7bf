// The world side of the collision grids: each map's grid, found by map handle
// in the current map table, and the objects whose rectangles the grids hold,
// seen through the current object and name tables.
#pragma once

#include <cstdint>

#include "program/world/collision/collision_grid.h"

namespace velquin {

// The grid of that map in the current map table; null without map or grid.
CollisionGrid* FindCollisionGrid(uint32_t map);

// The objects of the current object table with their names in the current
// name table; "COLLISION" goes out as a message sent now, with the object swap.
class CurrentObjects final : public CollisionWorld {
  public:
    bool ObjectExists(uint32_t object) const override;
    const char* ClassName(uint32_t object) const override;
    const char* InstanceName(uint32_t object) const override;
    bool FindClassName(uint32_t object, const char*& className) const override;
    void Send(uint32_t object, const char* message, int32_t sender, MessageValue value) override;
};

}  // namespace velquin
