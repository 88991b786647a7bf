// What the object table needs of the world's collision grids: emptying them at
// the start of each step and dropping an object's rectangles when it goes, so
// that a later object at the same handle inherits none.
#pragma once

#include <cstdint>

namespace velquin {

class ObjectCollisions {
  public:
    virtual ~ObjectCollisions() = default;
    virtual void ClearAll() = 0;
    virtual void RemoveObject(uint32_t object) = 0;
};

}  // namespace velquin
