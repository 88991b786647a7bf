// The standard plug-in's chests with the real heroine: what they give and
// say, their state shared by name and kept in a game variable, whom they
// trust, which handler their name may choose, and the special key chests.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/plugins/standard/loot/loot_fixture.h"

namespace velquin::testing {
namespace {

using standard::ChestData;

class ChestTest : public LootTest {};

TEST_F(ChestTest, TheNoticeTakesTheArticleOfTheContentsOrTheirCountAndAnS) {
    struct Case {
        const char* contents;
        int32_t count;
        const char* notice;
    };
    // The texts pin the exact rule: a capital H takes "an" as the vowels here do, a small h takes
    // "a", and the plural is the bare name with an s, so three of Peach read "3 Peachs".
    const Case cases[] = {
        {"Apple", 1, "You found an Apple."},      {"ostrich egg", 1, "You found an ostrich egg."},
        {"Herb", 1, "You found an Herb."},        {"Peach", 1, "You found a Peach."},
        {"hazelnut", 1, "You found a hazelnut."}, {"Peach", 3, "You found 3 Peachs."},
        {"Apple", 3, "You found 3 Apples."},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Chests of one name share their state, so each case needs a name of its own, "chest 0",
        // "chest 1" and so on; with one name for them all, the second case would already find its
        // chest open.
        const uint32_t chest = CreateChest("chest " + std::to_string(index++), c.contents, c.count);
        // Closes what the case before left showing, so that the list compared below holds this
        // chest's notice alone.
        services().CloseNotices();
        Talk(chest);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
    }
}

TEST_F(ChestTest, TheNoticeOfALongContentsNameIsFormattedWhole) {
    RecordNoticeTexts();
    // Both wordings are tried, since one adds an article and the other a count and an s. The whole
    // texts are 12 + 3000 + 1 = 3013 and 12 + 3000 + 2 = 3014 characters long, and a cut anywhere
    // would fail the comparison.
    const std::string contents(3000, 'x');
    Talk(CreateChest("long chest", contents, 1));
    Talk(CreateChest("long chests", contents, 2));
    EXPECT_EQ(LootRecord::noticeTexts,
              (std::vector<std::string>{"You found a " + contents + ".",
                                        "You found 2 " + contents + "s."}));
}

TEST_F(ChestTest, GoldGoesToTheTalkersGoldAndOtherContentsIntoHerInventory) {
    const int32_t gold = Data().gold;
    Talk(CreateChest("gold chest", "Gold Piece", 25));
    EXPECT_EQ(Data().gold, gold + 25);
    // Gold is kept as a number in the player's data and must not appear as an item besides. It
    // also comes without the pick-up sound, which the herbs below do play.
    EXPECT_EQ(Held("Gold Piece"), 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"You found 25 Gold Pieces."});
    EXPECT_FALSE(PickUpSoundPlayed());

    const int32_t herbs = Held("Herb");
    Talk(CreateChest("herb chest", "Herb", 3));
    EXPECT_EQ(Held("Herb"), herbs + 3);
    // Still 25 above the start: the count of 3 herbs went to the inventory and did not touch the
    // gold.
    EXPECT_EQ(Data().gold, gold + 25);
    EXPECT_TRUE(PickUpSoundPlayed());
    EXPECT_EQ(Notices(), std::vector<std::string>{"You found 3 Herbs."});
}

TEST_F(ChestTest, ASecondTalkGivesNothingAndShowsNothing) {
    const uint32_t chest = CreateChest("herb chest", "Herb", 2);
    const int32_t herbs = Held("Herb");
    Talk(chest);
    // An assertion that ends the test, because the second talk proves nothing if the first gave
    // nothing.
    ASSERT_EQ(Held("Herb"), herbs + 2);
    services().CloseNotices();

    Talk(chest);
    EXPECT_EQ(Held("Herb"), herbs + 2);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ChestTest, ChestsOfOneNameShareTheStateThatTheGameVariableKeeps) {
    const uint32_t first = CreateChest("twin chest", "Herb", 1);
    const uint32_t second = CreateChest("twin chest", "Herb", 1, 400, 300);
    // Making the chests already leaves the variable at 0, closed, before anyone has talked to
    // them.
    ASSERT_EQ(ChestState("twin chest"), 0);
    const int32_t herbs = Held("Herb");
    Talk(first);
    EXPECT_EQ(ChestState("twin chest"), 1);
    services().CloseNotices();
    // This chest has never been talked to itself; it gives nothing because the first one set the
    // state they share.
    Talk(second);
    EXPECT_EQ(Held("Herb"), herbs + 1);
    EXPECT_TRUE(Notices().empty());

    // A chest made again, as on coming back to the map, finds its state.
    services().DestroyObject(first);
    services().DestroyObject(second);
    Talk(CreateChest("twin chest", "Herb", 1));
    EXPECT_EQ(Held("Herb"), herbs + 1);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(ChestState("twin chest"), 1);
}

TEST_F(ChestTest, AnOpenChestFromTheMapStaysOpenAndAClosedOneIsDrawnClosedUntilOpened) {
    // The last argument is the state the map gives the chest; with 1 it is open from the start and
    // the first talk already shows nothing.
    Talk(CreateChest("open chest", "Herb", 1, 300, 300, 1));
    EXPECT_TRUE(Notices().empty());

    const uint32_t chest = CreateChest("closed chest", "Herb", 1, 200, 150);
    // The sprites are compared by image handle here, and handles differ between animations of one
    // set, so the frames must be looked up through the chest's own animation.
    const uint32_t animation = BlockOf<ChestData>(chest).animation;
    RecordSprites();
    Step();
    // Frame 0 is the closed chest and frame 1 the open one. It is drawn at its place but sorted 16
    // to the right and 32 below, at 216,182. The other chest stands at 300,300 and so cannot be
    // mistaken for it.
    const auto drawnFrame = [&](int32_t frame) {
        const uint32_t image = services().GetAnimationFrameImage(animation, 0, frame);
        EXPECT_NE(image, 0u);
        return QueuedSprite{"whole", image, 200, 150, 200 + 16, 150 + 32, kLayer, 1, 0};
    };
    const std::vector<QueuedSprite> closed = TakeSprites();
    EXPECT_NE(std::find(closed.begin(), closed.end(), drawnFrame(0)), closed.end());

    Talk(chest);
    Step();
    const std::vector<QueuedSprite> opened = TakeSprites();
    EXPECT_NE(std::find(opened.begin(), opened.end(), drawnFrame(1)), opened.end());
    // The open frame has to replace the closed one, not be drawn in addition to it.
    EXPECT_EQ(std::find(opened.begin(), opened.end(), drawnFrame(0)), opened.end());
}

// A script's scene object and the follower light ball are of the player
// class too, without a player's block: they take nothing and open nothing.
TEST_F(ChestTest, OnlyAPlayerWithAWholePlayerBlockTakesTheContents) {
    const uint32_t chest = CreateChest("gold chest", "Gold Piece", 10);
    const int32_t gold = Data().gold;
    for (const uint32_t talker : {Probe(msg::kPlayerClass), CreateFollower(150, 100)}) {
        SCOPED_TRACE(talker);
        Talk(chest, talker);
        // A refused talker must leave the state at 0 as well; otherwise the contents would be lost
        // to the heroine, who still gets her 10 gold pieces below.
        EXPECT_EQ(ChestState("gold chest"), 0);
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(Data().gold, gold);
    }
    Talk(chest);
    EXPECT_EQ(Data().gold, gold + 10);
    EXPECT_EQ(ChestState("gold chest"), 1);
}

// "Message" + ChestName is the handler only for this plug-in's special chests.
TEST_F(ChestTest, ANameChoosesOnlyASpecialChestHandler) {
    // The plug-in does export a function of this name, so the "Player" case has a real handler
    // that it could wrongly choose. Without it that case would prove nothing.
    ASSERT_NE(services().FindPluginFunction("MessagePlayer"), nullptr);
    struct Case {
        const char* name;
        const char* handler;
    };
    const Case cases[] = {
        {"Player", "MessageChest"},
        {"Coin", "MessageChest"},
        {"SpecialKeyChest2", "MessageSpecialKeyChest2"},
        {"TakenPoetry", "MessageTakenPoetry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameObject* chest = services().GetGameObject(CreateChest(c.name, "Herb", 1));
        ASSERT_NE(chest, nullptr);
        // The function and the name registered for it are stored separately in the object, so both
        // are checked.
        EXPECT_EQ(reinterpret_cast<void*>(chest->message),
                  services().FindPluginFunction(c.handler));
        EXPECT_STREQ(services().GetName(chest->messageName), c.handler);
    }
    const int32_t herbs = Held("Herb");
    // The chest of this name made in the loop was never talked to, so the state they share is
    // still 0 and this one gives its herb.
    Talk(CreateChest("Player", "Herb", 1));
    EXPECT_EQ(Held("Herb"), herbs + 1);
}

TEST_F(ChestTest, ThreeKeyChestsOpenedInTurnLeaveOneSmallKeyAndNoThirds) {
    UseStandInInventory();
    const uint32_t chests[] = {CreateChest("SpecialKeyChest1", "", 1, 200, 300),
                               CreateChest("SpecialKeyChest2", "", 1, 300, 300),
                               CreateChest("SpecialKeyChest3", "", 1, 400, 300)};
    const char* const notices[] = {"You found a third of a key.",
                                   "You found another third of a key.",
                                   "You found the third part of a key."};
    // The chests are opened in the order of their numbers, each with its own notice. Notices and
    // recorded sounds are cleared every time, so that a chest cannot pass on what the one before
    // it left.
    for (int i = 0; i < 3; ++i) {
        services().CloseNotices();
        AudioRecord::calls.clear();
        EXPECT_EQ(Talk(chests[i]), 0);
        EXPECT_EQ(Notices(), std::vector<std::string>{notices[i]});
        EXPECT_TRUE(PickUpSoundPlayed());
    }
    // The whole inventory is compared, not just the key, so a third left behind would fail the
    // test.
    EXPECT_EQ(LootRecord::items, (std::map<std::string, int32_t>{{"Small Key", 1}}));

    // Opened, they give nothing more.
    services().CloseNotices();
    for (const uint32_t chest : chests) {
        Talk(chest);
    }
    EXPECT_EQ(LootRecord::items, (std::map<std::string, int32_t>{{"Small Key", 1}}));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ChestTest, ThePoetryIsTakenOnce) {
    UseStandInInventory();
    const uint32_t chest = CreateChest("TakenPoetry", "", 1);
    EXPECT_EQ(Talk(chest), 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"You take the poetry."});
    services().CloseNotices();
    Talk(chest);
    // Checked after the second talk, so a second poetry would show as a count of 2.
    EXPECT_EQ(LootRecord::items, (std::map<std::string, int32_t>{{"Poetry", 1}}));
    EXPECT_TRUE(Notices().empty());
}

// Once the basket is back, the chest gives its own contents as any chest.
TEST_F(ChestTest, TheBasketChestGivesTheBasketOnceThenItsContents) {
    UseStandInInventory();
    const uint32_t chest = CreateChest("BasketChest", "Apple", 2);
    EXPECT_EQ(Talk(chest), 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Found your basket and invisible potion."});
    EXPECT_TRUE(services().GetBoolVariable(0, "GotBasketBack"));
    // The chest was made with two Apples, yet the basket's five items are the whole inventory: the
    // contents are not handed out along with the basket.
    const std::map<std::string, int32_t> basket = {
        {"Basket", 1}, {"Cakes", 1}, {"Tea Leaves", 1}, {"Grapes", 1}, {"Invisible Potion", 1}};
    EXPECT_EQ(LootRecord::items, basket);

    services().CloseNotices();
    Talk(chest);
    EXPECT_EQ(LootRecord::items, basket) << "the chest was opened with the basket";
    // A new chest of the same name finds the state the first one left open, so it gives neither a
    // second basket nor its Apples.
    Talk(CreateChest("BasketChest", "Apple", 2, 400, 300));
    EXPECT_EQ(LootRecord::items, basket);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ChestTest, TheJaguarChestIsLockedUntilUnlockedAndThenTakesTheKey) {
    UseStandInInventory();
    const uint32_t chest = CreateChest("JaguarChest", "", 1);
    EXPECT_EQ(Talk(chest), 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"It's locked."});
    // Being told that it is locked does not count as opening: the state stays 0, and the same
    // chest can still be opened below.
    EXPECT_EQ(ChestState("JaguarChest"), 0);

    // The key and the unlocked variable are both put in place directly, without playing the
    // unlocking itself.
    LootRecord::items["Small Key"] = 1;
    services().DeclareBoolVariable(0, "JaguarChestUnlocked", 1);
    services().CloseNotices();
    Talk(chest);
    EXPECT_EQ(Notices(), std::vector<std::string>{"You received the Shield of Coronus."});
    // Comparing the whole inventory shows two things at once: the shield has come and the Small
    // Key is gone.
    EXPECT_EQ(LootRecord::items, (std::map<std::string, int32_t>{{"Shield of Coronus", 1}}));
    EXPECT_EQ(ChestState("JaguarChest"), 1);
    // Opening also leaves a node number in this variable. The test asks for a value from 0 to 5
    // and does not rely on a particular one.
    const int32_t node = services().GetIntVariable(0, "HermitNode");
    EXPECT_GE(node, 0);
    EXPECT_LT(node, 6);
}

}  // namespace
}  // namespace velquin::testing
