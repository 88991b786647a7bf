// A text input: a prompt and one line that player 0 types into the caller's
// buffer. Enter ends it; escape ends it with the line put back as it was. The
// caller polls its done flag, which the mode sets when it is deleted, and
// then reads the buffer.
//
// The line takes only the characters listed by AcceptsCharacter, each only
// when the font draws it: the save screen names files after the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "program/text/modes/box_mode.h"

namespace velquin {

class TextWriter;

class TextInputMode : public BoxMode {
  public:
    static constexpr int32_t kDefaultMaxLength = 10;
    // Key-table rows of the keys that end the input.
    static constexpr int kEnterRow = 4;
    static constexpr int kEscapeRow = 10;
    // The text cursor shows this long, then hides until the cycle ends.
    static constexpr uint32_t kCursorShown = 500;
    static constexpr uint32_t kCursorCycle = 750;

    explicit TextInputMode(Display* display);
    // Sets the done flag.
    ~TextInputMode() override;

    void SetPrompt(std::string_view prompt) { prompt_ = prompt; }
    // The caller's buffer, edited in place; it holds maxLength characters
    // and the terminator. A negative length takes no characters.
    void SetBuffer(char* buffer, int32_t maxLength);
    void SetDoneFlag(uint8_t* done) { done_ = done; }

    void Enter() override;
    void Calc() override;
    void Draw() override;

    // ASCII letters, digits, the space and - _ ' ! ( ) , & +. Left out:
    // control characters and bytes above 127; the path characters / \ : and
    // '.'; * ? " < > |, which other systems refuse in file names; '#', which
    // starts mark-up, and '%', which starts a substitution tag.
    static bool AcceptsCharacter(char character);

    int32_t MaxLength() const { return maxLength_; }
    const std::optional<std::string>& SavedLine() const { return savedLine_; }

  private:
    void TakeTypedCharacter(char character);
    void DrawLine(TextWriter& font, int32_t x, int32_t y);

    std::string prompt_;
    char* buffer_ = nullptr;
    int32_t maxLength_ = kDefaultMaxLength;
    uint8_t* done_ = nullptr;
    uint32_t blinkStart_ = 0;
    std::optional<std::string> savedLine_;
};

}  // namespace velquin
