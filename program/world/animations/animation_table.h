// The world's animations, saved by the names of their sprite sets.
#pragma once

#include <cstdint>
#include <memory>

#include "program/world/animations/animation.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

// Saved form of an animation: u32 length of the sprite-set name (0 without
// one), then its bytes through the string substitution. A loaded animation
// starts its set anew, every sequence at frame 0; its frame images come back
// on first use. A name that runs past the data or holds a zero byte marks a
// damaged entry.
class AnimationTable : public HandleTableOf<Animation> {
  protected:
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<Animation>& entry) override;
    void SaveEntry(const Animation& entry, SaveBuffer& out) const override;
};

}  // namespace velquin
