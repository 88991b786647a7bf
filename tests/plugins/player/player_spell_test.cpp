// The heroine's items are objects of the Inventory plug-in's item kind, and
// her magic gives her control back at once when the spell item made no spell.
#include <string>

#include "tests/plugins/player/player_input_fixture.h"

namespace velquin::testing {
namespace {

constexpr uint8_t kSpellType = 3;
// Generous: her magic pose ends long before.
constexpr int kMagicStepsAtMost = 300;

class PlayerSpellTest : public PlayerInputTest {
  protected:
    // A spell item of the game's table on her second button, whose record
    // names this library and use function.
    uint32_t GiveSpellOf(const char* library, const char* useFunction) {
        play_->MakeCurrent();
        services().AddInventoryItem(Data().inventory, "Peach", 1);
        InventoryItem* held = HeldItem("Peach");
        EXPECT_NE(held, nullptr);
        if (held == nullptr) {
            return 0;
        }
        held->record.type = kSpellType;
        held->record.pluginFile = library;
        held->record.createExport.clear();
        held->record.useExport = useFunction;
        const uint32_t item = services().EquipInventoryItem(Data().inventory, "Peach", 0);
        Data().secondButtonItem = item;
        return item;
    }

    // ATTACK2 with nobody in front: the second button's spell is cast.
    void CastWithSecondButton() {
        Hold(key::kControl);
        Step();
        Release(key::kControl);
    }

    void WaitForTheMagicPoseToEnd() {
        for (int step = 0; step < kMagicStepsAtMost && Data().state == player_state::kMagic;
             ++step) {
            Step();
        }
        ASSERT_NE(Data().state, player_state::kMagic);
    }

    // How far she moves in a few steps with the right arrow held.
    float WalkRight() {
        const float before = Data().x;
        Hold(key::kRight);
        Steps(4);
        Release(key::kRight);
        Step();
        return Data().x - before;
    }
};

// The heroine's inventory loads the plug-in that the item table names, so the
// item kind is there before any item needs an object.
TEST_F(PlayerSpellTest, HerItemsAreObjectsOfTheInventoryPlugInsKind) {
    const uint32_t item = GiveItem("Herb", 1);
    ASSERT_NE(item, 0u);
    EXPECT_EQ(LoadedPlugins().ExportLibrary("CreateInventoryItem"), "inventory.dll");
    EXPECT_STREQ(services().GetObjectClassName(item), "Inventory Item");
    EXPECT_STREQ(services().GetObjectInstanceName(item), "Herb");
    EXPECT_EQ(reinterpret_cast<void*>(services().GetGameObject(item)->message),
              LoadedPlugins().FindExport("MessageInvItem"));
    EXPECT_EQ(services().SendObjectMessage(item, "USE", 1, 2), kLoggedAnswer);
}

// Without the magic library nothing answers the spell's "USE" and no spell
// object would ever give her control back.
TEST_F(PlayerSpellTest, ASpellWhoseLibraryIsMissingGivesControlBack) {
    ASSERT_NE(GiveSpellOf("magic.dll", "UseFireballSpell"), 0u);
    CastWithSecondButton();
    EXPECT_EQ(Data().state, player_state::kMagic);
    EXPECT_EQ(Data().controllable, 1);
    WaitForTheMagicPoseToEnd();
    EXPECT_GT(WalkRight(), 0.0f);
}

TEST_F(PlayerSpellTest, ASpellThatMadeAnObjectKeepsControlUntilItIsReleased) {
    const uint32_t spell = GiveSpellOf(kItemFunctionsLibrary, kStandInSpellUse);
    ASSERT_NE(spell, 0u);
    CastWithSecondButton();
    EXPECT_EQ(Data().state, player_state::kMagic);
    EXPECT_EQ(Data().controllable, 0);
    WaitForTheMagicPoseToEnd();
    EXPECT_EQ(WalkRight(), 0.0f);
    EXPECT_EQ(Data().controllable, 0);
    services().SendObjectMessage(Heroine(), "PARALYZE", static_cast<int32_t>(spell), 0);
    EXPECT_EQ(Data().controllable, 1);
    EXPECT_GT(WalkRight(), 0.0f);
}

}  // namespace
}  // namespace velquin::testing
