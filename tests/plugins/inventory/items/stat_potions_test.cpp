// The stat potions on a set clock: the bonuses and the timed slot they write
// into a live player's block, the boost that stacks while it lasts (also
// across the clock's wrap), and nothing written into anything else.
#include <cstdint>
#include <cstring>
#include <vector>

#include "os/system/clock.h"
#include "tests/plugins/inventory/items/item_fixture.h"

namespace velquin::testing {
namespace {

namespace k = special_state;

struct Potion {
    const char* use;
    std::vector<int32_t PlayerData::*> bonuses;
    int32_t amount;
    int32_t slot;
};

const std::vector<Potion>& Potions() {
    static const std::vector<Potion> potions = {
        {"UsePotionStrength", {&PlayerData::strBonus, &PlayerData::altStrBonus}, 10, k::kStrBoost},
        {"UsePotionDex", {&PlayerData::dexBonus}, 10, k::kDexBoost},
        {"UsePotionEvade", {&PlayerData::evadeBonus}, 20, k::kEvadeBoost},
        {"UsePotionDefense", {&PlayerData::defenseBonus}, 10, k::kDefenseBoost},
        {"UsePotionMagicStr", {&PlayerData::magicStrBonus}, 10, k::kMagicStrBoost},
        {"UsePotionMagicDef", {&PlayerData::magicDefBonus}, 10, k::kMagicDefBoost},
    };
    return potions;
}

class StatPotionTest : public ItemsTest {
  protected:
    static int32_t Drink(uint32_t potion, MessageValue user) {
        return SendTo(potion, "USE", static_cast<int32_t>(user), user);
    }

    // The block's bytes, to see that nothing in it changed.
    static std::vector<uint8_t> Bytes(uint32_t object) {
        const GameObject& record = Record(object);
        const auto* bytes = static_cast<const uint8_t*>(record.privateData);
        return {bytes, bytes + record.privateSize};
    }
};

TEST_F(StatPotionTest, APotionRaisesItsBonusesForAMinute) {
    const uint32_t now = os::GetTickCount();
    for (const Potion& potion : Potions()) {
        SCOPED_TRACE(potion.use);
        const uint32_t player = MakeRecorder();
        const uint32_t item = MakeItem(potion.use, "CreatePotionStrength");
        EXPECT_EQ(Drink(item, player), 0);
        PlayerData& block = Block(player);
        for (int32_t PlayerData::*bonus : potion.bonuses) {
            EXPECT_EQ(block.*bonus, potion.amount);
        }
        const SpecialStateSlot& slot = block.specialStates[potion.slot];
        EXPECT_EQ(slot.active, 1);
        EXPECT_EQ(slot.timed, 1);
        EXPECT_EQ(slot.amount, potion.amount);
        EXPECT_EQ(slot.endTick, now + 60000);
        // It only writes the block; the player is told nothing.
        EXPECT_TRUE(TakeRecorded().empty());
    }
}

// The clock stands at `start` when the first is drunk, 10 s on for the
// second: the boost doubles and lasts a minute more. Near the wrap the first
// potion's end lies past it while the second is drunk before it.
TEST_F(StatPotionTest, ASecondPotionWhileTheFirstLastsAddsItsBoostAndAMinute) {
    for (const uint32_t start : {200000u, 0xFFFFFFFFu - 30000u, 0xFFFFFFFFu - 5000u}) {
        SCOPED_TRACE(start);
        os::SetTickCount(start);
        const uint32_t player = MakeRecorder();
        const uint32_t potion = MakeItem("UsePotionStrength");
        Drink(potion, player);
        os::AdvanceClock(10000);
        Drink(potion, player);
        const PlayerData& block = Block(player);
        EXPECT_EQ(block.strBonus, 20);
        EXPECT_EQ(block.altStrBonus, 20);
        EXPECT_EQ(block.specialStates[k::kStrBoost].amount, 20);
        EXPECT_EQ(block.specialStates[k::kStrBoost].endTick, start + 120000);
    }
}

// A slot whose end has come (ended, or never used) starts over.
TEST_F(StatPotionTest, APotionAfterTheBoostEndedStartsItOver) {
    for (const uint32_t start : {200000u, 0xFFFFFFFFu - 30000u}) {
        SCOPED_TRACE(start);
        os::SetTickCount(start);
        const uint32_t player = MakeRecorder();
        SpecialStateSlot& slot = Block(player).specialStates[k::kDexBoost];
        slot.endTick = start - 1;
        slot.amount = 35;
        Drink(MakeItem("UsePotionDex"), player);
        EXPECT_EQ(slot.amount, 10);
        EXPECT_EQ(slot.endTick, start + 60000);
        EXPECT_EQ(Block(player).dexBonus, 10);
    }
}

// Only a live object of the player's class with a whole PlayerData is
// written: a monster's block, a short block, a handle that is gone, no
// handle, or a text's address change nothing.
TEST_F(StatPotionTest, NothingButALivePlayerIsWritten) {
    const uint32_t potion = MakeItem("UsePotionEvade");
    const uint32_t monster = MakeRecorder("Monster");
    const uint32_t shortBlock = MakeRecorder("PLAYERCLASS", 160);
    const uint32_t longBlock = MakeRecorder("PLAYERCLASS", 4096);
    for (const uint32_t other : {monster, shortBlock, longBlock}) {
        SCOPED_TRACE(other);
        const std::vector<uint8_t> before = Bytes(other);
        EXPECT_EQ(Drink(potion, other), 0);
        EXPECT_EQ(Bytes(other), before);
    }
    const uint32_t gone = MakeRecorder();
    services().DestroyObject(gone);
    const char* const text = "PLAYERCLASS";
    for (const MessageValue value :
         {MessageValue{gone}, MessageValue{0}, reinterpret_cast<MessageValue>(text)}) {
        EXPECT_EQ(Drink(potion, value), 0);
    }
    // Messages other than "USE" do not drink it either.
    const uint32_t player = MakeRecorder();
    const std::vector<uint8_t> before = Bytes(player);
    EXPECT_EQ(SendTo(potion, "EQUIP", static_cast<int32_t>(player), player), 0);
    EXPECT_EQ(Bytes(player), before);
}

}  // namespace
}  // namespace velquin::testing
