// The "Fire Spell" item's functions, called as the inventory item kind calls
// them, on an item record of the test's own: the caster pays MP, a fireball
// leaves her hands, and she gets her control back.
#include <cstdint>
#include <cstring>
#include <string>

#include "program/world/inventory/inventory_manager.h"
#include "program/world/inventory/inventory_table.h"
#include "tests/sample/plugins/magic/magic_fixture.h"

namespace velquin::testing {
namespace {

using CreateFunction = void (*)(GameObject* item);

class FireSpellTest : public MagicTest {
  protected:
    // The item record is filled by hand with nothing but its services, so casting has to work
    // without a private block. She faces right so that the fireball's flight shows as a growing x.
    void SetUp() override {
        MagicTest::SetUp();
        item_.services = &services();
        use_ = reinterpret_cast<MessageKindFunction>(services().FindPluginFunction("UseFireSpell"));
        ASSERT_NE(use_, nullptr);
        Data().mp = 10;
        Data().maxMp = 10;
        Data().facing = msg::kDirRight;
        // As entering MAGIC leaves her.
        Data().controllable = 0;
    }

    // Returns what the use function answers: the new fireball's object id when the cast succeeds,
    // 0 when it is refused.
    int32_t Cast(int32_t sender, MessageValue value) {
        return use_(&item_, msg::kUse, sender, value);
    }
    // A cast at a target class carries the class name's pointer in the message value. The refused
    // cases below pass 0 or an object id there instead.
    int32_t CastAtMonsters() {
        return Cast(static_cast<int32_t>(Heroine()),
                    reinterpret_cast<MessageValue>(msg::kMonsterClass));
    }

    // Queries go out as messages by name, so the fireball and the heroine are measured in the same
    // way without reading the private data of either.
    int32_t Ask(uint32_t object, const char* query) const {
        return services().SendObjectMessage(object, query, 0, 0);
    }

    GameObject item_{};
    MessageKindFunction use_ = nullptr;
};

TEST_F(FireSpellTest, CastingThrowsAFireballFromHerHandsForMpAndGivesHerControlBack) {
    const int32_t answer = CastAtMonsters();
    ASSERT_GT(answer, 0);
    const auto fireball = static_cast<uint32_t>(answer);
    ASSERT_TRUE(Lives(fireball));
    EXPECT_EQ(services().GetObjectClassName(fireball), std::string("Magic"));
    // The cast costs 3 MP, from 10 down to 7.
    EXPECT_EQ(Data().mp, 7);
    const uint32_t heroine = Heroine();
    // Positions are left and top edges, so half the size is added to compare centres. An object 32
    // wide at x 100 has its centre at 116, as has one 16 wide at x 108.
    EXPECT_EQ(Ask(fireball, msg::kGetPosX) + Ask(fireball, msg::kGetWidth) / 2,
              Ask(heroine, msg::kGetPosX) + Ask(heroine, msg::kGetWidth) / 2);
    EXPECT_EQ(Ask(fireball, msg::kGetPosY) + Ask(fireball, msg::kGetHeight) / 2,
              Ask(heroine, msg::kGetPosY) + Ask(heroine, msg::kGetHeight) / 2);
    EXPECT_EQ(Ask(fireball, msg::kGetLayer), Ask(heroine, msg::kGetLayer));
    // Read before any step is run, as the place the later position is measured against.
    const int32_t startX = Ask(fireball, msg::kGetPosX);
    ASSERT_TRUE(StepUntil([&] { return Data().controllable != 0; }, 100));
    // She is free while it still flies her way.
    ASSERT_TRUE(Lives(fireball));
    EXPECT_GT(Ask(fireball, msg::kGetPosX), startX);
}

// A fireball that ends before it has left her hands gives her control back
// as it ends.
TEST_F(FireSpellTest, AFireballThatEndsAtOnceStillGivesHerControlBack) {
    PutHeroineOn(WriteMap("edge", EmptyMap(4, 4, 3)), 100, 40, kLayer);
    // Cleared again after the move, so that a nonzero value at the end can only have been set
    // after this point.
    Data().controllable = 0;
    const int32_t fireball = CastAtMonsters();
    ASSERT_GT(fireball, 0);
    // The fireball has to be gone within 10 steps, where the ordinary cast above is given up to
    // 100 just to free her.
    ASSERT_TRUE(StepUntil([&] { return !Lives(static_cast<uint32_t>(fireball)); }, 10));
    EXPECT_NE(Data().controllable, 0);
}

// Each case must answer 0, leave the MP as it was and keep the table sizes, so a refused cast may
// not leave a name or an animation behind. The monster is made before the sizes are first taken
// and does not count as a change.
TEST_F(FireSpellTest, NoCastMakesNothingAndCostsNothing) {
    const uint32_t monster = Target(300, 300, kLayer, 32);
    const auto heroine = static_cast<int32_t>(Heroine());
    const auto monsters = reinterpret_cast<MessageValue>(msg::kMonsterClass);
    struct Case {
        const char* what;
        // 2 is one short of the cost of 3. The other cases have 10, so that lack of MP cannot be
        // the reason they are refused.
        int32_t mp;
        int32_t sender;
        // A class name's pointer, 0 for the preview, or the user's object id: the sender and the
        // MP are the same in the last two cases as in a good cast, and only this value tells them
        // apart from it.
        MessageValue value;
    } const cases[] = {
        {"too little MP", 2, heroine, monsters},
        {"a caster that is no player", 10, static_cast<int32_t>(monster), monsters},
        {"a caster that names no object", 10, 99999, monsters},
        {"the inventory screen's preview", 10, heroine, 0},
        {"the inventory's use on a user", 10, heroine, heroine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().mp = c.mp;
        const TableSizes before = Sizes();
        EXPECT_EQ(Cast(c.sender, c.value), 0);
        EXPECT_EQ(Data().mp, c.mp);
        EXPECT_EQ(Sizes(), before);
    }
    // A null result means that no object of the class exists, so there is no list to free.
    EXPECT_EQ(services().FindObjects("Magic", nullptr), nullptr);
}

TEST_F(FireSpellTest, TheCreateFunctionDescribesAWholeItemBlockOnly) {
    auto create =
        reinterpret_cast<CreateFunction>(services().FindPluginFunction("CreateFireSpell"));
    ASSERT_NE(create, nullptr);
    // Six 32-bit fields make 24 bytes, which the function accepts as a whole item block. It starts
    // zeroed, so a nonzero first field was written by the call and holds the name id of the
    // description.
    uint32_t block[6] = {};
    item_.privateData = block;
    item_.privateSize = sizeof(block);
    create(&item_);
    ASSERT_NE(block[0], 0u);
    const char* description = services().GetName(block[0]);
    ASSERT_NE(description, nullptr);
    EXPECT_NE(std::strstr(description, "Fire"), nullptr);
    // The name taken by the create function belongs to the block. No item kind is here to give it
    // back, so the test does.
    services().ReleaseName(block[0]);

    // At 8 bytes the block is too short. The function must go by privateSize and write nothing, or
    // it would run past the array's end.
    uint32_t small[2] = {0, 0};
    item_.privateData = small;
    item_.privateSize = sizeof(small);
    create(&item_);
    EXPECT_EQ(small[0], 0u);
    EXPECT_EQ(small[1], 0u);
}

// The sample's item table names the spell and the functions above.
TEST_F(FireSpellTest, TheItemTableHoldsTheFireSpell) {
    // The item is added by name alone, so the record read back below comes from the item table and
    // not from this test.
    services().AddInventoryItem(Data().inventory, "Fire Spell", 1);
    const InventoryManager* inventory = play_->Tables().inventories->Get(Data().inventory);
    ASSERT_NE(inventory, nullptr);
    const InventoryItem* item = inventory->FindItem("Fire Spell");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->record.type, 3);
    EXPECT_EQ(item->record.subtype, 0);
    EXPECT_EQ(item->record.pluginFile, "magic.dll");
    // The table holds function names as plain text. Looking them up shows that both lead to
    // functions the loaded plug-ins really export.
    EXPECT_NE(services().FindPluginFunction(item->record.createExport.c_str()), nullptr);
    EXPECT_NE(services().FindPluginFunction(item->record.useExport.c_str()), nullptr);
}

}  // namespace
}  // namespace velquin::testing
