/*
 * Shows a question with a row of answers and reports the chosen one through the caller's result
 * pointer. Calc turns input into a pointer position and tests it against the answers, while Draw
 * lays out the same row and stores its height on the screen in rowY_, which Calc's hit test and
 * selection moves then use. Both sides take their positions from ChoiceCentre and MeasureChoice,
 * so a change to the layout there moves the drawn answers and their clickable areas together.
 * Answering writes the result and closes the mode.
 */
#include "program/text/modes/choice_box.h"

#include <algorithm>

#include "program/core/program_state.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/input/key_table.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_writer.h"

namespace velquin {
namespace {

constexpr int32_t kQuestionInset = 10;
constexpr int32_t kQuestionTop = 15;
constexpr int32_t kFrameMargin = 3;

bool Triggered(const InputManager& input, int action) {
    return input.IsActionTriggered(action, 0);
}

// Without a font the height is 0, as is the width from MeasureChoice, so the layout still works
// out.
int32_t LineHeight(const TextWriter* font) {
    return font != nullptr ? font->GetLineHeight() : 0;
}

}  // namespace

ChoiceBox::ChoiceBox(Display* modeDisplay) : BoxMode(modeDisplay, TextBox::kCentre) {
    // The base constructor has already added the menu folder to the cache's search, so the picture
    // can be found there. A null pointer picture is allowed for in Draw.
    pointer_ = LoadPicture(kPointerPicture);
    kind = kChoiceBox;
}

ChoiceBox::~ChoiceBox() {
    // Must happen here: the base destructor, which runs next, gives up the cache this picture came
    // from.
    ReleasePicture(pointer_);
}

void ChoiceBox::Enter() {
    SetRunning();
    redrawCount = 1;
    selection_ = 0;
}

// The answers share the area right of the face in equal slots, one more than
// there are answers, each answer centred on a slot's edge.
int32_t ChoiceBox::ChoiceCentre(int32_t index) const {
    const TextBox& box = Box();
    const int32_t faceWidth = Face() != nullptr ? Face()->width : 0;
    const int32_t areaWidth = std::max(box.right - box.left - faceWidth, 0);
    // One slot more than the answers also keeps the divisor above 0 for an empty list. With a box
    // from 100 to 500, a face 40 wide and two answers, the area is 360, a slot 120, and the
    // centres lie at 260 and 380.
    const int32_t slotWidth = areaWidth / (ChoiceCount() + 1);
    return box.left + faceWidth + slotWidth * (index + 1);
}

int32_t ChoiceBox::MeasureChoice(TextWriter* font, int32_t index) const {
    return font != nullptr ? font->MeasureText(choices_[static_cast<size_t>(index)]) : 0;
}

// The pointer follows onto the selected answer, a quarter of its width right
// of its centre, and the system pointer with it.
void ChoiceBox::MoveSelection(int32_t step) {
    const int32_t count = ChoiceCount();
    // Adding the count before the remainder keeps a step to the left from going negative: from 0
    // of 3 answers, -1 gives 2. The list must not be empty, which Calc checks before calling.
    selection_ = (selection_ + step + count) % count;
    TextWriter* font = GetDefaultFontWriter();
    pointerY_ = rowY_ + LineHeight(font) / 2;
    // A quarter of the width and half a line down lie inside the answer's own hit area, so
    // confirming by action after a move picks the selected answer through the same test as a
    // click. Text 80 wide puts the pointer 20 right of the centre.
    pointerX_ = ChoiceCentre(selection_) + MeasureChoice(font, selection_) / 2 / 2;
    if (InputManager* input = Program().inputManager) {
        input->SetMousePos(pointerX_, pointerY_);
    }
}

void ChoiceBox::Answer(int32_t result) {
    // The result pointer may be null; otherwise its target must stay valid until the box answers.
    if (result_ != nullptr) {
        *result_ = result;
    }
    manager_->CloseMode(this);
}

// The first answer whose text holds the pointer; a click beside every answer
// does nothing.
void ChoiceBox::ChooseAtPointer() {
    // With nothing to pick, a click anywhere closes the box as cancelled.
    if (choices_.empty()) {
        Answer(kCancelled);
        return;
    }
    TextWriter* font = GetDefaultFontWriter();
    const int32_t lineHeight = LineHeight(font);
    for (int32_t i = 0; i < ChoiceCount(); ++i) {
        const int32_t centre = ChoiceCentre(i);
        const int32_t half = MeasureChoice(font, i) / 2;
        // Both edges count as inside. A centre of 260 and a width of 81 give a half of 40, so x
        // from 220 to 300 hits.
        if (pointerX_ >= centre - half && pointerX_ <= centre + half && pointerY_ >= rowY_ &&
            pointerY_ <= rowY_ + lineHeight) {
            // Results count from 1, so the first answer reports 1.
            Answer(i + 1);
            return;
        }
    }
}

void ChoiceBox::Calc() {
    redrawCount = 1;
    InputManager* input = Program().inputManager;
    if (input == nullptr) {
        return;
    }
    // Read before the moves below, which replace these values; the hit test at the end then sees
    // the moved pointer in the same pass.
    pointerX_ = input->GetMouseX();
    pointerY_ = input->GetMouseY();
    if (!choices_.empty()) {
        if (Triggered(*input, action::kMoveRight)) {
            MoveSelection(1);
        }
        if (Triggered(*input, action::kMoveLeft)) {
            MoveSelection(-1);
        }
    }
    // A box answers once.
    if (Triggered(*input, action::kEscape) || Triggered(*input, action::kInventory)) {
        // Cancelling is tested before choosing, so it wins when both come in one pass, and the
        // return keeps a second result from being written.
        Answer(kCancelled);
        return;
    }
    if (input->IsKeyReleased(kLeftMouseRow, 0) || Triggered(*input, action::kAttack1)) {
        ChooseAtPointer();
    }
}

void ChoiceBox::Draw() {
    Surface* back = BackBuffer();
    if (redrawCount == 0 || back == nullptr) {
        return;
    }
    TextBox& box = Box();
    box.Draw();
    const int32_t faceWidth = DrawFace();
    // A face pushes the question right by its full width; without one, the small inset keeps it
    // off the box's edge.
    const int32_t questionLeft = box.left + (faceWidth != 0 ? faceWidth : kQuestionInset);
    const int32_t questionTop = box.top + kQuestionTop;
    TextWriter* font = GetDefaultFontWriter();
    const int32_t lineHeight = LineHeight(font);
    if (font != nullptr) {
        font->SetColor(-1, -1, -1);
        font->DrawMarkupText(question_, questionLeft, questionTop, 0, 0);
    }
    rowY_ = questionTop + 2 * lineHeight;
    const uint32_t white = back->RgbToPixel(255, 255, 255);
    for (int32_t i = 0; i < ChoiceCount(); ++i) {
        const int32_t width = MeasureChoice(font, i);
        const int32_t textLeft = ChoiceCentre(i) - width / 2;
        back->DrawRectOutline(textLeft - kFrameMargin, rowY_ - kFrameMargin,
                              textLeft + width + kFrameMargin, rowY_ + lineHeight + kFrameMargin,
                              white);
        if (font != nullptr) {
            font->SetColor(-1, -1, -1);
            font->DrawMarkupText(choices_[static_cast<size_t>(i)], textLeft, rowY_, 0, 0);
        }
    }
    // Drawn last so that it lies over the answers, and only while this box is the active mode.
    if (pointer_ != nullptr && manager_->ActiveMode() == this) {
        pointer_->DrawTransparent(back, pointerX_, pointerY_, false, 0);
    }
    manager_->dirty = true;
}

// The manager's open operation for choice boxes lives beside the mode.
ChoiceBox* ModeManager::OpenChoiceBox(const char* question, int32_t count,
                                      const char* const* choices, int32_t* result,
                                      const char* face) {
    auto* box = new ChoiceBox(ModeDisplay());
    box->SetQuestion(question != nullptr ? question : "");
    for (int32_t i = 0; choices != nullptr && i < count; ++i) {
        // A null entry still takes its place as an empty answer, so the results of later answers
        // keep matching the caller's positions.
        box->AddChoice(choices[i] != nullptr ? choices[i] : "");
    }
    box->SetResult(result);
    if (face != nullptr) {
        box->SetFace(face);
    }
    AppendMode(box, true);
    return box;
}

}  // namespace velquin
