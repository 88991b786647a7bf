#include "program/world/text_box_table.h"

namespace velquin {

bool TextBoxTable::LoadEntry(FILE* /*file*/, uint32_t /*handle*/,
                             std::unique_ptr<TextBoxHolder>& entry) {
    entry.reset();
    return true;
}

bool TextBoxTable::SaveEntry(const TextBoxHolder& /*entry*/, FILE* /*file*/) const {
    return true;
}

}  // namespace velquin
