/*
 * Edits one line directly in a buffer that the caller owns, and reports the end of the input
 * through a flag. Enter saves the starting line and empties the typed-character queue. Calc then
 * handles the two closing keys and takes at most one typed character a frame, while Draw paints
 * the prompt, the line and a blinking cursor. The buffer and the flag must outlive the mode,
 * because Calc writes to the one and the destructor to the other.
 */
#include "program/text/modes/text_input_mode.h"

#include <algorithm>
#include <cstring>

#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_writer.h"

namespace velquin {
namespace {

constexpr char kBackspace = '\b';
constexpr int32_t kInset = 15;
constexpr std::string_view kNamePunctuation = " -_'!(),&+";

}  // namespace

TextInputMode::TextInputMode(Display* modeDisplay) : BoxMode(modeDisplay, TextBox::kCentre) {
    kind = kTextInputMode;
}

TextInputMode::~TextInputMode() {
    // Set here and not when closing is asked for, so that a caller who sees the flag knows the
    // mode will not touch the buffer again.
    if (done_ != nullptr) {
        *done_ = 1;
    }
}

void TextInputMode::SetBuffer(char* buffer, int32_t maxLength) {
    buffer_ = buffer;
    // TakeTypedCharacter casts the limit to size_t, where a negative value would become a huge one
    // and lift the limit.
    maxLength_ = std::max(maxLength, 0);
}

bool TextInputMode::AcceptsCharacter(char character) {
    const bool letter =
        (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    const bool digit = character >= '0' && character <= '9';
    // The view leaves out the literal's terminator, so a 0 character is not found here.
    return letter || digit || kNamePunctuation.find(character) != std::string_view::npos;
}

void TextInputMode::Enter() {
    SetRunning();
    redrawCount = 1;
    InputManager* input = Program().inputManager;
    if (input != nullptr) {
        for (int player = 0; player < InputManager::kMaxPlayers; ++player) {
            input->ClearLastKey(player);
        }
    }
    // Stays unset when there is no buffer or its line is empty; escape then restores an empty
    // line.
    savedLine_.reset();
    if (buffer_ != nullptr && buffer_[0] != '\0') {
        savedLine_ = buffer_;
    }
    if (input != nullptr) {
        // Keys typed before the input opened would otherwise land in the line. The loop ends at
        // the 0 that an empty queue returns.
        while (input->PopTypedChar() != 0) {
        }
    }
}

// Control characters (an empty queue's 0 among them) are never listed, so
// they end the step. Without a font every listed character is taken: nothing
// is drawn then, but the caller still gets its answer.
void TextInputMode::TakeTypedCharacter(char character) {
    if (buffer_ == nullptr) {
        return;
    }
    const size_t length = std::strlen(buffer_);
    if (character == kBackspace) {
        if (length > 0) {
            buffer_[length - 1] = '\0';
        }
        return;
    }
    const TextWriter* font = GetDefaultFontWriter();
    const bool drawn = font == nullptr || font->GetCharWidth(character) > 0;
    // With a limit of 10, the last character taken goes to index 9 and the terminator to index 10,
    // so the buffer needs 11 bytes.
    if (length < static_cast<size_t>(maxLength_) && AcceptsCharacter(character) && drawn) {
        buffer_[length] = character;
        buffer_[length + 1] = '\0';
    }
}

// Closing only marks the mode: every step runs in the frame it closes in.
void TextInputMode::Calc() {
    redrawCount = 1;
    InputManager* input = Program().inputManager;
    if (input == nullptr) {
        return;
    }
    if (input->IsKeyReleased(kEnterRow, 0)) {
        manager_->CloseMode(this);
    }
    if (input->IsKeyReleased(kEscapeRow, 0)) {
        if (buffer_ != nullptr) {
            const std::string saved = savedLine_.value_or("");
            // The saved line came from this same buffer, so it fits back with its terminator.
            std::memcpy(buffer_, saved.c_str(), saved.size() + 1);
        }
        manager_->CloseMode(this);
    }
    TakeTypedCharacter(static_cast<char>(input->PopTypedChar()));
}

void TextInputMode::DrawLine(TextWriter& font, int32_t x, int32_t y) {
    // Draw has already returned if there is no back buffer, so the pointer is not null here.
    Surface& back = *BackBuffer();
    const char* line = buffer_ != nullptr ? buffer_ : "";
    const int32_t lineHeight = font.GetLineHeight();
    font.DrawMarkupText(line, x, y, 0, 0);
    back.DrawHorizontalLine(x, Box().right - kInset, y + lineHeight, font.TextColor());
    const uint32_t now = os::GetTickCount();
    // The cursor shows for the first 500 ms, is hidden from 500 to 750, and the cycle restarts at
    // the first frame after that.
    if (now - blinkStart_ < kCursorShown) {
        back.DrawVerticalLine(x + font.MeasureText(line), y, y + lineHeight, font.TextColor());
    }
    if (now - blinkStart_ > kCursorCycle) {
        blinkStart_ = now;
    }
}

void TextInputMode::Draw() {
    if (redrawCount == 0 || BackBuffer() == nullptr) {
        return;
    }
    TextBox& box = Box();
    box.Draw();
    // Text starts to the right of the face by whatever DrawFace returns. The box must be drawn
    // first, as that sets its edges.
    const int32_t x = box.left + DrawFace() + kInset;
    const int32_t y = box.top + kInset;
    if (TextWriter* font = GetDefaultFontWriter()) {
        font->SetColor(-1, -1, -1);
        font->DrawMarkupText(prompt_, x, y, 0, 0);
        // With the box's top at 100 and a line height of 16, the prompt is at 115, the line at 147
        // and its underline at 163.
        DrawLine(*font, x, y + 2 * font->GetLineHeight());
    }
    manager_->dirty = true;
}

// The manager's open operation for text input lives beside the mode.
TextInputMode* ModeManager::OpenTextInput(const char* prompt, char* buffer, int32_t maxLength,
                                          uint8_t* done, const char* face) {
    auto* input = new TextInputMode(ModeDisplay());
    input->SetPrompt(prompt != nullptr ? prompt : "");
    input->SetBuffer(buffer, maxLength);
    // Only the pointer is stored and the flag is not cleared, so the caller must zero it before
    // polling.
    input->SetDoneFlag(done);
    if (face != nullptr) {
        input->SetFace(face);
    }
    AppendMode(input, true);
    return input;
}

}  // namespace velquin
