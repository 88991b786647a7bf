// The conversation mode run headless through the real mode manager, its
// frames traced as (current id, page start) or as the selected answer and the
// list's top row, with keys pressed through the platform's keyboard.
#include "program/text/modes/conversation_mode.h"

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/services/table/program_services.h"
#include "program/text/writer/text_box.h"
#include "program/world/play/play_mode.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/text/modes/conversation_fixture.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {
namespace {

// "word0 word1 ...": 36 of them need three pages of the 320-pixel box.
std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The space goes before every word but the first, so the text has none at either end.
        // Words(36) is 10 words of 5 characters, 26 of 6 and 35 spaces: 241 characters.
        text += (i == 0 ? "word" : " word") + std::to_string(i);
    }
    return text;
}

// AddAnswers numbers its lines from 11 and leads them on to 21 and up, so 10 stays free for the
// choice itself.
constexpr uint32_t kChoice = 10;

TEST_F(ConversationModeTest, AChoiceWithOneVisibleAnswerGoesStraightToIt) {
    // Entry 12 is disabled below and 99 is never added, which leaves 11 as the one visible answer
    // although it is listed last.
    AddChoice(kChoice, {12, 99, 11});
    AddLine(11, "The only answer", 20);
    AddLine(12, "Hidden", 20).enabled = false;
    Open(kChoice);
    EXPECT_EQ(Frame(), (Shown{11, 0})) << "taken in the frame that shows the choice";
    EXPECT_EQ(Frame(), (Shown{11, 0}));
    EXPECT_STREQ(OpenMode()->Text(), "The only answer") << "shown as a line";
    // The pressed frame already reports id 20. The missing entry closes the mode in the plain
    // frame that Press runs afterwards, which the trace does not hold.
    EXPECT_EQ(Press({kAttackKey}), (std::vector<Shown>{{20, 0}}));
    EXPECT_EQ(OpenMode(), nullptr) << "entry 20 does not exist: the conversation ended";
}

TEST_F(ConversationModeTest, AChoiceWithoutVisibleAnswersEndsTheConversation) {
    AddChoice(kChoice, {12, 99});
    AddLine(12, "Hidden", 20).enabled = false;
    Open(kChoice);
    Frame(kAttackKey);
    EXPECT_EQ(OpenMode(), nullptr);
    EXPECT_EQ(manager_->Update(), true) << "the closed mode is deleted";
    EXPECT_TRUE(manager_->Modes().empty());
}

// The keys to press on a list of that many answers, then the expected selection and the answer in
// the top row, both counted from 0.
struct MoveCase {
    int answers;
    std::vector<uint32_t> keys;
    int32_t selected;
    int32_t firstVisible;
};

TEST_F(ConversationModeTest, MovingThroughAnswersWrapsAndScrollsTheThreeRows) {
    // With three rows, moving up from answer 0 of 5 wraps to 4 and shows 2 to 4, so the top is 2.
    // Three moves down reach 3 and scroll by one, so the top is 1. Two answers fit without
    // scrolling and the top stays 0.
    const std::vector<MoveCase> cases = {
        {5, {kUpKey}, 4, 2},
        {5, {kUpKey, kDownKey}, 0, 0},
        {5, {kDownKey, kDownKey}, 2, 0},
        {5, {kDownKey, kDownKey, kDownKey}, 3, 1},
        {5, {kDownKey, kDownKey, kDownKey, kUpKey, kUpKey, kUpKey}, 0, 0},
        {2, {kUpKey}, 1, 0},
        {2, {kUpKey, kDownKey}, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answers << " answers, " << c.keys.size() << " keys");
        // Each case adds the choice and answers 11, 12, ... again under the same ids, so the
        // entries of the case before must go first.
        talk_->Clear();
        AddAnswers(AddChoice(kChoice, {}), c.answers);
        ConversationMode* mode = Open(kChoice);
        Frame();
        Press(c.keys);
        EXPECT_EQ(mode->SelectedAnswer(), c.selected);
        EXPECT_EQ(mode->FirstVisibleAnswer(), c.firstVisible);
        EXPECT_EQ(mode->VisibleAnswers().size(), static_cast<size_t>(c.answers));
        // Answer ids start at 11, so taking selection 4 leads to entry 15.
        EXPECT_EQ(Press({kAttackKey}).back().id, static_cast<uint32_t>(11 + c.selected));
        // The answer taken is now shown as a line and the mode is still open. It is closed, and a
        // frame run, before the next case clears the conversation under it.
        manager_->CloseMode(mode);
        Frame();
    }
}

TEST_F(ConversationModeTest, ATextOfThreePagesTurnsTwiceThenMovesOn) {
    const std::string text = Words(36);
    ASSERT_LT(text.size(), ConversationMode::kTextBufferSize);
    AddLine(1, text, 2);
    AddLine(2, "Next", 0);
    Open(1);
    // A braced list is evaluated from left to right, so these are the first and second frames in
    // that order.
    std::vector<Shown> trace{Frame(), Frame()};
    std::vector<int32_t> stops{OpenMode()->PageStop()};
    // The first two presses turn pages and the third moves on to entry 2. After the loop, stops
    // holds the ends of pages one to three in its first three places, and that of entry 2 in the
    // fourth.
    for (int page = 0; page < 3; ++page) {
        trace.push_back(Frame(kAttackKey));
        trace.push_back(Frame());
        stops.push_back(OpenMode()->PageStop());
    }
    ASSERT_EQ(trace.size(), 8u);
    // Places 0 and 1 of the trace are the opening frames. Pressed frames follow at 2, 4 and 6, so
    // 2 and 4 are the first views of pages two and three.
    const int32_t second = trace[2].pageStart;
    const int32_t third = trace[4].pageStart;
    EXPECT_EQ(
        trace,
        (std::vector<Shown>{
            {1, 0}, {1, 0}, {1, second}, {1, second}, {1, third}, {1, third}, {2, 0}, {2, 0}}));
    EXPECT_GT(second, 0);
    EXPECT_GT(third, second);
    // Each page starts past the space at which the one before stopped.
    EXPECT_EQ(second, stops[0] + 1);
    EXPECT_EQ(text[static_cast<size_t>(stops[0])], ' ');
    EXPECT_EQ(third, stops[1] + 1);
    EXPECT_EQ(text[static_cast<size_t>(stops[1])], ' ');
    EXPECT_EQ(stops[2], static_cast<int32_t>(text.size())) << "the third page shows the rest";
}

TEST_F(ConversationModeTest, APageStoppingWithinTheLastTwoCharactersIsTheLast) {
    ConversationLine& line = AddLine(1, "", 2);
    AddLine(2, "Next", 0);
    // A text whose first page stops at the space before its last letter.
    std::string text;
    // Where the page breaks depends on the font, so the fitting text is searched for: the run of w
    // grows by one letter until the closing x no longer fits.
    for (int width = 1; width < 30 && text.empty(); ++width) {
        const std::string candidate = Words(13) + " " + std::string(width, 'w') + " x";
        line.SetText(candidate, 0);
        ConversationMode* mode = Open(1);
        Frame();
        Frame();
        // The last character is at size - 1, so size - 2 is the space before the x. With one w the
        // text has 84 characters and the page would have to stop at 82.
        if (mode->PageStop() == static_cast<int32_t>(candidate.size()) - 2) {
            text = candidate;
        }
        manager_->CloseMode(mode);
        Frame();
    }
    ASSERT_FALSE(text.empty()) << "no text ends just past the page";
    // The loop ends at the first match without another SetText, so the line still holds the text
    // that was found.
    Open(1);
    EXPECT_EQ(Frame(), (Shown{1, 0}));
    EXPECT_EQ(Frame(), (Shown{1, 0}));
    // A single press leads to entry 2, so no second page is opened for the lone x.
    EXPECT_EQ(Press({kAttackKey}), (std::vector<Shown>{{2, 0}}));
}

TEST_F(ConversationModeTest, APageThatMakesNoProgressIsTheLast) {
    // One line fits the box: the second page starts at the hyphen, and the
    // word after it fits nowhere.
    const std::string text = "aaa-" + std::string(30, 'b');
    AddLine(1, text, 2);
    AddLine(2, "Next", 0);
    ConversationMode* mode = Open(1);
    // Changed between opening and the first frame, so the mode lays out its first page in the low
    // box.
    mode->Box().requestedHeight = 30;
    std::vector<Shown> trace{Frame(), Frame()};
    for (const Shown& shown : Press({kAttackKey, kAttackKey, kAttackKey})) {
        trace.push_back(shown);
    }
    // Page two starts at index 3, the hyphen after "aaa". It cannot get past that point, so the
    // next press leaves the entry instead of showing the same page again. Entry 2 leads to 0, and
    // the last pressed frame reports that id while the mode is still open; a closed mode would
    // read (0, -1).
    EXPECT_EQ(trace, (std::vector<Shown>{{1, 0}, {1, 0}, {1, 3}, {2, 0}, {0, 0}}));
}

TEST_F(ConversationModeTest, ADisabledEntryEndsTheConversation) {
    AddLine(1, "Hello", 2);
    AddLine(2, "Never shown", 3).enabled = false;
    AddLine(3, "Nor this", 0);
    Open(1);
    EXPECT_EQ(Frame(), (Shown{1, 0}));
    // The mode moves to the disabled entry in the pressed frame and closes in the frame after it.
    EXPECT_EQ(Frame(kAttackKey), (Shown{2, 0}));
    EXPECT_EQ(Frame(), (Shown{0, -1})) << "closed";
    // With the two flags exchanged, the start entry is the disabled one, and the mode closes in
    // its very first frame.
    talk_->FindEntry(2)->enabled = true;
    talk_->FindEntry(1)->enabled = false;
    Open(1);
    EXPECT_EQ(Frame(), (Shown{0, -1})) << "a disabled start closes at once";
}

TEST_F(ConversationModeTest, EveryPathOutOfTheModeGivesTheTablesBack) {
    NameTable callers;
    // A table of the test's own is made current, so that a frame which leaves another one behind
    // shows up in the comparison after it.
    CurrentWorldTables().names = &callers;
    AddChoice(kChoice, {11});
    AddLine(11, Words(36), 20);
    Open(kChoice);
    // Two frames enter the choice and show its one answer. Three presses then turn to page two, to
    // page three and on to entry 20, which does not exist; the last two frames close and delete
    // the mode.
    const std::vector<uint32_t> keys = {0, 0, kAttackKey, 0, kAttackKey, 0, kAttackKey, 0, 0};
    for (uint32_t key : keys) {
        Frame(key);
        EXPECT_EQ(CurrentWorldTables().names, &callers);
    }
    EXPECT_EQ(OpenMode(), nullptr);
    EXPECT_TRUE(manager_->Modes().empty()) << "deleted, and the destructor gave them back too";
    EXPECT_EQ(CurrentWorldTables().names, &callers);
    // The table is a local that is gone before TearDown runs, so the pointer to it is cleared
    // here.
    CurrentWorldTables().names = nullptr;
}

TEST_F(ConversationModeTest, LongTextsAndLabelsKeepWithinTheirBuffers) {
    const std::string longText(400, 'x');
    AddLine(1, longText + "%HESHE%", 2);
    AddChoice(2, {11, 12});
    AddLine(11, longText, 0);
    // The tags at both ends put one inside the first 254 characters and one beyond them.
    AddLine(12, "%SPEAKER%" + longText + "%SPEAKER%", 0);
    Open(1);
    Frame();
    Frame();
    EXPECT_EQ(std::string(OpenMode()->Text()), longText.substr(0, 254));
    Press({kAttackKey});
    Frame();
    EXPECT_EQ(Current(), (Shown{2, 0})) << "the labels are drawn, each cut to 254 characters";
}

TEST_F(ConversationModeTest, ThePlayModesEndAndLoadingASavedGameDeleteEveryConversation) {
    const EngineServices& services = GetEngineServices();
    PlayMode* play = manager_->OpenPlayMode();
    ASSERT_NE(play, nullptr);
    Frame();
    const std::filesystem::path saved =
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "save" / "c3_conversations.sav";
    // Registered before the file is written, so TearDown removes it even when an assertion below
    // ends the test early.
    RemoveAfterTest(saved);
    services.SaveGame("c3_conversations");
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Makes sure the cache has something to lose, or the count of 0 would prove nothing. The
    // fixture's talk_ must not be used once the cache has been emptied.
    conversations_->Load("talk");
    ASSERT_EQ(services.LoadGame("c3_conversations"), 1);
    EXPECT_EQ(conversations_->CachedCount(), 0u) << "emptied by the loading";

    conversations_->Load("talk");
    manager_->CloseMode(play);
    Frame();
    ASSERT_EQ(CurrentPlayMode(), nullptr);
    EXPECT_EQ(conversations_->CachedCount(), 0u) << "emptied by the play mode's end";
}

// The conversation's functions come from the ConversationTester plug-in.
class ConversationFunctionsTest : public ConversationModeTest {
  protected:
    void SetUp() override {
        ConversationModeTest::SetUp();
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kConversationTesterLibrary));
        // Taking the log also clears it, so each test starts from an empty one.
        TakeConversationLog();
        talk_->pluginName = kConversationTesterLibrary;
        talk_->startFunction = "StartTalk";
        ConversationLine& first = AddLine(1, "First", 2);
        first.SetShowFunction("ShowA");
        first.SetLeaveFunction("LeaveA");
        ConversationLine& second = AddLine(2, "Second", 3);
        second.SetShowFunction("ShowB");
        second.SetLeaveFunction("LeaveB");
        // Entry 3 names a function that is not exported and leads to entry 4, which is not added,
        // so leaving it ends the talk.
        AddLine(3, "Third", 4).SetShowFunction("NoSuchFunction");
    }
};

TEST_F(ConversationFunctionsTest, StartShowAndLeaveFunctionsRunInTheirOrder) {
    Open(1);
    Frame();
    EXPECT_EQ(TakeConversationLog(), (std::vector<std::string>{"start", "show a"}));
    Frame();
    EXPECT_TRUE(TakeConversationLog().empty()) << "once per entry, not per frame";
    // The first press logs "leave a" and "show b", the second "leave b". The third leaves entry 3
    // without a line in the log.
    Press({kAttackKey, kAttackKey, kAttackKey});
    EXPECT_EQ(TakeConversationLog(), (std::vector<std::string>{"leave a", "show b", "leave b"}))
        << "a name no plug-in exports is skipped";
    EXPECT_EQ(OpenMode(), nullptr);
}

// A mode that runs as soon as it is entered and closes as soon as it exits. Placed above a
// conversation and closed again, it makes the conversation go through its entry a second time.
class StubMode : public GameMode {
  public:
    // The kind must differ from kConversationMode, because OpenMode casts whatever mode has that
    // kind to a ConversationMode.
    explicit StubMode(Display* display) : GameMode(display) { kind = kMenuMode; }
    void Enter() override { SetRunning(); }
    void Exit() override { SetClosed(); }
};

TEST_F(ConversationFunctionsTest, EnteringAgainLoadsThePluginOnceAndTheEndReleasesItOnce) {
    PlayMode* play = manager_->OpenPlayMode();
    ASSERT_NE(play, nullptr);
    Frame();
    Open(1);
    Frame();
    // The play mode's use count for the tester plug-in, or 0 when its list has no such entry.
    auto uses = [play] {
        for (const PluginRefList::Ref& ref : play->Plugins().Refs()) {
            if (ref.fileName == kConversationTesterLibrary) {
                return ref.useCount;
            }
        }
        return 0;
    };
    EXPECT_EQ(uses(), 1);
    for (int again = 0; again < 2; ++again) {
        auto* above = new StubMode(&display_);
        manager_->AppendMode(above, true);
        Frame();
        manager_->CloseMode(above);
        Frame();
    }
    // One start comes from opening and one from each return from the mode above. Entry 1 stays the
    // shown entry throughout, so its show function is not repeated.
    EXPECT_EQ(TakeConversationLog(),
              (std::vector<std::string>{"start", "show a", "start", "start"}))
        << "the start function runs at every entry";
    EXPECT_EQ(uses(), 1);
    Press({kAttackKey, kAttackKey, kAttackKey});
    EXPECT_EQ(OpenMode(), nullptr);
    // The use is looked at after one more frame, in which the manager deletes the closed mode.
    Frame();
    EXPECT_EQ(uses(), 0);
}

TEST_F(ConversationFunctionsTest, AConversationUnloadedByItsOwnOnLeaveFunctionEndsIt) {
    // Takes the place of LeaveA, so the conversation is deleted from within a call that the mode
    // itself makes while leaving entry 1.
    talk_->FindEntry(1)->SetLeaveFunction("LeaveAndUnload");
    auto setUnloads = reinterpret_cast<ConversationTesterSetUnloadsFunction>(
        LoadedPlugins().FindExport(kConversationTesterSetUnloads));
    ASSERT_NE(setUnloads, nullptr);
    setUnloads(1);
    Open(1);
    Frame();
    Frame(kAttackKey);
    EXPECT_EQ(Frame(), (Shown{0, -1}));
    EXPECT_EQ(conversations_->Find("talk"), nullptr) << "deleted by the plug-in";
    // There is no "show b": the mode does not go on to entry 2 of a deleted conversation.
    EXPECT_EQ(TakeConversationLog(), (std::vector<std::string>{"start", "show a", "leave unload"}));
    setUnloads(0);
}

TEST_F(ConversationModeTest, DeletingEveryConversationWhileOneShowsEndsIt) {
    AddLine(1, "Hello", 2);
    Open(1);
    Frame();
    Frame();
    // The mode stays open while the conversation it was given is deleted, and has to notice this
    // in its next frame.
    conversations_->DeleteAll();
    // A conversation of the same name loaded since is another one.
    talk_ = conversations_->Load("talk");
    // The same name and the same entry id as before, so a mode that looked its conversation up
    // again by either would carry on here instead of closing.
    AddLine(1, "Hello again", 2);
    EXPECT_EQ(Frame(), (Shown{0, -1}));
    Frame();
    EXPECT_TRUE(manager_->Modes().empty());
}

// Every pixel of the back buffer.
std::vector<uint32_t> Pixels(Surface& surface) {
    // Row by row from the top left, so two pictures of the same size can be compared with a plain
    // ==.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            pixels.push_back(surface.GetPixelChecked(x, y));
        }
    }
    return pixels;
}

TEST_F(ConversationModeTest, AGivenFontDeletedWhileItShowsGivesWayToTheDefaultFont) {
    AddLine(1, Words(12), 2);
    Open(1);
    Frame();
    Frame();
    // Opened without a font, this gives the reference picture for the comparison at the end.
    const std::vector<uint32_t> withDefault = Pixels(*display_.GetBackBuffer());
    manager_->CloseMode(OpenMode());
    Frame();

    const uint32_t small = FontTables()->CreateFont("small-font.npx");
    // The mode gets a bare pointer to a writer that belongs to the font table, so removing the
    // font below takes the writer away while the mode is open.
    Open(1, FontTables()->Get(small)->writer.get());
    Frame();
    Frame();
    // If both fonts drew alike, the last comparison would pass without any change of font.
    ASSERT_NE(Pixels(*display_.GetBackBuffer()), withDefault) << "the small font shows";
    FontTables()->Remove(small);
    // Wipes the small font's text, so that what is compared comes from the next frame alone.
    display_.GetBackBuffer()->Clear(0);
    Frame();
    EXPECT_EQ(Pixels(*display_.GetBackBuffer()), withDefault);
}

TEST_F(ConversationModeTest, AFaceThatDoesNotLoadIsLookedForOnlyWhenAnEntryIsShown) {
    // The speaker's id is 7 but its position is 0, and AddLine takes a position, with 0 as the
    // default. Both lines are therefore Ada's.
    talk_->Speakers().AddSpeakerWithId(7, "Ada", false, "latecomer.pcx");
    AddLine(1, "First", 2);
    AddLine(2, "Second", 0);
    ConversationSpeaker& ada = *talk_->Speakers().GetByIndex(0);
    Open(1);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    ASSERT_EQ(ada.Face(), nullptr);
    EXPECT_EQ(AcquireSpriteCache(nullptr)->UseCountOf("latecomer.pcx"), 0)
        << "the miss holds no use of the cache's entry";
    // Pairs with the AcquireSpriteCache in the check above; TearDown expects a use count of 0.
    ReleaseSpriteCache();
    const std::filesystem::path face =
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "art" / "faces" / "latecomer.pcx";
    std::filesystem::create_directories(face.parent_path());
    RemoveAfterTest(face);
    // 4 x 4 pixels of 3 bytes each make the 48 bytes.
    const tools::RgbPicture picture{4, 4, std::vector<uint8_t>(48, 200)};
    ASSERT_TRUE(tools::SaveFile(face.string(), tools::WritePcx24(picture)));
    Frame();
    EXPECT_EQ(ada.Face(), nullptr) << "not looked for again while the entry shows";
    Press({kAttackKey});
    ASSERT_NE(ada.Face(), nullptr) << "looked for when the next entry shows";
    EXPECT_EQ(ada.Face()->width, 4);
}

// The speaker for tags: a party member of the play mode's world, made by the
// PlayTester plug-in with a zero-filled player block (character 0) while the
// play mode's tables are current, as the world makes its objects.
TEST_F(ConversationModeTest, TagsInLinesAndLabelsShowSubstituted) {
    ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
    PlayMode* play = manager_->OpenPlayMode();
    ASSERT_NE(play, nullptr);
    Frame();
    // The object made below goes into the tables current at that moment, so the play mode's have
    // to be in place first.
    play->MakeCurrent();
    SettingsVariables()->SetString("ThaelName", "Thael");
    const CreateParam params[] = {TextParam(msg::kPlayerClass),
                                  IntParam(static_cast<int32_t>(sizeof(PlayerData))), IntParam(0)};
    const EngineServices& services = GetEngineServices();
    const uint32_t thael = services.CreateObject("CreateStatusProbe", params, 0);
    ASSERT_NE(thael, 0u);
    services.SetSpeaker(thael);

    AddLine(1, "Hello, %SPEAKER%, is %HESHE% ready?", 2);
    AddChoice(2, {11, 12});
    AddLine(11, "Ask %SPEAKER%", 0);
    AddLine(12, "Ask Thael", 0);
    Open(1);
    Frame();
    EXPECT_STREQ(OpenMode()->Text(), "Hello, Thael, is he ready?");
    Press({kAttackKey});
    Frame();
    ConversationMode& mode = *OpenMode();
    ASSERT_EQ(mode.CurrentId(), 2u);
    const TextBox& box = mode.Box();
    // One and a half line heights in whole pixels: a line height of 15 gives 45 / 2 = 22.
    const int32_t rowHeight = GetDefaultFontWriter()->GetLineHeight() * 3 / 2;
    // Reads one row of the list from the back buffer. The leftmost 30 pixels are left out, so a
    // mark drawn there beside one row does not disturb the comparison.
    auto row = [&](int number) {
        std::vector<uint32_t> pixels;
        const int top = box.top + 10 + number * rowHeight;
        for (int y = top; y < top + rowHeight; ++y) {
            for (int x = box.left + 30; x < box.right - 10; ++x) {
                pixels.push_back(display_.GetBackBuffer()->GetPixelChecked(x, y));
            }
        }
        return pixels;
    };
    // Entry 11 holds the tag and entry 12 the plain name, so the rows match pixel for pixel once
    // the tag has been replaced.
    EXPECT_EQ(row(0), row(1)) << "the label with the tag reads like the one without";
    services.SetSpeaker(0);
}

}  // namespace
}  // namespace velquin::testing
