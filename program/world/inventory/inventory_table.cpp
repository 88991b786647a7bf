/*
 * Loads, saves and notifies the inventories of a handle table, and refuses an item object named
 * twice within one load. The set of claimed handles is shared by the entries being read, so
 * StartLoad must empty it before the first of them. Rejected and discarded inventories are
 * disowned before they are destroyed, which spares the objects they name.
 */
#include "program/world/inventory/inventory_table.h"

#include "os/system/debug_log.h"

namespace velquin {

void InventoryTable::NotifyEquippedItems() const {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        if (const InventoryManager* inventory = Get(handle)) {
            inventory->NotifyEquippedItems();
        }
    }
}

void InventoryTable::StartLoad() {
    claimedObjects_.clear();
}

bool InventoryTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<InventoryManager>& entry) {
    std::unique_ptr<InventoryManager> loaded = InventoryManager::ForLoading();
    if (!loaded->Load(in) || !ClaimItemObjects(*loaded)) {
        loaded->Disown();
        return false;
    }
    entry = std::move(loaded);
    return true;
}

bool InventoryTable::ClaimItemObjects(const InventoryManager& inventory) {
    for (size_t index = 0; index < inventory.ItemCount(); ++index) {
        const uint32_t object = inventory.GetObject(static_cast<int32_t>(index));
        // The insertion reports false for a handle already in the set, whether this inventory or
        // an earlier one put it there.
        if (object != 0 && !claimedObjects_.insert(object).second) {
            os::DebugLog("Saved inventories: two items name object %u", object);
            return false;
        }
    }
    return true;
}

void InventoryTable::SaveEntry(const InventoryManager& entry, SaveBuffer& out) const {
    entry.Save(out);
}

void InventoryTable::DiscardLoadedEntry(InventoryManager* entry) {
    entry->Disown();
    DestroyEntry(entry);
}

}  // namespace velquin
