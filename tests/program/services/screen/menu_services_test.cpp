// The services that open and close menus and the play mode, called through
// the services table over the menu mode's headless fixture.
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"
#include "tests/program/text/modes/menu_fixture.h"

namespace velquin::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(MenuModeTest, CloseMenuClosesTheFirstMenuOfExactlyThatName) {
    const EngineServices& services = GetEngineServices();
    // Both menus share a name, and the second number of each block tells them apart: the log's
    // "exit 1" belongs to this one.
    MenuMode* first = Open(TesterMenu(), "help", {2, 1});
    MenuMode* second = Open(TesterMenu(), "help", {2, 2});
    Frame();
    // Neither another case nor a shortened name matches, so the log stays empty.
    services.CloseMenu("Help", 0);
    services.CloseMenu("hel", 0);
    EXPECT_EQ(TakeMenuLog(), Lines{});
    services.CloseMenu("help", 0);
    EXPECT_EQ(first->state, ModeState::Closed);
    EXPECT_EQ(second->state, ModeState::Running);
    EXPECT_EQ(TakeMenuLog(), Lines{"exit 1"}) << "the active one above stays as it is";
    // A null name only has to be tolerated.
    services.CloseMenu(nullptr, 0);
}

TEST_F(MenuModeTest, PushMenuOpensTheNamedMenuOnTopWithACopyOfTheBlock) {
    const EngineServices& services = GetEngineServices();
    Open(TesterMenu(), "below");
    Frame();
    const int32_t block[] = {3, 4, 5};
    services.PushMenu("no such menu", block);
    const GameMode* pushed = manager_->Modes().back();
    // Checked before the cast below, which would be invalid for a mode of another kind.
    ASSERT_EQ(pushed->kind, kMenuMode);
    const auto* menu = static_cast<const MenuMode*>(pushed);
    EXPECT_EQ(menu->Name(), "no such menu");
    ASSERT_NE(menu->Params(), nullptr);
    // words[1] is the block's third value, 5, and not its second.
    EXPECT_EQ(menu->Params()->words[1], 5);
    EXPECT_EQ(menu->state, ModeState::Closed) << "it has no file";
    // The pushed menu closed itself for want of a file, so attention returned to the menu under
    // it.
    EXPECT_EQ(TakeMenuLog(), Lines{"enter -"}) << "the menu below is active again";
}

TEST_F(MenuModeTest, AtMostOnePlayModeOpensAndClosePlayModeClosesIt) {
    const EngineServices& services = GetEngineServices();
    services.ClosePlayMode(0);  // none yet: nothing
    services.OpenPlayMode(0, 0);
    GameMode* play = Program().playMode;
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(services.IsPlayModeActive());
    services.OpenPlayMode(0, 0);
    // The second open added no mode, so the pointer taken above still names the only play mode.
    EXPECT_EQ(manager_->Modes().size(), 1u);
    Open(TesterMenu());
    EXPECT_FALSE(services.IsPlayModeActive()) << "a menu over it has the attention";
    // The play mode is closed although a menu lies over it, so the service does not depend on
    // which mode is active.
    services.ClosePlayMode(0);
    EXPECT_EQ(play->state, ModeState::Closed);
}

}  // namespace
}  // namespace velquin::testing
