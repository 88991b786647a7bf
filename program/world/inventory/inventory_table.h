// The world's inventories, one manager per handle.
//
// Saved form of an entry: the manager's (InventoryManager::Save). Clearing the
// table destroys the managers' item objects by handle, so a world being
// replaced clears its inventories before its objects table is loaded; a
// loaded table tells the equipped items with NotifyEquippedItems once the
// objects they name are in place.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "program/world/inventory/inventory_manager.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

class InventoryTable : public HandleTableOf<InventoryManager> {
  public:
    // "LOAD" to the objects of the equipped items, inventory by inventory in
    // ascending handle order.
    void NotifyEquippedItems() const;

  protected:
    void StartLoad() override;
    // A saved inventory naming an item object that an inventory read before
    // it in the same table names too is damaged: only one may destroy it.
    bool LoadEntry(ByteReader& in, uint32_t handle,
                   std::unique_ptr<InventoryManager>& entry) override;
    void SaveEntry(const InventoryManager& entry, SaveBuffer& out) const override;
    void DiscardLoadedEntry(InventoryManager* entry) override;

  private:
    bool ClaimItemObjects(const InventoryManager& inventory);

    // The item objects named by the inventories of the table being read.
    std::set<uint32_t> claimedObjects_;
};

}  // namespace velquin
