/*
 * Checks the inventory services by calling them through the services table on one inventory that
 * holds a spear and six herbs. The reading services reach the same items by object handle, by list
 * index or by name, and the tests compare these ways with one another. The changing services are
 * then checked through the counts, names and handles that the reading services report. The last
 * tests cover unknown handles, null arguments, a missing inventory table and the release of an
 * inventory together with its equipped object.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/program/world/inventory/inventory_fixture.h"

namespace velquin::testing {
namespace {

constexpr uint32_t kOwner = 77;

// Each test starts with the spear at index 0 and the herbs at index 1. The order of the two adds
// fixes these indexes, which the tests use as plain numbers.
class InventoryServicesTest : public InventoryTest {
  protected:
    void SetUp() override {
        InventoryTest::SetUp();
        inventory_ = services().CreateInventory(kOwner);
        services().AddInventoryItem(inventory_, "Spear", 1);
        services().AddInventoryItem(inventory_, "Herb", 6);
        // Equipping is what gives the spear an object handle. It has to follow the add, since the
        // item is looked up in the inventory by name.
        spear_ = services().EquipInventoryItem(inventory_, "Spear", 0);
    }

    uint32_t inventory_ = 0;
    uint32_t spear_ = 0;
};

TEST_F(InventoryServicesTest, ItemsAreReadByObjectIndexAndName) {
    const EngineServices& s = services();
    EXPECT_STREQ(s.GetInventoryItemName(inventory_, spear_), "Spear");
    EXPECT_STREQ(s.GetInventoryItemNameAt(inventory_, 1), "Herb");
    EXPECT_EQ(s.GetInventoryObject(inventory_, 0), spear_);
    // The herbs have not been used or equipped, so there is no object behind them yet and the
    // answer is 0.
    EXPECT_EQ(s.GetInventoryObject(inventory_, 1), 0u);
    EXPECT_EQ(s.GetInventoryObjectCount(inventory_, spear_), 1);
    EXPECT_EQ(s.GetInventoryItemCountAt(inventory_, 1), 6);
    EXPECT_EQ(s.GetInventoryItemCount(inventory_, "Herb"), 6);
    EXPECT_EQ(s.GetInventoryItemPrice(inventory_, spear_), 120);
    EXPECT_EQ(s.GetInventoryItemPriceAt(inventory_, 1), 10);
    EXPECT_STREQ(s.GetInventoryItemText(inventory_, spear_), "A long spear.");
    EXPECT_STREQ(s.GetInventoryItemTextAt(inventory_, 1), "Restores 10 HP");
    EXPECT_STREQ(s.GetInventoryItemTextByName(inventory_, "Spear"), "A long spear.");
    EXPECT_TRUE(s.IsInventoryItemEquipped(inventory_, spear_));
    EXPECT_FALSE(s.IsInventoryItemEquippedAt(inventory_, 1));
    // The outputs start at -1, a value neither item has, so a call that wrote nothing would show.
    // The second call has to replace the spear's 1 and 2 with zeros.
    int32_t type = -1;
    int32_t subtype = -1;
    s.GetInventoryItemType(inventory_, spear_, &type, &subtype);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(subtype, 2);
    s.GetInventoryItemTypeAt(inventory_, 1, &type, &subtype);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(subtype, 0);
}

TEST_F(InventoryServicesTest, UseEquipAndRemoveReachTheManager) {
    const EngineServices& s = services();
    // The result is the number left: 6 herbs become 5 here, and 4 when one is used by its object
    // handle, so both ways draw on the same stack.
    EXPECT_EQ(s.UseInventoryItem(inventory_, "Herb", 0), 5);
    const uint32_t herb = s.GetInventoryObject(inventory_, 1);
    EXPECT_EQ(s.UseInventoryObject(inventory_, herb, 0), 4);
    // Taking the last 4 removes the entry itself, and index 1 then has no name.
    s.RemoveInventoryItem(inventory_, "Herb", 4);
    EXPECT_EQ(s.GetInventoryItemNameAt(inventory_, 1), nullptr);
    // The spear stays in the inventory but loses its object, so index 0 answers 0 again. Adding
    // two more makes 1 + 2 = 3 and gives handle 0, because none of them is equipped.
    s.UnequipInventoryItem(inventory_, spear_, 0);
    EXPECT_FALSE(s.IsInventoryItemEquippedAt(inventory_, 0));
    EXPECT_EQ(s.GetInventoryObject(inventory_, 0), 0u);
    EXPECT_EQ(s.AddInventoryItem(inventory_, "Spear", 2), 0u);
    EXPECT_EQ(s.GetInventoryItemCount(inventory_, "Spear"), 3);
}

TEST_F(InventoryServicesTest, MissingInventoriesAndItemsGiveTheNullAnswers) {
    const EngineServices& s = services();
    // Only one inventory was created, so the next handle belongs to none.
    const uint32_t none = inventory_ + 1;
    EXPECT_EQ(s.GetInventoryItemName(inventory_, spear_ + 1), nullptr) << "null, not empty";
    EXPECT_EQ(s.GetInventoryItemTextAt(inventory_, 2), nullptr);
    EXPECT_EQ(s.GetInventoryItemTextByName(inventory_, nullptr), nullptr);
    EXPECT_EQ(s.GetInventoryItemCount(inventory_, "Ring"), 0);
    EXPECT_EQ(s.AddInventoryItem(none, "Herb", 1), 0u);
    EXPECT_EQ(s.AddInventoryItem(inventory_, nullptr, 1), 0u);
    EXPECT_EQ(s.UseInventoryItem(none, "Herb", 0), 0);
    EXPECT_EQ(s.EquipInventoryItem(none, "Spear", 0), 0u);
    EXPECT_EQ(s.GetInventoryObject(none, 0), 0u);
    EXPECT_EQ(s.GetInventoryItemNameAt(none, 0), nullptr);
    EXPECT_FALSE(s.IsInventoryItemEquipped(none, spear_));
    EXPECT_FALSE(s.DrawInventoryIconAt(none, 0, 0, 0));
    int32_t type = -1;
    // With no such inventory the output is not written and type keeps its -1. The call after it
    // finds its item but is given no place to write, which is allowed.
    s.GetInventoryItemType(none, spear_, &type, nullptr);
    s.GetInventoryItemTypeAt(inventory_, 0, nullptr, nullptr);
    EXPECT_EQ(type, -1);
    s.ReleaseInventory(none);
    EXPECT_TRUE(world.inventories.IsLive(inventory_));
}

TEST_F(InventoryServicesTest, WithoutAnInventoryTableNothingHappens) {
    // The inventory itself still exists in the fixture's world; only the pointer the services look
    // it up through is gone. The release below therefore reaches nothing, and the inventory is
    // still live once the tables are put back.
    CurrentWorldTables().inventories = nullptr;
    EXPECT_EQ(services().CreateInventory(kOwner), 0u);
    EXPECT_EQ(services().GetInventoryItemCount(inventory_, "Herb"), 0);
    services().ReleaseInventory(inventory_);
    CurrentWorldTables() = world.Tables();
    EXPECT_TRUE(world.inventories.IsLive(inventory_));
}

TEST_F(InventoryServicesTest, ReleasingRemovesTheInventory) {
    services().ReleaseInventory(inventory_);
    EXPECT_FALSE(world.inventories.IsLive(inventory_));
    // The equipped spear's object goes with the inventory, so handles kept from EquipInventoryItem
    // are no longer live after a release.
    EXPECT_FALSE(world.objects.IsLive(spear_));
}

}  // namespace
}  // namespace velquin::testing
