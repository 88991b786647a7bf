// Named fonts: each entry pairs a font name with a text writer built for it
// on the display every mode draws into. One table serves the whole program;
// it is never saved with a game. The settings "DefaultFont" and "SmallFont"
// name the default and the small font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "program/text/writer/text_box_table.h"
#include "program/text/writer/text_writer.h"

namespace velquin {

struct FontEntry {
    // The writer on the back display, its font the sprite set of that name.
    // An entry never initialised has no writer.
    void Init(std::string_view fontName);

    std::unique_ptr<TextWriter> writer;
    std::string name;
};

class FontTable : public UnsavedTableOf<FontEntry> {
  public:
    // The first entry from handle 1 up whose name equals `name` exactly.
    FontEntry* FindByName(std::string_view name) const;
    // A new entry, initialised with the name when there is one; every call
    // adds an entry. Returns its handle.
    uint32_t CreateFont(const char* name);
    // Whether an entry of the table holds exactly that writer.
    bool HoldsWriter(const TextWriter* writer) const;
};

// The program's font table; null before start-up and after shut-down.
FontTable* FontTables();

// The writer of the font handle's entry in the program's table; null for a
// handle without one.
TextWriter* FontWriterOfHandle(uint32_t font);
// The writer of the entry named by the setting "DefaultFont"; null when the
// setting is absent or no entry has that name.
TextWriter* GetDefaultFontWriter();
// The writer while an entry of the font table holds it, else the default
// font's: a mode given a font keeps it only while no one deletes it.
TextWriter* HeldOrDefaultWriter(TextWriter* writer);
// The writer of the entry named by the setting "SmallFont", made on first
// use; null when the setting is absent or there is no font table.
TextWriter* GetSmallFontWriter();

}  // namespace velquin
