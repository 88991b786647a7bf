// What both power moves share: the charge, who may use a move, and the end
// of a move whose item leaves her power-move slot.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/plugins/inventory/moves/power_move_fixture.h"

namespace velquin::testing {
namespace {

// Runs the same checks over both power moves, mostly as passes that give her a move, act on it and
// take it away again. The charge and use checks send messages straight to the item's object, while
// the tests that interrupt or save a running move start it through her inventory and then step the
// game. The charge counts down, 100 being spent and 0 ready, so MakeReady comes before any use
// that should succeed. TakeMove at the end of a pass destroys the item, so the next GiveMove
// starts from a newly made block.
TEST_F(PowerMoveTest, ExperienceRunsTheChargeDownAndTheGaugeShowsIt) {
    struct Case {
        const MoveFunctions* move;
        int32_t charge;
        int32_t points;
        // The expected charge never drops below 0: 10 less 15 points leaves 0. Power Blow loses
        // one per point, 100 - 30 = 70. The Ululating rows fit two thirds of the points, rounded
        // down: 15 takes 10, 4 takes 2, and 1 takes nothing.
        int32_t left;
    } const cases[] = {
        {&kPowerBlow, 10, 15, 0},   {&kPowerBlow, 100, 30, 70}, {&kUlulating, 100, 15, 90},
        {&kUlulating, 100, 1, 100}, {&kUlulating, 100, 4, 98},  {&kUlulating, 20, 150, 0},
        {&kPowerBlow, 100, 0, 100}, {&kUlulating, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move->use) + " " + std::to_string(c.charge) + " - " +
                     std::to_string(c.points));
        const uint32_t item = GiveMove(*c.move);
        // Block answers null when the object is missing or its private block has another size, so
        // this has to stop the test before the charge is read through it.
        ASSERT_NE(Block(item), nullptr);
        EXPECT_EQ(Block(item)->charge, 100) << "a move is made spent";
        Block(item)->charge = c.charge;
        // The answer is -1 even though the points are taken off, so success shows only in the
        // charge itself.
        EXPECT_EQ(Send(item, "DAMAGE", Heroine(), c.points), -1);
        EXPECT_EQ(Block(item)->charge, c.left);
        // The gauge is the inverse of the charge: with 70 left it answers 30, and a ready move
        // answers 100.
        EXPECT_EQ(Send(item, "GET_STR", Heroine(), 0), 100 - c.left);
        TakeMove();
    }
}

TEST_F(PowerMoveTest, AMoveKeepsTheItemsWordsAndDescribesItself) {
    struct Case {
        const MoveFunctions* move;
        const char* description;
        int32_t lastStage;
    } const cases[] = {
        {&kPowerBlow, "Does 3x Str, barehanded", 1},
        {&kUlulating, "Does 5x Str, barehanded", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move->create);
        const uint32_t item = GiveMove(*c.move);
        const PowerMoveData* block = Block(item);
        ASSERT_NE(block, nullptr);
        EXPECT_STREQ(services().GetWorldName(block->item.useFunction), c.move->use);
        EXPECT_STREQ(services().GetWorldName(block->item.library), kInventoryPlugin);
        EXPECT_EQ(block->item.type, kPowerMoveType);
        EXPECT_EQ(Send(item, "GET_TYPE", Heroine(), 0), kPowerMoveType);
        // The answer to DESCRIPTION is a name handle, not text, so it has to be looked up before
        // it can be compared.
        EXPECT_STREQ(services().GetWorldName(Send(item, "DESCRIPTION", Heroine(), 0)),
                     c.description);
        EXPECT_EQ(block->drawOffsetX, -15);
        EXPECT_EQ(block->drawOffsetY, -11);
        EXPECT_EQ(block->lastStage, c.lastStage);
        EXPECT_NE(block->animation, 0u);
        TakeMove();
        // Looks the item up by handle, because the block pointer above dangles once TakeMove has
        // destroyed the object.
        EXPECT_EQ(services().GetGameObject(item), nullptr);
    }
}

TEST_F(PowerMoveTest, AMoveThatIsNotReadyAnswersMinusOneAndChangesNothing) {
    for (const MoveFunctions* move : {&kPowerBlow, &kUlulating}) {
        SCOPED_TRACE(move->use);
        const uint32_t item = GiveMove(*move);
        ASSERT_NE(Block(item), nullptr);
        // The smallest charge that is still not ready, which pins the rule that only 0 will do.
        Block(item)->charge = 1;
        // Copies of both whole blocks, taken just before the use, let memcmp catch a change to any
        // field, including ones this test does not name.
        const PowerMoveData blockBefore = *Block(item);
        const PlayerData before = Data();
        EXPECT_EQ(Send(item, "USE", Heroine(), Heroine()), -1);
        EXPECT_EQ(std::memcmp(&blockBefore, Block(item), sizeof blockBefore), 0);
        EXPECT_EQ(std::memcmp(&before, &Data(), sizeof before), 0);
        TakeMove();
    }
}

// Only a live player object with a player's block is put into a move: the
// inventory screen asks with sender 0, and a sender may be anything else.
TEST_F(PowerMoveTest, OnlyALivePlayerCanUseAMove) {
    const uint32_t dummy = Dummy({300, 300, 310, 310});
    // Made and then destroyed, so that its handle is one that did belong to an object but no
    // longer finds any.
    const uint32_t gone = Dummy({320, 300, 330, 310});
    services().DestroyObject(gone);
    ASSERT_EQ(services().GetGameObject(gone), nullptr);
    struct Case {
        const char* what;
        uint32_t sender;
        // The size her private block claims during the call. Only the last case shortens it; the
        // others keep the full size, so the sender alone is what gets them refused.
        uint32_t blockSize;
    } const cases[] = {
        {"no one", 0, sizeof(PlayerData)},
        {"an object of another class", dummy, sizeof(PlayerData)},
        {"an object that is gone", gone, sizeof(PlayerData)},
        {"a player with a short block", Heroine(), 100},
    };
    for (const MoveFunctions* move : {&kPowerBlow, &kUlulating}) {
        const uint32_t item = GiveMove(*move);
        ASSERT_NE(Block(item), nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(move->use) + " by " + c.what);
            // Ready again before every case, so that a refusal can only come from the sender and
            // not from the charge.
            MakeReady(item);
            const PowerMoveData blockBefore = *Block(item);
            const PlayerData before = Data();
            // Shortened only after her block has been copied, and only for the one message. The
            // size belongs to the game object and not to PlayerData, so changing it does not upset
            // the comparison below.
            HeroineObject()->privateSize = c.blockSize;
            const int32_t answer =
                Send(item, "USE", static_cast<int32_t>(c.sender), static_cast<int32_t>(c.sender));
            // Restored before any check, so that her block has its proper size again when it is
            // compared and when the next case starts.
            HeroineObject()->privateSize = sizeof(PlayerData);
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(std::memcmp(&blockBefore, Block(item), sizeof blockBefore), 0);
            EXPECT_EQ(std::memcmp(&before, &Data(), sizeof before), 0);
        }
        TakeMove();
    }
}

TEST_F(PowerMoveTest, UsingAReadyMovePutsHerIntoItWithItsHooks) {
    struct Case {
        const MoveFunctions* move;
        const char* attackHook;
        const char* drawHook;
        const char* sound;
        // Using Power Blow leaves it at 0, since it is spent only when the strike hits something.
        // Ululating is back at 100 as soon as it starts.
        int32_t chargeAfterUse;
    } const cases[] = {
        {&kPowerBlow, "PowerBlowAttack", "PowerBlowDraw", "effect sounds\\power blow.wav", 0},
        {&kUlulating, "UlulatingAttack", "UlulatingDraw", "effect sounds\\special attack.wav", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move->use);
        const uint32_t item = GiveMove(*c.move);
        MakeReady(item);
        // Speed and attack flag start out nonzero, so that the zeros expected below prove the use
        // reset them.
        Data().dx = 2;
        Data().attackDone = 1;
        // Drops the sounds recorded while the move was given and made ready, since the list must
        // then hold the move's own sound and nothing else.
        AudioRecord::calls.clear();
        EXPECT_EQ(Send(item, "USE", Heroine(), Heroine()), 0);
        EXPECT_EQ(Data().state, player_state::kPowerMove);
        EXPECT_EQ(Data().dx, 0.0f);
        EXPECT_EQ(Data().attackDone, 0);
        // The hooks are kept in her block as name handles, 0 meaning none, so they are compared by
        // the export name they stand for.
        EXPECT_STREQ(services().GetName(Data().powerMoveStepHook), c.attackHook);
        EXPECT_STREQ(services().GetName(Data().powerMoveDrawHook), c.drawHook);
        EXPECT_EQ(Block(item)->user, Heroine());
        EXPECT_EQ(Block(item)->charge, c.chargeAfterUse);
        EXPECT_EQ(AudioRecord::calls, std::vector<std::string>{c.sound});
        // Lets the move play out while its item is still in her slot, so that the hooks are
        // cleared by its normal end.
        ASSERT_TRUE(StepUntilStanding());
        EXPECT_TRUE(HooksCleared());
        TakeMove();
    }
}

// "magicmenu" may empty her slot or put another move there, and an unequip
// destroys the item, while she is in the move: then she stands at once.
TEST_F(PowerMoveTest, AMoveWhoseItemLeftHerSlotEndsAndClearsTheHooks) {
    enum Change { kSlotEmptied, kItemUnequipped, kOtherMoveInSlot };
    for (const MoveFunctions* move : {&kPowerBlow, &kUlulating}) {
        for (const Change change : {kSlotEmptied, kItemUnequipped, kOtherMoveInSlot}) {
            SCOPED_TRACE(std::string(move->use) + " change " + std::to_string(change));
            const uint32_t item = GiveMove(*move);
            MakeReady(item);
            UseMove(item);
            // One step puts the move under way without finishing it, as the sequences have three
            // frames. The change then comes between two steps.
            Step();
            ASSERT_EQ(Data().state, player_state::kPowerMove);
            GameObject* other = nullptr;
            if (change == kSlotEmptied) {
                Data().powerMoveItem = 0;
            } else if (change == kItemUnequipped) {
                services().UnequipInventoryItem(Data().inventory, item, 1);
                ASSERT_EQ(services().GetGameObject(item), nullptr);
            } else {
                // An item of the other move, made outside her inventory.
                const MoveFunctions& second = move == &kPowerBlow ? kUlulating : kPowerBlow;
                const CreateParam params[] = {TextParam("other move"),
                                              TextParam(kInventoryPlugin),
                                              TextParam(second.create),
                                              TextParam(second.use),
                                              IntParam(kPowerMoveType),
                                              IntParam(0),
                                              IntParam(0)};
                // This time the slot holds a live object of the right type, so the move cannot go
                // by the slot being filled; it must notice that the item is a different one.
                Data().powerMoveItem = services().CreateObject(kInventoryItemKind, params, 0);
                other = services().GetGameObject(Data().powerMoveItem);
                ASSERT_NE(other, nullptr);
            }
            // A single step has to be enough, whichever change was made.
            Step();
            EXPECT_EQ(Data().state, player_state::kStand);
            EXPECT_TRUE(HooksCleared());
            if (other != nullptr) {
                // TakeMove removes only what is in her inventory, so this item has to be destroyed
                // by hand.
                services().DestroyObject(other->handle);
            }
            TakeMove();
        }
    }
}

class PowerMoveSavedGameTest : public PowerMoveTest {
  protected:
    void TearDown() override {
        // With an error code the removal does not throw, so the base class still gets to clean up
        // when the file cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove(
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "save" / (save_ + ".sav"), ignored);
        PowerMoveTest::TearDown();
    }

    // The process id keeps test processes that share the game directory off each other's file. All
    // four passes of the test save over the same name.
    const std::string save_ = "moves-" + std::to_string(getpid());
};

// A game saved mid-move goes on with the move after a load and ends it; one
// saved after her slot was emptied mid-move ends it at once.
TEST_F(PowerMoveSavedGameTest, AGameSavedMidMoveEndsTheMoveAfterALoad) {
    for (const MoveFunctions* move : {&kPowerBlow, &kUlulating}) {
        for (const bool slotEmptied : {false, true}) {
            SCOPED_TRACE(std::string(move->use) + (slotEmptied ? " slot emptied" : " slot kept"));
            const uint32_t item = GiveMove(*move);
            MakeReady(item);
            UseMove(item);
            Step();
            ASSERT_EQ(Data().state, player_state::kPowerMove);
            if (slotEmptied) {
                // Emptied before the save, so the file itself holds a running move with no item in
                // the slot.
                Data().powerMoveItem = 0;
            }
            services().SaveGame(save_.c_str());
            ASSERT_EQ(services().LoadGame(save_.c_str()), 1);
            play_->MakeCurrent();
            ASSERT_EQ(Data().state, player_state::kPowerMove);
            // The item's handle must come through the load unchanged, as the slot refers to it by
            // number.
            EXPECT_EQ(Data().powerMoveItem, slotEmptied ? 0u : item);
            EXPECT_TRUE(StepUntilStanding());
            EXPECT_TRUE(HooksCleared());
            // Puts the handle back for the passes that emptied the slot, so that TakeMove starts
            // from the same state in all of them.
            Data().powerMoveItem = item;
            TakeMove();
        }
    }
}

}  // namespace
}  // namespace velquin::testing
