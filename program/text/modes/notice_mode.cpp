/*
 * Shows one text in a box that closes itself, either on a key press or after a time. Enter starts
 * the clock; at each frame Calc rebuilds the shown text and decides whether to close, and Draw
 * paints what Calc left. The manager's open functions set the text and the closing rule before
 * they append the mode, and FindTimedNotice looks up a timed one that is still live.
 */
#include "program/text/modes/notice_mode.h"

#include <algorithm>
#include <cstring>

#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_writer.h"

namespace velquin {
namespace {

constexpr int32_t kTextInset = 10;

}  // namespace

NoticeMode::NoticeMode(Display* modeDisplay) : BoxMode(modeDisplay, TextBox::kBottom) {
    kind = kNoticeMode;
}

void NoticeMode::SetText(std::string_view text) {
    const size_t length = std::min(text.size(), kTextSize - 1);
    std::memcpy(text_, text.data(), length);
    text_[length] = '\0';
    // Gives ShownText the raw text until the first Calc replaces the tags.
    std::memcpy(shown_, text_, length + 1);
}

TextWriter* NoticeMode::Font() const {
    // Looked up again at each use, since the font may have been deleted after SetFont.
    return HeldOrDefaultWriter(font_);
}

void NoticeMode::Enter() {
    SetRunning();
    redrawCount = 1;
    startTime_ = os::GetTickCount();
}

// The tags are replaced in a copy: replacing them in the text itself would
// read the result again at the next frame, where a "%" that "%%" left starts
// a tag of its own.
void NoticeMode::Calc() {
    redrawCount = 1;
    CopyTaggedText(shown_, text_);
    if (waitForKey_) {
        const InputManager* input = Program().inputManager;
        if (input != nullptr && input->IsActionTriggered(action::kAttack1, 0)) {
            manager_->CloseMode(this);
        }
    } else if (os::GetTickCount() - startTime_ > timeout_) {
        // The comparison is strict: a time-out of 7000 closes the notice once 7001 ms have passed.
        manager_->CloseMode(this);
    }
}

void NoticeMode::Draw() {
    if (redrawCount == 0 || BackBuffer() == nullptr) {
        return;
    }
    TextBox& box = Box();
    // This also lays the box out, so its edges may be read only after the call.
    box.Draw();
    if (TextWriter* font = Font()) {
        font->SetColor(-1, -1, -1);
        font->DrawMarkupText(shown_, box.left + kTextInset, box.top + kTextInset,
                             box.right - box.left - kTextInset, box.bottom - box.top - kTextInset);
    }
    manager_->dirty = true;
}

// The manager's open operations and look-up for notices live beside the mode.
NoticeMode* ModeManager::OpenNotice(const char* text, TextWriter* font) {
    auto* notice = new NoticeMode(ModeDisplay());
    notice->SetText(text != nullptr ? text : "");
    notice->SetFont(font);
    notice->WaitForKey(true);
    AppendMode(notice, true);
    return notice;
}

NoticeMode* ModeManager::OpenTimedNotice(const char* text) {
    auto* notice = new NoticeMode(ModeDisplay());
    notice->SetText(text != nullptr ? text : "");
    notice->SetTimeout(NoticeMode::kTimedNoticeTimeout);
    TextBox& box = notice->Box();
    box.placement = TextBox::kTop;
    // Without a border Layout keeps this height: 64 + 32 * ((32 - 64) / 32) = 32.
    box.requestedHeight = 32;
    // Multiplied first so that the division loses less. A width of 640 gives 480; without a border
    // Layout then takes off 22 for the margins and snaps 458 to 64 + 12 * 32 = 448.
    box.requestedWidth = box.requestedWidth * 3 / 4;
    AppendMode(notice, false);
    return notice;
}

NoticeMode* ModeManager::FindTimedNotice() const {
    for (GameMode* mode : modes_) {
        // A notice in any other state is passed over, so a caller is not handed one that is on its
        // way out.
        const bool live = mode->state == ModeState::New || mode->state == ModeState::Running;
        if (live && mode->kind == kNoticeMode && !static_cast<NoticeMode*>(mode)->WaitsForKey()) {
            return static_cast<NoticeMode*>(mode);
        }
    }
    return nullptr;
}

}  // namespace velquin
