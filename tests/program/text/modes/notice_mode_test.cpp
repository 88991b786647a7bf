// Notices: timed ones close on the clock and leave the mode beneath active;
// message boxes wait for ATTACK1 and take the player's attention. Tags are
// replaced in every frame from the text as given.
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"
#include "tests/program/text/modes/box_mode_fixture.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin::testing {
namespace {

using NoticeModeTest = BoxModeTest;

TEST_F(NoticeModeTest, ATimedNoticeClosesOnTheFirstFrameMoreThanSevenSecondsAfterItsStart) {
    // The limit is strict: the notice goes only when more than 7000 has elapsed, so 7000 itself is
    // still open and 7001 is the first value that closes it.
    struct Case {
        uint32_t elapsed;
        bool open;
    };
    for (const Case& c : {Case{6999, true}, Case{7000, true}, Case{7001, false}}) {
        SCOPED_TRACE(c.elapsed);
        GameMode* beneath = OpenBeneath();
        NoticeMode* notice = manager_->OpenTimedNotice("Saved.");
        EXPECT_EQ(manager_->ActiveMode(), beneath) << "play goes on beneath a timed notice";
        Frame();  // enters it: the start time is now
        os::SetTickCount(kConversationStart + c.elapsed);
        // The key is held in the very frame that checks the clock, so the two open cases also show
        // that the attack key has no effect on a timed notice.
        Frame(kAttackKey);
        EXPECT_EQ(IsOpen(notice), c.open) << "ATTACK1 does not close it";
        EXPECT_EQ(manager_->ActiveMode(), beneath);
        manager_->DeleteAllModes();
        // Each pass must start its notice at kConversationStart. Without this the second notice
        // would start at 6999, and the third, checked at 7001, would count far too little time to
        // close.
        os::SetTickCount(kConversationStart);
    }
}

TEST_F(NoticeModeTest, AMessageBoxIgnoresTheClockAndClosesOnAttackGivingTheAttentionBack) {
    GameMode* beneath = OpenBeneath();
    NoticeMode* box = manager_->OpenNotice("Press a key.", nullptr);
    EXPECT_EQ(manager_->ActiveMode(), box);
    Frame();
    // Far beyond the 7000 that ends a timed notice, so a message box that shared that limit would
    // be gone by the next frame.
    os::AdvanceClock(60000);
    Frame();
    EXPECT_TRUE(IsOpen(box));
    Frame(kAttackKey);
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(manager_->ActiveMode(), beneath);
    Frame();
    EXPECT_FALSE(IsListed(box)) << "deleted by the next frame";
}

TEST_F(NoticeModeTest, TextsAreCutTo254CharactersAndTheTimedBoxSitsAtTheTopThreeQuartersWide) {
    // 300 characters exceed the limit by 46, so both ways of opening a notice have to cut the
    // text.
    const std::string longText(300, 'n');
    NoticeMode* box = manager_->OpenNotice(longText.c_str(), nullptr);
    NoticeMode* timed = manager_->OpenTimedNotice(longText.c_str());
    EXPECT_EQ(std::string(box->Text()), longText.substr(0, 254));
    EXPECT_EQ(std::string(timed->Text()), longText.substr(0, 254));
    Frame();
    Frame();
    const TextBox& top = timed->Box();
    EXPECT_EQ(top.placement, TextBox::kTop);
    EXPECT_EQ(top.requestedWidth, 320 * 3 / 4);
    EXPECT_EQ(top.requestedHeight, 32);
    EXPECT_EQ(top.top, 11);
    EXPECT_EQ(box->Box().placement, TextBox::kBottom);
}

TEST_F(NoticeModeTest, FindingTimedNoticesPassesOverMessageBoxesAndClosedNotices) {
    manager_->OpenNotice("box", nullptr);
    EXPECT_EQ(manager_->FindTimedNotice(), nullptr);
    NoticeMode* first = manager_->OpenTimedNotice("first");
    NoticeMode* second = manager_->OpenTimedNotice("second");
    EXPECT_EQ(manager_->FindTimedNotice(), first) << "oldest first, new ones included";
    // No frame runs between this close and the next search, so the search has to skip a closed
    // notice by itself and not wait for a frame to delete it.
    manager_->CloseMode(first);
    EXPECT_EQ(manager_->FindTimedNotice(), second);
}

// The speaker is a party member of the play mode's world; without one no tag
// is replaced.
TEST_F(NoticeModeTest, APercentWrittenTwiceShowsOnceInEveryFrame) {
    // The library has to be loaded before CreateObject can be asked for an object by name further
    // down.
    ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
    ASSERT_NE(manager_->OpenPlayMode(), nullptr);
    Frame();
    CurrentPlayMode()->MakeCurrent();
    SettingsVariables()->SetString("ThaelName", "Thael");
    const CreateParam params[] = {TextParam(msg::kPlayerClass),
                                  IntParam(static_cast<int32_t>(sizeof(PlayerData))), IntParam(0)};
    const EngineServices& services = GetEngineServices();
    services.SetSpeaker(services.CreateObject("CreateStatusProbe", params, 0));

    NoticeMode* notice = manager_->OpenNotice("%speaker% is 100%% sure", nullptr);
    // Several frames are needed: a frame that worked on the previous frame's output would meet the
    // single '%' left of "100%%" and could read it as the start of a tag.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        EXPECT_STREQ(notice->ShownText(), "Thael is 100% sure") << "frame " << frame;
    }
    EXPECT_STREQ(notice->Text(), "%speaker% is 100%% sure");
    // Takes the speaker out of the engine services again, so that no handle to this test's object
    // is left there.
    services.SetSpeaker(0);
}

}  // namespace
}  // namespace velquin::testing
