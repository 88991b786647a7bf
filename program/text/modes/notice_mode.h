// A notice: one text in a text box until player 0 presses ATTACK1 (a message
// box) or until its time-out has passed (a timed notice, shown at the top of
// the screen while play goes on beneath it). Substitution tags in the text
// are replaced, from the text as given, at every frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/text/modes/box_mode.h"

namespace velquin {

class TextWriter;

class NoticeMode : public BoxMode {
  public:
    // Texts are cut to 254 characters.
    static constexpr size_t kTextSize = kTaggedTextSize;
    // The time-out of a timed notice, in milliseconds.
    static constexpr uint32_t kTimedNoticeTimeout = 7000;

    explicit NoticeMode(Display* display);

    void SetText(std::string_view text);
    // Null: the default font. A font deleted while the notice shows is left
    // for the default font.
    void SetFont(TextWriter* font) { font_ = font; }
    void WaitForKey(bool wait) { waitForKey_ = wait; }
    void SetTimeout(uint32_t milliseconds) { timeout_ = milliseconds; }

    void Enter() override;
    void Calc() override;
    void Draw() override;

    bool WaitsForKey() const { return waitForKey_; }
    // The text as given, and as shown after the tags were replaced.
    const char* Text() const { return text_; }
    const char* ShownText() const { return shown_; }

  private:
    TextWriter* Font() const;

    bool waitForKey_ = false;
    uint32_t timeout_ = 0;
    TextWriter* font_ = nullptr;
    uint32_t startTime_ = 0;
    char text_[kTextSize] = {};
    char shown_[kTextSize] = {};
};

}  // namespace velquin
