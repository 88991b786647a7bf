// A character's inventory: the items it carries, with counts, each described
// by its record of the item table. What an item does is the business of an
// item kind object ("CreateInventoryItem" of the inventory plug-in), made the
// first time the item is used or equipped and told about it by messages whose
// sender is the owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "plugins/include/game_object.h"
#include "plugins/include/item_data.h"
#include "program/world/animations/animation_player.h"
#include "program/world/inventory/item_table.h"

namespace velquin {

class ByteReader;
class SaveBuffer;

inline constexpr const char* kInventoryPlugin = "inventory.dll";

struct InventoryItem {
    // The record the item was added from; its name is the item's name.
    ItemRecord record;
    int32_t count = 0;
    // The item kind object acting for the item; 0 until the item is first
    // used or equipped, and again after it is unequipped.
    uint32_t object = 0;
    uint8_t equipped = 0;
    // On the record's icon sprite set; null when the record names none.
    std::unique_ptr<AnimationPlayer> icon;
};

class InventoryManager {
  public:
    // Adds a use of the inventory plug-in to the play mode's plug-ins.
    explicit InventoryManager(uint32_t owner);
    // A manager for a saved inventory: the use of the inventory plug-in it
    // held is restored with the saved plug-in list, so it adds none.
    static std::unique_ptr<InventoryManager> ForLoading();
    // Destroys every item's object, then gives back the use of the plug-in.
    ~InventoryManager();
    InventoryManager(const InventoryManager&) = delete;
    InventoryManager& operator=(const InventoryManager&) = delete;

    // A held item grows by the count and answers its object (0 without one);
    // otherwise the item's record is read from the item table and a new item
    // appended, answering 0. An item the table does not hold adds nothing.
    uint32_t AddItem(std::string_view name, int32_t count);
    // The first item of that name loses the count; at 0 or below it is
    // removed and its object destroyed.
    void RemoveItem(std::string_view name, int32_t count);

    // "USE" to the item's object, made first when it has none; the count left.
    int32_t UseItem(std::string_view name, MessageValue value);
    // "USE" to the object; a used-up item loses one and is removed at 0. The
    // count left, 0 for an object the inventory does not hold.
    int32_t UseObject(uint32_t object, MessageValue value);
    // "EQUIP" with the value's low byte to the item's object, made first when
    // it has none; the object, 0 when none could be made.
    uint32_t EquipItem(std::string_view name, int32_t value);
    // "UNEQUIP" with the value's low byte, then the object is destroyed; the
    // next use or equip makes a fresh one.
    void UnequipItem(uint32_t object, int32_t value);

    // The icon of the item with that object at (x, y) of the memory display's
    // back buffer; true without drawing for object 0, false for an item
    // without icon or nothing to draw on.
    bool DrawIcon(uint32_t object, int32_t x, int32_t y);
    bool DrawIconAt(int32_t index, int32_t x, int32_t y);

    // 0 for an index out of range.
    uint32_t GetObject(int32_t index) const;
    // Null for object 0 and for an object no item has.
    InventoryItem* FindByObject(uint32_t object) const;
    InventoryItem* GetItemAt(int32_t index) const;
    // The first item whose name equals the name exactly.
    InventoryItem* FindItem(std::string_view name) const;

    // u32 owner, u32 item count, then per item: the name as a u32 length and
    // substituted bytes, i32 count, u8 equipped, u32 object.
    void Save(SaveBuffer& out) const;
    // Reads a saved inventory, adding each item again from the item table; a
    // name the table no longer holds is passed over. An item's object must be
    // one the item kind made for that item, found in the current object
    // table: of its class, named after the item and on no map. False when the
    // saved form is cut short or damaged, or an item names any other object.
    bool Load(ByteReader& in);
    // "LOAD" to the object of every equipped item, once the world it belongs
    // to is in place.
    void NotifyEquippedItems() const;
    // For a loaded manager that never joined the world: its destruction then
    // destroys no objects and gives back no plug-in use.
    void Disown();

    uint32_t Owner() const { return owner_; }
    size_t ItemCount() const { return items_.size(); }

  private:
    struct AdoptPluginUse {};
    explicit InventoryManager(AdoptPluginUse);

    // The item's object, made when it has none; 0 when it cannot be made.
    uint32_t ObjectFor(InventoryItem& item);
    bool Holds(const InventoryItem* item) const;
    bool DrawItemIcon(InventoryItem& item, int32_t x, int32_t y);
    // Takes the item out of the list, then destroys its object.
    void Drop(const InventoryItem* item);

    std::vector<std::unique_ptr<InventoryItem>> items_;
    uint32_t owner_ = 0;
    bool holdsPluginUse_ = false;
};

}  // namespace velquin
