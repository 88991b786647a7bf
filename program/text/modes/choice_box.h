// A choice box: a question over a row of framed answers, chosen by player 0
// with the mouse or with MOVELEFT and MOVERIGHT, which move the pointer onto
// the next answer, and ATTACK1. ESCAPE or INVENTORY cancels. The caller polls
// its result: 1 to n for an answer, -1 when cancelled, untouched while the
// box is open (and when something else closes it).
//
// A box without answers ignores the moves, and ATTACK1 or a click cancels it
// as ESCAPE does, so that it never holds the player with nothing to choose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/text/modes/box_mode.h"

namespace velquin {

class TextWriter;

class ChoiceBox : public BoxMode {
  public:
    static constexpr const char* kPointerPicture = "cursor.pcx";
    static constexpr int32_t kCancelled = -1;

    explicit ChoiceBox(Display* display);
    ~ChoiceBox() override;

    void SetQuestion(std::string_view question) { question_ = question; }
    void AddChoice(std::string_view choice) { choices_.emplace_back(choice); }
    void SetResult(int32_t* result) { result_ = result; }

    void Enter() override;
    void Calc() override;
    void Draw() override;

    // Where answer i (from 0) is centred, from the box laid out last.
    int32_t ChoiceCentre(int32_t index) const;
    int32_t Selection() const { return selection_; }
    int32_t RowY() const { return rowY_; }
    int32_t PointerX() const { return pointerX_; }
    int32_t PointerY() const { return pointerY_; }

  private:
    int32_t ChoiceCount() const { return static_cast<int32_t>(choices_.size()); }
    int32_t MeasureChoice(TextWriter* font, int32_t index) const;
    void MoveSelection(int32_t step);
    void Answer(int32_t result);
    void ChooseAtPointer();

    std::string question_;
    std::vector<std::string> choices_;
    int32_t* result_ = nullptr;
    Surface* pointer_ = nullptr;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    int32_t rowY_ = 0;
    int32_t selection_ = 0;
};

}  // namespace velquin
