// The collision services: rectangles registered and tested on the grid of the
// map named by handle. Without that map's grid they do nothing and answer
// null or false.
#include "program/services/table/program_services.h"
#include "program/world/maps/collision_grids.h"

namespace velquin {

// The null answer comes before any test is made, since the grid takes the rectangle by reference
// and could not be given a null one.
uint32_t* services::CheckCollisions(uint32_t object, const Rect* rect, int32_t layer,
                                    uint32_t map) {
    CollisionGrid* grid = FindCollisionGrid(map);
    if (grid == nullptr || rect == nullptr) {
        return nullptr;
    }
    CurrentObjects world;
    return grid->TestRect(world, object, *rect, layer);
}

// Both filters go to the grid as given, null included; here just the missing grid is settled.
bool services::CheckPointCollision(uint32_t object, int32_t x, int32_t y, int32_t layer,
                                   uint32_t map, const char* classFilter,
                                   const char* instanceFilter) {
    CollisionGrid* grid = FindCollisionGrid(map);
    if (grid == nullptr) {
        return false;
    }
    CurrentObjects world;
    return grid->TestPoint(world, object, x, y, layer, classFilter, instanceFilter);
}

// A null rectangle registers nothing, because it is dereferenced for the grid.
void services::AddCollisionRect(uint32_t object, const Rect* rect, int32_t layer, uint32_t map) {
    CollisionGrid* grid = FindCollisionGrid(map);
    if (grid != nullptr && rect != nullptr) {
        grid->AddRect(object, *rect, layer);
    }
}

// Unlike in AddCollisionRect, a null rectangle is let through: the grid receives the pointer
// itself, and receives it after the layer, not before.
void services::RemoveCollisionRects(uint32_t object, const Rect* rect, int32_t layer,
                                    uint32_t map) {
    if (CollisionGrid* grid = FindCollisionGrid(map)) {
        grid->RemoveRects(object, layer, rect);
    }
}

// The grid's pointer is passed on without a copy, so read it before the grid changes.
const Rect* services::GetCollisionRect(uint32_t object, uint32_t map) {
    const CollisionGrid* grid = FindCollisionGrid(map);
    return grid != nullptr ? grid->FindRect(object) : nullptr;
}

}  // namespace velquin
