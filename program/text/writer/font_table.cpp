/*
 * Finds text writers by font name, by handle or by pointer in the program's one font table.
 * Entries own their writers, so a pointer handed out here lasts only as long as its entry. The
 * look-ups answer null when the table, the entry or the writer is absent, and callers must expect
 * that. The small font is created on demand, while the default font must already have been created
 * by name.
 */
#include "program/text/writer/font_table.h"

#include "program/core/program_table.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

TextWriter* WriterOf(const FontEntry* entry) {
    return entry != nullptr ? entry->writer.get() : nullptr;
}

}  // namespace

FontTable* FontTables() {
    return ProgramTable<FontTable>().get();
}

void FontEntry::Init(std::string_view fontName) {
    writer = std::make_unique<TextWriter>(ProgramModeDisplay());
    writer->SetFont(fontName);
    name = fontName;
}

FontEntry* FontTable::FindByName(std::string_view fontName) const {
    // Handles start at 1 and a slot may be empty, hence the null check. CreateFont allows
    // duplicate names; the lowest handle wins.
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        FontEntry* entry = Get(handle);
        if (entry != nullptr && entry->name == fontName) {
            return entry;
        }
    }
    return nullptr;
}

uint32_t FontTable::CreateFont(const char* fontName) {
    auto entry = std::make_unique<FontEntry>();
    // Without a name the entry is still added, but with no writer and an empty name.
    if (fontName != nullptr) {
        entry->Init(fontName);
    }
    return Add(std::move(entry));
}

bool FontTable::HoldsWriter(const TextWriter* writer) const {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        // Null has to be ruled out, since an empty slot also yields a null writer and would match.
        if (writer != nullptr && WriterOf(Get(handle)) == writer) {
            return true;
        }
    }
    return false;
}

TextWriter* FontWriterOfHandle(uint32_t font) {
    const FontTable* fonts = FontTables();
    return fonts != nullptr ? WriterOf(fonts->Get(font)) : nullptr;
}

TextWriter* GetDefaultFontWriter() {
    const char* fontName = services::GetStringVariable(kSettingsScope, "DefaultFont");
    FontTable* fonts = FontTables();
    return fontName != nullptr && fonts != nullptr ? WriterOf(fonts->FindByName(fontName))
                                                   : nullptr;
}

TextWriter* HeldOrDefaultWriter(TextWriter* writer) {
    const FontTable* fonts = FontTables();
    // The pointer is only compared, not followed, because its writer may already have been
    // deleted.
    if (writer != nullptr && fonts != nullptr && fonts->HoldsWriter(writer)) {
        return writer;
    }
    return GetDefaultFontWriter();
}

TextWriter* GetSmallFontWriter() {
    const char* fontName = services::GetStringVariable(kSettingsScope, "SmallFont");
    FontTable* fonts = FontTables();
    if (fontName == nullptr || fonts == nullptr) {
        return nullptr;
    }
    FontEntry* entry = fonts->FindByName(fontName);
    // CreateFont adds an entry at every call, so it runs only after the search by name has failed.
    if (entry == nullptr) {
        entry = fonts->Get(fonts->CreateFont(fontName));
    }
    return WriterOf(entry);
}

}  // namespace velquin
