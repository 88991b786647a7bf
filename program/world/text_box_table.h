// Text boxes that plug-ins hold by handle. They belong to the program, not to
// a world, and are never saved: the saved form writes no entries and a load
// brings none back.
#pragma once

#include <memory>

#include "program/text/text_box.h"
#include "program/world/handle_table.h"

namespace velquin {

struct TextBoxHolder {
    std::unique_ptr<TextBox> box;
};

class TextBoxTable : public HandleTableOf<TextBoxHolder> {
  protected:
    bool LoadEntry(FILE* file, uint32_t handle, std::unique_ptr<TextBoxHolder>& entry) override;
    bool SaveEntry(const TextBoxHolder& entry, FILE* file) const override;
};

}  // namespace velquin
