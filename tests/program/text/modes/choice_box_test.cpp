// The choice box: answers centred on equal slots, chosen with the pointer or
// by moving onto them; -1 when cancelled, 1 to n for an answer.
#include <string>
#include <vector>

#include "tests/program/text/modes/box_mode_fixture.h"

namespace velquin::testing {
namespace {

// Opens choice boxes through the mode manager and drives them with clicks and key taps to check
// where the answers sit and what reaches the caller. OpenBox hands the box the address of result_,
// so a test reads the outcome there once the box has closed. The member keeps the last number
// written, so a test that closes several boxes sets it back to 0 in between.
class ChoiceBoxTest : public BoxModeTest {
  protected:
    void SetUp() override {
        BoxModeTest::SetUp();
        UseEightPixelBorder();
    }
    // Opens the box with these answers in a 400 x 120 box at (0, 40) and runs
    // the frames that enter it and draw it.
    ChoiceBox* OpenBox(const std::vector<const char*>& choices, const char* face = nullptr) {
        ChoiceBox* box = manager_->OpenChoiceBox("Which way?", static_cast<int32_t>(choices.size()),
                                                 choices.data(), &result_, face);
        // Set before the first frame, so the positions follow from a width of 400.
        box->Box().SetRect(0, 40, 400, 160);
        Frame();
        Frame();
        return box;
    }
    // Taps the left button with the pointer there.
    void ClickAt(int32_t x, int32_t y) {
        input_->SetMousePos(x, y);
        Tap(kLeftButton);
    }
    static int32_t Width(const char* text) { return GetDefaultFontWriter()->MeasureText(text); }

    int32_t result_ = 0;
};

TEST_F(ChoiceBoxTest, AnswersAreCentredOnEqualSlotsOfTheAreaRightOfTheFace) {
    const std::string face = WriteFace(40, 20, 30, 200, 90);
    struct Case {
        std::vector<const char*> choices;
        const char* face;
        std::vector<int32_t> centres;
    };
    // The area is divided by one more than the number of answers: 400 / 4 puts centres 100 apart,
    // 400 / 3 gives 133 and 266 in whole pixels. A face 40 wide leaves 360, so the step is 90 and
    // the first centre 40 + 90 = 130.
    const std::vector<Case> cases = {
        {{"north", "east", "south"}, nullptr, {100, 200, 300}},
        {{"yes", "no"}, nullptr, {133, 266}},
        {{"north", "east", "south"}, face.c_str(), {130, 220, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centres.front());
        ChoiceBox* box = OpenBox(c.choices, c.face);
        ASSERT_EQ(box->Box().right - box->Box().left, 400);
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_EQ(box->ChoiceCentre(static_cast<int32_t>(i)), c.centres[i]);
        }
        manager_->DeleteAllModes();
    }
}

TEST_F(ChoiceBoxTest, AClickOnAnAnswerWritesItsNumberAndAClickBesideThemNothing) {
    ChoiceBox* box = OpenBox({"north", "east", "south"});
    const int32_t rowY = box->RowY();
    ASSERT_GT(rowY, 40);
    ClickAt(200 - Width("east") / 2 - 1, rowY + 2);
    EXPECT_TRUE(IsOpen(box)) << "just left of the second answer's text";
    EXPECT_EQ(result_, 0);
    // The far corner still counts as a hit: half the text's width right of the centre and a full
    // line height below the row's top.
    ClickAt(200 + Width("east") / 2, rowY + GetDefaultFontWriter()->GetLineHeight());
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(result_, 2);
}

TEST_F(ChoiceBoxTest, MovesWrapAroundTheRowAndCarryThePointerOntoTheSelectedAnswer) {
    ChoiceBox* box = OpenBox({"north", "east", "south"});
    struct Step {
        uint32_t key;
        int32_t selection;
    };
    const std::vector<Step> steps = {
        {kLeftKey, 2}, {kRightKey, 0}, {kRightKey, 1}, {kRightKey, 2}, {kRightKey, 0}};
    const char* const names[] = {"north", "east", "south"};
    for (const Step& step : steps) {
        Tap(step.key);
        ASSERT_EQ(box->Selection(), step.selection);
        // A quarter of the text's width right of the centre, both halvings rounded down: a width
        // of 30 gives 15, then 7.
        const int32_t x = box->ChoiceCentre(step.selection) + Width(names[step.selection]) / 2 / 2;
        EXPECT_EQ(input_->GetMouseX(), x);
        EXPECT_EQ(input_->GetMouseY(), box->RowY() + GetDefaultFontWriter()->GetLineHeight() / 2);
    }
    // From answer 0 this wraps to index 2, which is written as 3.
    Tap(kLeftKey);
    Frame(kAttackKey);
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(result_, 3) << "ATTACK1 takes the answer under the pointer";
}

TEST_F(ChoiceBoxTest, EscapeAndInventoryCancelAndClosingFromOutsideWritesNothing) {
    for (uint32_t key : {kEscapeKey, kInventoryKey}) {
        // A -1 left by the key before would let this one pass without writing.
        result_ = 0;
        ChoiceBox* box = OpenBox({"north", "east"});
        Frame(key);
        EXPECT_FALSE(IsOpen(box));
        EXPECT_EQ(result_, -1);
        Frame();
    }
    result_ = 0;
    ChoiceBox* box = OpenBox({"north", "east"});
    manager_->CloseMode(box);
    Frame();
    EXPECT_EQ(result_, 0);
}

TEST_F(ChoiceBoxTest, ABoxWithoutAnswersIgnoresMovesAndAttackCancelsIt) {
    ChoiceBox* box = manager_->OpenChoiceBox("Nothing to choose.", 0, nullptr, &result_, nullptr);
    Frame();
    input_->SetMousePos(7, 9);
    Tap(kRightKey);
    Tap(kLeftKey);
    EXPECT_EQ(box->Selection(), 0);
    EXPECT_EQ(input_->GetMouseX(), 7) << "the pointer stays where it was";
    EXPECT_TRUE(IsOpen(box));
    // With no answer to take, the attack key cancels.
    Frame(kAttackKey);
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(result_, -1);
}

}  // namespace
}  // namespace velquin::testing
