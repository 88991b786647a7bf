#include "program/world/animations/animation_table.h"

#include <string>

#include "program/core/saved_file.h"

namespace velquin {

bool AnimationTable::LoadEntry(FILE* file, uint32_t, std::unique_ptr<Animation>& entry) {
    std::string name;
    if (!ReadScrambledText(file, name)) {
        return false;
    }
    entry = std::make_unique<Animation>();
    entry->Load(name.c_str());
    return true;
}

bool AnimationTable::SaveEntry(const Animation& entry, FILE* file) const {
    return WriteScrambledText(file, entry.Player().GetFileName());
}

}  // namespace velquin
