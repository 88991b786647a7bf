/*
 * Checks the cache that hands out conversations by name, ignoring case, and counts the uses of
 * each. Load adds a use and reads the file only when the name is not cached, Release takes a use
 * away and deletes the conversation at the last one, and DeleteAll empties the cache whatever the
 * counts are. Names without a file are cached as empty conversations. Some tests need no files for
 * that reason, while the fixture further down writes binary files into the test game's folder. The
 * manager shared by the program is reached through acquire and release calls of its own.
 */
#include "program/text/conversations/conversation_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "tools/conversation/conversation_file_writer.h"

namespace velquin {
namespace {

// Marks a conversation, so that a later look-up tells whether it is the same
// one or a new one read again.
void Mark(Conversation& conversation) {
    auto line = std::make_unique<ConversationLine>();
    line->id = 5;
    conversation.AddEntry(std::move(line), false);
}

TEST(ConversationManagerTest, NamesInAnyCaseShareOneCachedConversationAndCountItsUses) {
    ConversationManager manager;
    Conversation* first = manager.Load("Town_Talk");
    // No file is needed for this name: Load gives an empty conversation rather than null.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.Find("TOWN_talk"), first);
    EXPECT_EQ(manager.UseCountOf("town_talk"), 1) << "Find does not count";
    EXPECT_EQ(manager.Load("town_TALK"), first);
    EXPECT_EQ(manager.UseCountOf("Town_Talk"), 2);
    EXPECT_EQ(manager.CachedCount(), 1u);
    EXPECT_EQ(manager.Find("other"), nullptr);
}

TEST(ConversationManagerTest, AMissingNameIsCachedEmptyAndNotLookedUpAgainUntilDeleteAll) {
    ConversationManager manager;
    Conversation* missing = manager.Load("nowhere");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Entries().empty());
    EXPECT_TRUE(missing->pluginName.empty());
    // The added entry makes the cached object recognisable, since a second failed look-up would
    // give a conversation with no entries.
    Mark(*missing);
    EXPECT_EQ(manager.Load("NOWHERE")->Entries().size(), 1u) << "the cached one, not read anew";

    // The name has been loaded twice by now, and both uses are dropped along with the
    // conversation, so the next Load begins again at 1.
    manager.DeleteAll();
    EXPECT_EQ(manager.CachedCount(), 0u);
    EXPECT_EQ(manager.Find("nowhere"), nullptr);
    EXPECT_TRUE(manager.Load("nowhere")->Entries().empty()) << "made afresh";
    EXPECT_EQ(manager.UseCountOf("nowhere"), 1) << "whatever the count was before";
}

TEST(ConversationManagerTest, TheLastReleaseDeletesTheConversationAndForgetsItsName) {
    ConversationManager manager;
    Conversation* talk = manager.Load("talk");
    // A second use under another spelling, so it takes two releases to delete the conversation.
    manager.Load("TALK");
    // A weak pointer does not keep the conversation alive, so it can tell deletion apart from a
    // name that was merely taken out of the cache.
    const std::weak_ptr<Conversation> watched = manager.Watch(talk);
    manager.Release("Talk");
    EXPECT_EQ(manager.Find("talk"), talk);
    EXPECT_FALSE(watched.expired());
    manager.Release("unknown");
    EXPECT_EQ(manager.CachedCount(), 1u);
    manager.Release("talk");
    EXPECT_EQ(manager.Find("talk"), nullptr);
    EXPECT_TRUE(watched.expired()) << "deleted, not only forgotten";
    // Releasing a name that is no longer cached changes nothing; the count stays at 0 and does not
    // go below it.
    manager.Release("talk");
    EXPECT_EQ(manager.UseCountOf("talk"), 0);
}

TEST(ConversationManagerTest, WatchingLapsesWithDeleteAllAndFindsNothingUncached) {
    ConversationManager manager;
    const std::weak_ptr<Conversation> watched = manager.Watch(manager.Load("talk"));
    Conversation outside;
    // This conversation was not loaded by the manager, so the pointer returned is expired from the
    // start, although the object itself is alive.
    EXPECT_TRUE(manager.Watch(&outside).expired());
    EXPECT_FALSE(watched.expired());
    manager.DeleteAll();
    EXPECT_TRUE(watched.expired());
}

TEST(ConversationManagerTest, TheProgramsManagerIsEmptiedAtItsLastReleaseAndStays) {
    ConversationManager* manager = AcquireConversationManager();
    EXPECT_EQ(AcquireConversationManager(), manager);
    manager->Load("talk");
    // Two acquisitions were made above, so the first release leaves one user and the cache must
    // stay filled.
    ReleaseConversationManager();
    EXPECT_NE(manager->Find("talk"), nullptr) << "one user is left";
    ReleaseConversationManager();
    EXPECT_EQ(manager->CachedCount(), 0u);
    // Only the contents go at the last release. The object stays at the same address, which is why
    // this test may go on using its old pointer.
    EXPECT_EQ(ExistingConversationManager(), manager);
    EXPECT_EQ(AcquireConversationManager(), manager);
    manager->Load("talk");
    DeleteAllConversations();
    EXPECT_EQ(manager->CachedCount(), 0u);
    // Balances the third acquisition, so the shared manager is left without users for whatever
    // runs next.
    ReleaseConversationManager();
}

// Conversation files in the test game's "conversations" folder, written for
// one test and removed after it.
class ConversationFileManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = os::GameDirectory();
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    }
    void TearDown() override {
        // Files are removed before the old directory is restored, but the order does not matter
        // here because the paths are built from the test directory.
        for (const std::filesystem::path& path : written_) {
            std::filesystem::remove(path);
        }
        os::SetGameDirectory(previous_);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path =
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "conversations" / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a manager tries to read it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written_.push_back(path);
    }

    // A conversation of one line by one speaker, in the binary form.
    static std::vector<uint8_t> OneLine(const char* text) {
        // The conversation is built in memory and encoded by the tool's writer, so these tests
        // depend on that writer and the program's reader agreeing.
        Conversation conversation;
        conversation.pluginName = "Town.dll";
        conversation.Speakers().AddSpeakerWithId(5, "Smith", true, "");
        auto line = std::make_unique<ConversationLine>();
        line->id = 7;
        line->SetText(text, 0);
        conversation.AddEntry(std::move(line), false);
        std::string error;
        return tools::EncodeConversationFile(conversation, error).value();
    }

    std::filesystem::path previous_;
    std::vector<std::filesystem::path> written_;
};

TEST_F(ConversationFileManagerTest, AFileInTheConversationsFolderIsReadUnderItsNameInAnyCase) {
    Write("c3_smith.cnv", OneLine("Welcome!"));
    ConversationManager manager;
    const Conversation* smith = manager.Load("C3_Smith.cnv");
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->pluginName, "Town.dll");
    ASSERT_NE(smith->FindEntry(7), nullptr);
    EXPECT_EQ(smith->FindEntry(7)->GetText(), "Welcome!");
    EXPECT_EQ(smith->Speakers().GetByIndex(0)->GetName(), "Smith");
    // The same pointer means that the second spelling was answered from the cache.
    EXPECT_EQ(manager.Load("c3_SMITH.CNV"), smith);
}

TEST_F(ConversationFileManagerTest, AFileThatAppearsLaterIsReadOnlyAfterDeleteAll) {
    ConversationManager manager;
    // This look-up comes before the file exists and stores an empty conversation under the name.
    EXPECT_TRUE(manager.Load("c3_late.cnv")->Entries().empty());
    Write("c3_late.cnv", OneLine("Here now."));
    EXPECT_TRUE(manager.Load("c3_late.cnv")->Entries().empty()) << "remembered as empty";
    manager.DeleteAll();
    EXPECT_EQ(manager.Load("c3_late.cnv")->FindEntry(7)->GetText(), "Here now.");
}

TEST_F(ConversationFileManagerTest, ANameEndingInTxtIsReadAsABinaryFile) {
    const std::string text = "1\n5\nSmith\n1\n0\n7\n0\nHello\n\n\n0\n";
    Write("c3_plain.txt", std::vector<uint8_t>(text.begin(), text.end()));
    Conversation direct;
    // Loading directly keeps the lower-case ending and so uses the text reader, which proves that
    // the file itself is well formed. The manager below gets an empty conversation from the same
    // file.
    ASSERT_TRUE(direct.Load("conversations\\c3_plain.txt"));
    ASSERT_NE(direct.FindEntry(7), nullptr) << "a text file as such";
    ConversationManager manager;
    EXPECT_TRUE(manager.Load("c3_plain.txt")->Entries().empty())
        << "the upper-cased name reads as binary, and the magic differs";
}

}  // namespace
}  // namespace velquin
