// The conversation services, called through the filled services table, with
// the real mode manager on a memory display. No conversation file exists, so
// every name loads as an empty conversation that the tests fill.
#include <gtest/gtest.h>

#include <memory>

#include "os/files/game_files.h"
#include "program/core/platform_state.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/main/startup.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/text/modes/conversation_mode.h"
#include "program/text/writer/font_table.h"
#include "program/world/variables/variable_table.h"

namespace velquin::testing {
namespace {

// Runs the services against the program's global state, which SetUp builds and TearDown takes down
// again. Tests act through the services table and then look at the conversation manager and the
// active mode directly.
class ConversationServicesTest : public ::testing::Test {
  protected:
    ConversationServicesTest() : services_(GetEngineServices()), display_(nullptr, 0) {}

    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        Platform() = PlatformState{};
        // The display gets its mode before the mode manager is given it. A failed ASSERT here
        // skips the test body, but TearDown still runs.
        ASSERT_TRUE(display_.SetMode(320, 240, 16, false));
        Program().modeManager = AcquireModeManager(&display_, nullptr);
        CreateServiceTables();
    }
    // The shut-down releases what the services hold.
    void TearDown() override {
        // The last test has already called this in its body, so it must bear a second call.
        Shutdown();
        Platform() = PlatformState{};
    }

    // Adds an entry with known old values, speaker 2 and the text "old", so that a test can tell
    // what a service changed. The conversation takes ownership; the returned reference stays good
    // as long as the entry does, since moving the pointer does not move the line.
    ConversationLine& AddLine(Conversation& conversation, uint32_t id) {
        auto line = std::make_unique<ConversationLine>();
        line->id = id;
        line->speaker = 2;
        line->SetText("old", 2);
        ConversationLine& added = *line;
        conversation.AddEntry(std::move(line), false);
        return added;
    }

    // Asks the manager afresh each time, so the answer is right after a mode closes. The cast is
    // made only once the kind is known; no mode, or one of another kind, gives null.
    ConversationMode* ActiveConversation() const {
        GameMode* active = Program().modeManager->ActiveMode();
        return active != nullptr && active->kind == kConversationMode
                   ? static_cast<ConversationMode*>(active)
                   : nullptr;
    }

    EngineServices& services_;
    RawDisplay display_;
};

TEST_F(ConversationServicesTest,
       LoadingCountsUsesOfOneConversationPerNameAndUnloadingGivesThemBack) {
    EXPECT_EQ(Program().conversationManager, nullptr);
    Conversation* talk = services_.LoadConversation("Talk", 0);
    ASSERT_NE(talk, nullptr);
    ConversationManager* manager = Program().conversationManager;
    ASSERT_NE(manager, nullptr) << "made by the first conversation service";
    // Names match without regard to case, so this is a second use of the same conversation and not
    // a second one.
    EXPECT_EQ(services_.LoadConversation("TALK", 0), talk);
    EXPECT_EQ(manager->UseCountOf("talk"), 2);
    // The count goes from 2 to 1 here and the conversation stays; the next call takes it to 0 and
    // out of the cache.
    services_.UnloadConversation("talk", 0);
    EXPECT_EQ(manager->Find("talk"), talk);
    services_.UnloadConversation("tALK", 0);
    EXPECT_EQ(manager->Find("talk"), nullptr);
    EXPECT_EQ(services_.LoadConversation(nullptr, 0), nullptr);
}

TEST_F(ConversationServicesTest, EntryChangesLastInTheCacheAndMissingEntriesAreLeftAlone) {
    Conversation* talk = services_.LoadConversation("talk", 0);
    ConversationLine& line = AddLine(*talk, 4);
    services_.SetConversationEntryEnabled("TALK", 4, 0);
    EXPECT_FALSE(line.enabled);
    // The low byte of 0x100 is zero, so a value cut down to one byte would wrongly disable the
    // entry.
    services_.SetConversationEntryEnabled("talk", 4, 0x100);
    EXPECT_TRUE(line.enabled) << "any value but 0 enables";
    services_.SetConversationEntryNext("talk", 4, 9);
    EXPECT_EQ(line.nextId, 9u);
    services_.SetConversationEntryText("talk", 4, "new words");
    EXPECT_EQ(line.GetText(), "new words");
    EXPECT_EQ(line.speaker, 2u) << "the entry's own speaker stays";
    services_.SetConversationEntryNext("talk", 77, 1);
    services_.SetConversationEntryText("talk", 77, "nothing");
    // The conversation has no entry 77, and changing one must not create it: the single entry from
    // AddLine is still alone.
    EXPECT_EQ(talk->Entries().size(), 1u);

    services_.SetConversationEntryNext("elsewhere", 1, 2);
    EXPECT_NE(Program().conversationManager->Find("elsewhere"), nullptr) << "loaded to be changed";
}

TEST_F(ConversationServicesTest, StartingOpensTheActiveConversationModeInTheFontOfTheHandle) {
    // The default font is needed for the second half of the test, where the handle leads to no
    // font.
    SettingsVariables()->SetString("DefaultFont", "font.npx");
    FontTables()->CreateFont("font.npx");
    const uint32_t small = services_.LoadFont("small-font.npx");
    AddLine(*services_.LoadConversation("talk", 0), 4);

    services_.StartConversation("Talk", 4, small, 0);
    ConversationMode* mode = ActiveConversation();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->CurrentId(), 4u);
    EXPECT_EQ(mode->Font(), FontTables()->Get(small)->writer.get());
    // Still the one use from LoadConversation, although the name was given in another case.
    EXPECT_EQ(Program().conversationManager->UseCountOf("talk"), 1) << "found, not loaded again";
    // Closed so that the mode found after the second start can only be the new one.
    Program().modeManager->CloseMode(mode);

    // LoadFont never gave out 999 here, and such a handle falls back to the default font.
    services_.StartConversation("talk", 4, 999, 0);
    ASSERT_NE(ActiveConversation(), nullptr);
    EXPECT_EQ(ActiveConversation()->Font(), GetDefaultFontWriter());
    Program().modeManager->CloseMode(ActiveConversation());
}

TEST_F(ConversationServicesTest, AConversationWithoutANameClosesInItsFirstFrame) {
    services_.StartConversation("", 1, 0, 0);
    ASSERT_NE(ActiveConversation(), nullptr);
    // The mode opens even so, but the empty name does not reach the cache.
    EXPECT_EQ(Program().conversationManager->CachedCount(), 0u) << "nothing loaded";
    // One update is enough for the mode to find that it has nothing to show and close.
    Program().modeManager->Update();
    EXPECT_EQ(ActiveConversation(), nullptr);
}

TEST_F(ConversationServicesTest, TheShutDownReleasesTheManagerAndEmptiesItsCache) {
    services_.LoadConversation("talk", 0);
    // Kept here because the shut-down clears the program's pointer. The manager itself lives on,
    // which is why its cache can still be counted afterwards.
    ConversationManager* manager = Program().conversationManager;
    Shutdown();
    EXPECT_EQ(Program().conversationManager, nullptr);
    EXPECT_EQ(manager->CachedCount(), 0u);
    EXPECT_EQ(ExistingConversationManager(), manager) << "kept for a later acquisition";
}

}  // namespace
}  // namespace velquin::testing
