// The inventory services work on the current inventory table; an inventory
// or item that does not exist gives the slot's null answer.
#include <memory>

#include "program/services/table/program_services.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// Every service resolves its handle here anew, so it follows whichever tables are current at the
// call. Null stands both for a missing table and for a handle that the table does not answer, and
// callers need not tell them apart.
InventoryManager* FindInventory(uint32_t inventory) {
    const InventoryTable* inventories = CurrentWorldTables().inventories;
    return inventories != nullptr ? inventories->Get(inventory) : nullptr;
}

// The first of three lookups, by object handle, by index and by name, that share one contract:
// null when the inventory or the item is missing. The readers below accept that null, so a service
// can nest the two calls without a test between them.
const InventoryItem* ItemByObject(uint32_t inventory, uint32_t object) {
    const InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr ? manager->FindByObject(object) : nullptr;
}

const InventoryItem* ItemAt(uint32_t inventory, int32_t index) {
    const InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr ? manager->GetItemAt(index) : nullptr;
}

// The null name is caught here, before FindItem sees it, and ends like a name that was not found.
const InventoryItem* ItemByName(uint32_t inventory, const char* name) {
    const InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr && name != nullptr ? manager->FindItem(name) : nullptr;
}

// Without an item neither target is written, so a caller must set both beforehand if it reads them
// afterwards. Either pointer may be null when just the other value is wanted.
void StoreType(const InventoryItem* item, int32_t* type, int32_t* subtype) {
    if (item == nullptr) {
        return;
    }
    if (type != nullptr) {
        *type = item->record.type;
    }
    if (subtype != nullptr) {
        *subtype = item->record.subtype;
    }
}

// The text belongs to the item's record and is not copied. It lasts no longer than the item and
// its name do, so a caller that keeps it must make its own copy.
const char* NameOf(const InventoryItem* item) {
    return item != nullptr ? item->record.name.c_str() : nullptr;
}

const char* TextOf(const InventoryItem* item) {
    return item != nullptr ? item->record.text.c_str() : nullptr;
}

// A missing item counts as 0, so GetInventoryItemCount can be compared with a needed amount
// without first asking whether the item is there.
int32_t CountOf(const InventoryItem* item) {
    return item != nullptr ? item->count : 0;
}

// A price of 0 may mean an item priced at 0 or no item at all; the answer does not tell which.
int32_t PriceOf(const InventoryItem* item) {
    return item != nullptr ? item->record.price : 0;
}

// The field is a number, not a flag: whatever differs from 0 counts as equipped.
bool IsEquipped(const InventoryItem* item) {
    return item != nullptr && item->equipped != 0;
}

}  // namespace

uint32_t services::CreateInventory(uint32_t owner) {
    InventoryTable* inventories = CurrentWorldTables().inventories;
    // The manager is made only when there is a table to own it; the handle is then the caller's
    // sole hold on it, and 0 means that none was made.
    return inventories != nullptr ? inventories->Add(std::make_unique<InventoryManager>(owner)) : 0;
}

void services::ReleaseInventory(uint32_t inventory) {
    if (InventoryTable* inventories = CurrentWorldTables().inventories) {
        inventories->Remove(inventory);
    }
}

// Items are added by name, and the null name is stopped here. The manager's own answer is passed
// on unchanged, so a 0 can come from it as well as from the missing inventory.
uint32_t services::AddInventoryItem(uint32_t inventory, const char* item, int32_t count) {
    InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr && item != nullptr ? manager->AddItem(item, count) : 0;
}

int32_t services::UseInventoryItem(uint32_t inventory, const char* item, int32_t argument) {
    InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr && item != nullptr ? manager->UseItem(item, argument) : 0;
}

// The item is an object handle here, not a name as in UseInventoryItem, so there is no null text
// to test and the manager judges the handle.
int32_t services::UseInventoryObject(uint32_t inventory, uint32_t item, int32_t argument) {
    InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr ? manager->UseObject(item, argument) : 0;
}

void services::RemoveInventoryItem(uint32_t inventory, const char* item, int32_t count) {
    InventoryManager* manager = FindInventory(inventory);
    if (manager != nullptr && item != nullptr) {
        manager->RemoveItem(item, count);
    }
}

uint32_t services::EquipInventoryItem(uint32_t inventory, const char* item, int32_t argument) {
    InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr && item != nullptr ? manager->EquipItem(item, argument) : 0;
}

// Equipping takes a name but unequipping takes a handle, so a name cannot be passed back here.
void services::UnequipInventoryItem(uint32_t inventory, uint32_t item, int32_t argument) {
    if (InventoryManager* manager = FindInventory(inventory)) {
        manager->UnequipItem(item, argument);
    }
}

void services::DrawInventoryIcon(uint32_t inventory, uint32_t item, int32_t x, int32_t y) {
    if (InventoryManager* manager = FindInventory(inventory)) {
        manager->DrawIcon(item, x, y);
    }
}

bool services::DrawInventoryIconAt(uint32_t inventory, int32_t index, int32_t x, int32_t y) {
    InventoryManager* manager = FindInventory(inventory);
    // The inventory is tested first, so false covers both the missing inventory and a refusal by
    // the manager.
    return manager != nullptr && manager->DrawIconAt(index, x, y);
}

// Turns an index into the object handle that the services without At in their name expect.
uint32_t services::GetInventoryObject(uint32_t inventory, int32_t index) {
    const InventoryManager* manager = FindInventory(inventory);
    return manager != nullptr ? manager->GetObject(index) : 0;
}

void services::GetInventoryItemType(uint32_t inventory, uint32_t item, int32_t* type,
                                    int32_t* subtype) {
    StoreType(ItemByObject(inventory, item), type, subtype);
}

void services::GetInventoryItemTypeAt(uint32_t inventory, int32_t index, int32_t* type,
                                      int32_t* subtype) {
    StoreType(ItemAt(inventory, index), type, subtype);
}

const char* services::GetInventoryItemName(uint32_t inventory, uint32_t item) {
    return NameOf(ItemByObject(inventory, item));
}

const char* services::GetInventoryItemNameAt(uint32_t inventory, int32_t index) {
    return NameOf(ItemAt(inventory, index));
}

int32_t services::GetInventoryObjectCount(uint32_t inventory, uint32_t item) {
    return CountOf(ItemByObject(inventory, item));
}

int32_t services::GetInventoryItemCountAt(uint32_t inventory, int32_t index) {
    return CountOf(ItemAt(inventory, index));
}

// Reads the count of the one entry that the lookup by name returns; it does not add up several
// entries.
int32_t services::GetInventoryItemCount(uint32_t inventory, const char* item) {
    return CountOf(ItemByName(inventory, item));
}

int32_t services::GetInventoryItemPrice(uint32_t inventory, uint32_t item) {
    return PriceOf(ItemByObject(inventory, item));
}

int32_t services::GetInventoryItemPriceAt(uint32_t inventory, int32_t index) {
    return PriceOf(ItemAt(inventory, index));
}

const char* services::GetInventoryItemText(uint32_t inventory, uint32_t item) {
    return TextOf(ItemByObject(inventory, item));
}

const char* services::GetInventoryItemTextAt(uint32_t inventory, int32_t index) {
    return TextOf(ItemAt(inventory, index));
}

const char* services::GetInventoryItemTextByName(uint32_t inventory, const char* item) {
    return TextOf(ItemByName(inventory, item));
}

bool services::IsInventoryItemEquipped(uint32_t inventory, uint32_t item) {
    return IsEquipped(ItemByObject(inventory, item));
}

bool services::IsInventoryItemEquippedAt(uint32_t inventory, int32_t index) {
    return IsEquipped(ItemAt(inventory, index));
}

}  // namespace velquin
