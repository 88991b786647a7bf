// The font, text, tag and text-box services. Fonts and text boxes live in the
// program-wide service tables; a font handle without entry means the default
// font, a text-box handle without entry does nothing.
#include <algorithm>
#include <memory>

#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/tag_substitution.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_box_table.h"

namespace velquin {
namespace {

// The writer of the handle's entry, or the default font's when the handle has
// none; null without a font.
TextWriter* FontWriter(uint32_t font) {
    // The default font steps in for a missing table as well as for an unknown handle. An entry
    // that exists is taken as it is: if its writer is null, the result is null and not the default
    // writer.
    FontTable* fonts = FontTables();
    const FontEntry* entry = fonts != nullptr ? fonts->Get(font) : nullptr;
    return entry != nullptr ? entry->writer.get() : GetDefaultFontWriter();
}

// Null for a missing table, an unknown handle or a holder without a box. The table keeps the box,
// so the pointer must not outlive the entry.
TextBox* Box(uint32_t textBox) {
    TextBoxTable* boxes = TextBoxTables();
    const TextBoxHolder* holder = boxes != nullptr ? boxes->Get(textBox) : nullptr;
    return holder != nullptr ? holder->box.get() : nullptr;
}

void StoreIfWanted(int32_t* destination, int32_t value) {
    if (destination != nullptr) {
        *destination = value;
    }
}

}  // namespace

// The answer is 0 when there is no font table.
uint32_t services::LoadFont(const char* name) {
    FontTable* fonts = FontTables();
    return fonts != nullptr ? fonts->CreateFont(name) : 0;
}

void services::DeleteFont(uint32_t font) {
    if (FontTable* fonts = FontTables()) {
        fonts->Remove(font);
    }
}

void services::SetFontColor(uint32_t font, int32_t red, int32_t green, int32_t blue) {
    // Handle 0 is stopped here because FontWriter could answer it with the default writer, which
    // would then be recoloured. A nonzero handle without an entry does reach the default writer
    // and changes its colour.
    TextWriter* writer = font != 0 ? FontWriter(font) : nullptr;
    if (writer != nullptr) {
        writer->SetColor(red, green, blue);
    }
}

void services::SetDefaultFont(const char* name) {
    // The name is only stored as a settings variable; no font is loaded or replaced by this call.
    SetStringVariable(kSettingsScope, "DefaultFont", name);
}

const char* services::GetDefaultFont() {
    return GetStringVariable(kSettingsScope, "DefaultFont");
}

void services::SetSmallFont(const char* name) {
    SetStringVariable(kSettingsScope, "SmallFont", name);
}

const char* services::GetSmallFont() {
    return GetStringVariable(kSettingsScope, "SmallFont");
}

// The writer answers -1 when it has no font or display: no text was drawn.
int32_t services::DrawFontText(const char* text, uint32_t font, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
    TextWriter* writer = FontWriter(font);
    if (writer == nullptr || text == nullptr) {
        return 0;
    }
    // The caller gets 0 for the writer's -1, the same answer as for a missing writer or text, so
    // it cannot tell these cases apart.
    return std::max(writer->DrawMarkupText(text, x, y, width, height), 0);
}

int32_t services::GetTextWidth(uint32_t font, const char* text) {
    TextWriter* writer = FontWriter(font);
    return writer != nullptr && text != nullptr ? writer->MeasureText(text) : 0;
}

char* services::SubstituteTextTags(char* text) {
    // The namespace must be spelled out: inside this service the bare name would find the service
    // itself and call it without end. The two speaker services below need it for the same reason.
    return velquin::SubstituteTextTags(text);
}

void services::SetSpeaker(uint32_t object) {
    velquin::SetSpeaker(object);
}

uint32_t services::GetSpeaker() {
    return velquin::GetSpeaker();
}

uint32_t services::CreateTextBox(int32_t style, int32_t placement, int32_t /*unused1*/,
                                 int32_t /*unused2*/, int32_t /*unused3*/) {
    TextBoxTable* boxes = TextBoxTables();
    if (boxes == nullptr) {
        return 0;
    }
    auto holder = std::make_unique<TextBoxHolder>();
    holder->box = std::make_unique<TextBox>(ProgramModeDisplay());
    // A negative style or placement keeps the value that the new box was constructed with; 0 is a
    // real value and is stored.
    if (style >= 0) {
        holder->box->style = style;
    }
    if (placement >= 0) {
        holder->box->placement = placement;
    }
    // The table takes over the holder and with it the box; the caller is left with the handle
    // alone, to be given to DeleteTextBox.
    return boxes->Add(std::move(holder));
}

void services::DeleteTextBox(uint32_t textBox) {
    if (TextBoxTable* boxes = TextBoxTables()) {
        boxes->Remove(textBox);
    }
}

void services::DrawTextBox(uint32_t textBox) {
    if (TextBox* box = Box(textBox)) {
        box->Draw();
    }
}

void services::SetTextBoxRect(uint32_t textBox, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
    if (TextBox* box = Box(textBox)) {
        box->SetRect(left, top, right, bottom);
    }
}

void services::GetTextBoxRect(uint32_t textBox, int32_t* left, int32_t* top, int32_t* right,
                              int32_t* bottom) {
    // Without a box none of the four outputs is written, so the caller's old values remain.
    if (const TextBox* box = Box(textBox)) {
        StoreIfWanted(left, box->left);
        StoreIfWanted(top, box->top);
        StoreIfWanted(right, box->right);
        StoreIfWanted(bottom, box->bottom);
    }
}

void services::SetTextBoxColor(uint32_t textBox, int32_t red, int32_t green, int32_t blue) {
    // The components are stored as full integers, neither clamped nor cut to a byte.
    if (TextBox* box = Box(textBox)) {
        box->red = red;
        box->green = green;
        box->blue = blue;
    }
}

}  // namespace velquin
