// The services that open notices, message boxes, text input and choice
// boxes, and close the timed notices. The modes answer their callers through
// the flag, buffer or integer handed over here.
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/modes/notice_mode.h"
#include "program/text/writer/font_table.h"

namespace velquin {

void services::ShowTextInput(const char* prompt, char* buffer, int32_t maxLength, uint8_t* done,
                             const char* face) {
    ProgramModeManager().OpenTextInput(prompt, buffer, maxLength, done, face);
}

void services::ShowChoiceBox(const char* question, int32_t choiceCount, const char* const* choices,
                             int32_t* result, const char* face) {
    ProgramModeManager().OpenChoiceBox(question, choiceCount, choices, result, face);
}

void services::ShowMessageBox(const char* text, uint32_t font) {
    ProgramModeManager().OpenNotice(text, FontWriterOfHandle(font));
}

void services::ShowMessageBoxName(uint32_t name, uint32_t font) {
    if (const char* text = GetName(name)) {
        ShowMessageBox(text, font);
    }
}

void services::ShowNotice(const char* text, int32_t closeOthers) {
    if ((closeOthers & 0xFF) != 0) {
        CloseNotices();
    }
    ProgramModeManager().OpenTimedNotice(text);
}

void services::ShowNoticeName(uint32_t name, int32_t /*unused*/) {
    if (const char* text = GetName(name)) {
        ShowNotice(text, 1);
    }
}

void services::CloseNotices() {
    ModeManager& modes = ProgramModeManager();
    while (NoticeMode* notice = modes.FindTimedNotice()) {
        modes.CloseMode(notice);
    }
}

}  // namespace velquin
