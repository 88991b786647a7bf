// Text boxes that plug-ins hold by handle. They belong to the program, not to
// a world, and are never saved: the saved form writes no entries and a load
// brings none back.
#pragma once

#include <memory>

#include "program/text/writer/text_box.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

// A table of the program's own, whose entries live only while the program
// runs: its saved form holds the handles alone and a load brings back none.
template <typename Entry>
class UnsavedTableOf : public HandleTableOf<Entry> {
  protected:
    bool LoadEntry(ByteReader& /*in*/, uint32_t /*handle*/,
                   std::unique_ptr<Entry>& entry) override {
        entry.reset();
        return true;
    }
    void SaveEntry(const Entry& /*entry*/, SaveBuffer& /*out*/) const override {}
};

struct TextBoxHolder {
    std::unique_ptr<TextBox> box;
};

class TextBoxTable : public UnsavedTableOf<TextBoxHolder> {};

// The program's text boxes; null before start-up and after shut-down.
TextBoxTable* TextBoxTables();

}  // namespace velquin
