/*
 * Writes an animation as its sprite-set name alone and rebuilds it by loading that name; the entry
 * is made only once the text has been read.
 */
#include "program/world/animations/animation_table.h"

#include <string>

#include "program/core/saved_file.h"

namespace velquin {

bool AnimationTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<Animation>& entry) {
    std::string name;
    if (!ReadScrambledText(in, name)) {
        return false;
    }
    entry = std::make_unique<Animation>();
    entry->Load(name.c_str());
    return true;
}

void AnimationTable::SaveEntry(const Animation& entry, SaveBuffer& out) const {
    out.ScrambledText(entry.Player().GetFileName());
}

}  // namespace velquin
