#include "program/world/inventory/inventory_table.h"

namespace velquin {

void InventoryTable::NotifyEquippedItems() const {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        if (const InventoryManager* inventory = Get(handle)) {
            inventory->NotifyEquippedItems();
        }
    }
}

bool InventoryTable::LoadEntry(FILE* file, uint32_t, std::unique_ptr<InventoryManager>& entry) {
    std::unique_ptr<InventoryManager> loaded = InventoryManager::ForLoading();
    if (!loaded->Load(file)) {
        loaded->Disown();
        return false;
    }
    entry = std::move(loaded);
    return true;
}

bool InventoryTable::SaveEntry(const InventoryManager& entry, FILE* file) const {
    return entry.Save(file);
}

void InventoryTable::DiscardLoadedEntry(InventoryManager* entry) {
    entry->Disown();
    DestroyEntry(entry);
}

}  // namespace velquin
