// The notice, message box, text input and choice box services, called
// through the filled services table, with the real mode manager on a memory
// display.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "program/core/platform_state.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/main/startup.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/text/modes/choice_box.h"
#include "program/text/modes/notice_mode.h"
#include "program/text/modes/text_input_mode.h"
#include "program/text/writer/font_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin::testing {
namespace {

// Runs the notice and box services against a real mode manager on a memory display. The tests call
// through services_ and then read the result back from the manager's mode list, its active mode or
// the pixels of the back buffer.
class NoticeServicesTest : public ::testing::Test {
  protected:
    NoticeServicesTest() : services_(GetEngineServices()), display_(nullptr, 0) {}

    // The display needs its mode before the manager is acquired on it, since the box tests read
    // its back buffer. The name table is hooked up last so that AddName has a place to keep texts,
    // and names_ stays owned by the fixture.
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        Platform() = PlatformState{};
        ASSERT_TRUE(display_.SetMode(320, 240, 16, false));
        Program().modeManager = AcquireModeManager(&display_, nullptr);
        CreateServiceTables();
        CurrentWorldTables().names = &names_;
    }
    // The pointer to names_ is cleared first because names_ ends with the fixture, while the
    // current world tables outlive it.
    void TearDown() override {
        CurrentWorldTables().names = nullptr;
        Shutdown();
        Platform() = PlatformState{};
    }

    ModeManager& Modes() const { return *Program().modeManager; }
    // The open notices, oldest first, as (text, waits for a key).
    std::vector<std::pair<std::string, bool>> OpenNotices() const {
        std::vector<std::pair<std::string, bool>> notices;
        for (const GameMode* mode : Modes().Modes()) {
            // A closed notice can still be in the mode list, so the state is checked as well as
            // the kind. The cast below relies on that kind check.
            if (mode->kind == kNoticeMode && mode->state != ModeState::Closed) {
                const auto* notice = static_cast<const NoticeMode*>(mode);
                notices.emplace_back(notice->Text(), notice->WaitsForKey());
            }
        }
        return notices;
    }
    // Gives null both when no mode is active and when the active one has another kind. The cast is
    // unchecked, so kind has to be the one that belongs to Mode.
    template <typename Mode>
    Mode* Active(int32_t kind) const {
        GameMode* active = Modes().ActiveMode();
        return active != nullptr && active->kind == kind ? static_cast<Mode*>(active) : nullptr;
    }

    EngineServices& services_;
    RawDisplay display_;
    NameTable names_;
};

using Notices = std::vector<std::pair<std::string, bool>>;

TEST_F(NoticeServicesTest, ANoticeThatClosesOthersLeavesMessageBoxesAndItselfOpen) {
    services_.ShowMessageBox("box", 0);
    services_.ShowNotice("one", 0);
    services_.ShowNotice("two", 0x100);  // only the low byte counts
    EXPECT_EQ(OpenNotices(), (Notices{{"box", true}, {"one", false}, {"two", false}}));
    // The 1 closes "one" and "two" before "three" opens. With 0x100 the low byte is 0, which is
    // why "one" survived the call before.
    services_.ShowNotice("three", 1);
    EXPECT_EQ(OpenNotices(), (Notices{{"box", true}, {"three", false}}));
    EXPECT_EQ(Active<NoticeMode>(kNoticeMode)->Text(), std::string("box"))
        << "timed notices are never made active";
    // Only the timed notice goes. The box waits for a key and stays open, just as it did when
    // "three" opened.
    services_.CloseNotices();
    EXPECT_EQ(OpenNotices(), (Notices{{"box", true}}));
}

TEST_F(NoticeServicesTest, NamedTextsAreShownAndAHandleWithoutEntryShowsNothing) {
    const uint32_t name = services_.AddName("Found a key.");
    // Only one name was added, so name + 1 has no entry. Neither call may open an empty notice in
    // its place.
    services_.ShowMessageBoxName(name + 1, 0);
    services_.ShowNoticeName(name + 1, 0);
    EXPECT_TRUE(OpenNotices().empty());
    services_.ShowNotice("earlier", 0);
    // "earlier" is closed by this call although the second argument is 0, whereas ShowNotice with
    // 0 leaves the others open. The message box opened next closes nothing.
    services_.ShowNoticeName(name, 0);
    services_.ShowMessageBoxName(name, 0);
    EXPECT_EQ(OpenNotices(), (Notices{{"Found a key.", false}, {"Found a key.", true}}))
        << "a named notice closes the others";
}

// No "DefaultFont" is set: a handle without entry leaves the text unwritten.
TEST_F(NoticeServicesTest, AMessageBoxWritesInTheFontOfItsHandle) {
    // Counts the different pixel values inside the box, 10 pixels in from each side so that its
    // edge is left out. A count of 1 means a plain fill, and glyphs add at least one more. All
    // modes are deleted at the end, so the next call starts with no box open.
    auto colours = [this](uint32_t font) {
        services_.ShowMessageBox("Hello there", font);
        Modes().Update();
        Modes().Update();
        const NoticeMode* notice = Active<NoticeMode>(kNoticeMode);
        EXPECT_NE(notice, nullptr);
        std::set<uint32_t> seen;
        Surface& screen = *display_.GetBackBuffer();
        for (int y = notice->Box().top + 10; y < notice->Box().bottom - 10; ++y) {
            for (int x = notice->Box().left + 10; x < notice->Box().right - 10; ++x) {
                seen.insert(screen.GetPixelChecked(x, y));
            }
        }
        Modes().DeleteAllModes();
        return seen.size();
    };
    EXPECT_EQ(colours(0), 1u) << "the fill alone";
    EXPECT_GT(colours(services_.LoadFont("font.npx")), 1u);
}

TEST_F(NoticeServicesTest, TextInputAndChoiceBoxesOpenActiveWithTheCallersAnswers) {
    // Eight bytes hold the 7 characters allowed below and the terminating zero.
    char buffer[8] = "";
    uint8_t done = 0;
    services_.ShowTextInput("Name:", buffer, 7, &done, nullptr);
    const TextInputMode* input = Active<TextInputMode>(kTextInputMode);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->MaxLength(), 7);

    const char* const choices[] = {"yes", "no"};
    int32_t result = 0;
    services_.ShowChoiceBox("Sure?", 2, choices, &result, nullptr);
    ChoiceBox* box = Active<ChoiceBox>(kChoiceBox);
    ASSERT_NE(box, nullptr);
    Modes().Update();
    // The update after closing lets the manager drop the choice box and hand activity back to the
    // input beneath it. The box pointer is not used again after this call.
    Modes().CloseMode(box);
    Modes().Update();
    EXPECT_EQ(Active<TextInputMode>(kTextInputMode), input) << "the input is active again";
    // The modes are deleted while buffer, done and result, whose addresses were passed in, are
    // still in scope. By then done has gone from 0 to 1, though no text was entered.
    Modes().DeleteAllModes();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace velquin::testing
