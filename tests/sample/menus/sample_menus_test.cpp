// The sample's menus as the game directory has them, with the sample's menu
// library, driven headless: where their keys lead.
#include "program/platform/input/key_table.h"
#include "program/world/play/play_mode.h"
#include "tests/program/text/modes/menu_fixture.h"

namespace velquin::testing {
namespace {

// The tests open menus by name through manager_ and compare the whole list of open menus after
// each key press, so a menu left open or opened by mistake fails them too.
class SampleMenusTest : public MenuModeTest {
  protected:
    void SetUp() override {
        MenuModeTest::SetUp();
        input_->BindKey(action::kEscape, KeyIndexFromName("escape"), true, 0);
    }

    // The names of the menus that are open and not closed, oldest first.
    std::vector<std::string> OpenMenus() const {
        // The manager's list can hold play modes and menus already closed, and both are skipped.
        // The kind check must come before the cast, which is only valid for a menu mode.
        std::vector<std::string> names;
        for (const GameMode* mode : manager_->Modes()) {
            if (mode->kind == kMenuMode && mode->state != ModeState::Closed) {
                names.push_back(static_cast<const MenuMode*>(mode)->Name());
            }
        }
        return names;
    }

    // One frame with the key and one without it, so that two calls in a row are two separate
    // presses and what the first one led to has a frame to take effect.
    void PressEscape() {
        constexpr uint32_t kEscapeKey = 0x1B;
        Frame(kEscapeKey);
        Frame();
    }
};

using Names = std::vector<std::string>;

TEST_F(SampleMenusTest, GameOverEndsPlayAndReturnsToTheIntro) {
    ASSERT_NE(manager_->OpenPlayMode(), nullptr);
    manager_->OpenMenu("gameover", nullptr);
    Frame();
    EXPECT_EQ(OpenMenus(), Names{"gameover"});
    PressEscape();
    EXPECT_EQ(OpenMenus(), Names{"intro"});
    EXPECT_EQ(Program().playMode, nullptr) << "play has ended";
}

TEST_F(SampleMenusTest, HelpClosesOnEscapeAndTheIntroQuitsOnEscape) {
    manager_->OpenMenu("intro", nullptr);
    manager_->OpenMenu("help", nullptr);
    Frame();
    PressEscape();
    EXPECT_EQ(OpenMenus(), Names{"intro"});
    PressEscape();
    EXPECT_EQ(OpenMenus(), Names{});
    Frame();
    EXPECT_FALSE(manager_->Update()) << "no mode is left: the program ends";
}

// The active mode is compared by pointer: the very play that was running must be on top again, not
// a newly opened one.
TEST_F(SampleMenusTest, TheReplayMenuGoesBackToPlayOnEscape) {
    PlayMode* play = manager_->OpenPlayMode();
    manager_->OpenMenu("replay_menu", nullptr);
    Frame();
    PressEscape();
    EXPECT_EQ(OpenMenus(), Names{});
    EXPECT_EQ(manager_->ActiveMode(), play);
}

}  // namespace
}  // namespace velquin::testing
