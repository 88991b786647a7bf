/*
 * Keeps one owner's items with their counts and drives the plug-in objects that act for them. A
 * request finds its item by name or by object handle; a use or an equip by name makes the object
 * if there is none and then sends it a message. Creating, messaging or destroying an object can
 * call back into this same list, so items are looked up again after a message, and an item leaves
 * the list or gives up its handle before its object is destroyed. Saving writes the handles as
 * they stand, and loading accepts them only when the object table confirms them.
 */
#include "program/world/inventory/inventory_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "os/system/debug_log.h"
#include "plugins/include/messages.h"
#include "program/core/platform_state.h"
#include "program/core/saved_file.h"
#include "program/platform/display/display.h"
#include "program/services/table/program_services.h"
#include "program/text/writer/font_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// Counts stay within 32 bits however large the changes.
int32_t AddCounts(int32_t count, int64_t change) {
    // The change is 64 bits wide, so the sum is too, and it is clamped before it is narrowed:
    // 2147483647 plus 1 stays 2147483647 instead of wrapping to a negative count.
    return static_cast<int32_t>(std::clamp<int64_t>(
        count + change, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Items of these kinds are consumed by a use.
bool IsUsedUp(const InventoryItem& item) {
    return (item.record.type == 0 && item.record.subtype == 0) ||
           (item.record.type == 1 && item.record.subtype == 3);
}

std::unique_ptr<InventoryItem> MakeItem(ItemRecord record, int32_t count) {
    auto item = std::make_unique<InventoryItem>();
    if (!record.iconFile.empty()) {
        item->icon = std::make_unique<AnimationPlayer>(record.iconFile);
    }
    // Moved only after the icon is made, because the move may empty the file name read above.
    item->record = std::move(record);
    item->count = count;
    return item;
}

int32_t Sender(uint32_t owner) {
    return static_cast<int32_t>(owner);
}

// Keeps the value modulo 256: 300 goes out as 44, and -1 as 255.
MessageValue LowByte(int32_t value) {
    return static_cast<uint8_t>(value);
}

// The count ends this far right of the icon's left edge, this far down.
constexpr int32_t kCountRight = 28;
constexpr int32_t kCountTop = 24;

// An icon's count in bold in the small font, right-aligned on the icon.
void DrawCount(int32_t count, int32_t x, int32_t y) {
    TextWriter* writer = GetSmallFontWriter();
    if (writer == nullptr) {
        return;
    }
    const std::string plain = std::to_string(count);
    // Measured on the digits alone, since the markup tags take no room on screen. With x at 100
    // and a width of 10, the text starts at 118 and its measured end falls on 128.
    const int32_t width = writer->MeasureText(plain);
    writer->SetColor(255, 200, 200);
    writer->DrawMarkupText("#BOLD#" + plain + "#ENDBOLD#", x + kCountRight - width, y + kCountTop,
                           0, 0);
}

Surface* IconTarget() {
    Display* display = Platform().memoryDisplay;
    return display != nullptr ? display->GetBackBuffer() : nullptr;
}

bool ReadI32(ByteReader& in, int32_t& value) {
    uint32_t bits = 0;
    const bool read = ReadU32(in, bits);
    // Assigned even when the read fails, so only the returned flag tells whether the value counts.
    value = static_cast<int32_t>(bits);
    return read;
}

bool NameIs(const NameTable& names, uint32_t name, std::string_view text) {
    const char* held = names.TextOf(name);
    // A name without text matches nothing; comparing a null pointer with the view would read
    // through it.
    return held != nullptr && held == text;
}

// Whether the object is one the item kind made for the item: only such an
// object may the inventory destroy when the item goes or is unequipped.
bool IsItemObjectOf(uint32_t object, std::string_view item) {
    const WorldTables& world = CurrentWorldTables();
    const GameObject* record = world.objects != nullptr ? world.objects->Get(object) : nullptr;
    // Without an object table or a name table the answer is false, so both must be in place before
    // an inventory that names objects is loaded.
    return record != nullptr && world.names != nullptr && record->map == 0 &&
           NameIs(*world.names, record->className, kInventoryItemClass) &&
           NameIs(*world.names, record->instanceName, item);
}

}  // namespace

// The result of loading is kept so that the destructor gives back a use only when one was taken.
InventoryManager::InventoryManager(uint32_t owner)
    : owner_(owner), holdsPluginUse_(services::LoadPlugin(kInventoryPlugin)) {}

// Counts the use as already held without loading anything. The owner stays 0 until Load reads it.
InventoryManager::InventoryManager(AdoptPluginUse) : holdsPluginUse_(true) {}

std::unique_ptr<InventoryManager> InventoryManager::ForLoading() {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<InventoryManager>(new InventoryManager(AdoptPluginUse{}));
}

InventoryManager::~InventoryManager() {
    // Kinds may call back into the inventory while their objects go.
    const std::vector<std::unique_ptr<InventoryItem>> items = std::move(items_);
    // With the list empty, a call back from an object being destroyed finds no item here.
    items_.clear();
    for (const auto& item : items) {
        services::DestroyObject(item->object);
    }
    // Comes last because the item kind belongs to this plug-in and is still needed while the
    // objects go.
    if (holdsPluginUse_) {
        services::UnloadPlugin(kInventoryPlugin);
    }
}

void InventoryManager::Disown() {
    for (const auto& item : items_) {
        // The destructor destroys objects by these handles, so clearing them leaves the objects of
        // the world in place untouched.
        item->object = 0;
    }
    holdsPluginUse_ = false;
}

// The count is not checked here: adding -5 to a held 3 leaves the item listed at -2, since only
// RemoveItem and UseObject take an item out for its count.
uint32_t InventoryManager::AddItem(std::string_view name, int32_t count) {
    if (InventoryItem* held = FindItem(name)) {
        held->count = AddCounts(held->count, count);
        return held->object;
    }
    if (std::optional<ItemRecord> record = LookUpItem(name)) {
        items_.push_back(MakeItem(std::move(*record), count));
    }
    return 0;
}

void InventoryManager::RemoveItem(std::string_view name, int32_t count) {
    InventoryItem* item = FindItem(name);
    if (item == nullptr) {
        return;
    }
    // Widened before the minus sign is applied, because -2147483648 has no positive counterpart in
    // 32 bits.
    item->count = AddCounts(item->count, -int64_t{count});
    if (item->count <= 0) {
        Drop(item);
    }
}

void InventoryManager::Drop(const InventoryItem* item) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [item](const auto& each) { return each.get() == item; });
    if (found == items_.end()) {
        return;
    }
    // Held locally so that the item outlives its place in the list: its handle is still needed
    // below, while a call back from the object no longer finds the item.
    const std::unique_ptr<InventoryItem> dropped = std::move(*found);
    items_.erase(found);
    services::DestroyObject(dropped->object);
}

uint32_t InventoryManager::ObjectFor(InventoryItem& item) {
    if (item.object != 0) {
        return item.object;
    }
    const ItemRecord& record = item.record;
    const CreateParam params[] = {
        TextParam(record.name.c_str()),
        TextParam(record.pluginFile.c_str()),
        TextParam(record.createExport.c_str()),
        TextParam(record.useExport.c_str()),
        IntParam(record.type),
        IntParam(record.subtype),
        IntParam(record.price),
    };
    const uint32_t object = services::CreateObject(kInventoryItemKind, params, 0);
    // The kind's Create may have dropped the item meanwhile.
    if (!Holds(&item)) {
        // No item would own the new object, so it goes at once. The item reference may dangle
        // here; Holds compared only its address.
        services::DestroyObject(object);
        return 0;
    }
    // A failed creation stores 0, so the next use or equip tries again.
    item.object = object;
    return object;
}

bool InventoryManager::Holds(const InventoryItem* item) const {
    return std::any_of(items_.begin(), items_.end(),
                       [item](const auto& each) { return each.get() == item; });
}

int32_t InventoryManager::UseItem(std::string_view name, MessageValue value) {
    InventoryItem* item = FindItem(name);
    // If no object can be made, the handle is 0, which UseObject finds in no item and answers with
    // 0 without sending anything.
    return item != nullptr ? UseObject(ObjectFor(*item), value) : 0;
}

int32_t InventoryManager::UseObject(uint32_t object, MessageValue value) {
    if (FindByObject(object) == nullptr) {
        return 0;
    }
    SendMessageToObject(object, msg::kUse, Sender(owner_), value);
    // The use may have changed the inventory; find the item again.
    InventoryItem* item = FindByObject(object);
    // The item was removed or lost this object during the message, so there is nothing left to
    // count down.
    if (item == nullptr) {
        return 0;
    }
    if (IsUsedUp(*item)) {
        // A count of 3 becomes 2 and is answered; a count of 1 becomes 0 and the item is dropped.
        // Items of other kinds skip this and keep their count.
        item->count = AddCounts(item->count, -1);
        if (item->count < 1) {
            Drop(item);
            return 0;
        }
    }
    return item->count;
}

uint32_t InventoryManager::EquipItem(std::string_view name, int32_t value) {
    InventoryItem* item = FindItem(name);
    const uint32_t object = item != nullptr ? ObjectFor(*item) : 0;
    if (object == 0) {
        return 0;
    }
    SendMessageToObject(object, msg::kEquip, Sender(owner_), LowByte(value));
    // The message may have removed or unequipped the item, so the flag is set only if an item
    // still has the object. The handle is answered either way.
    if (InventoryItem* equipped = FindByObject(object)) {
        equipped->equipped = 1;
    }
    return object;
}

void InventoryManager::UnequipItem(uint32_t object, int32_t value) {
    if (FindByObject(object) == nullptr) {
        return;
    }
    SendMessageToObject(object, msg::kUnequip, Sender(owner_), LowByte(value));
    if (InventoryItem* item = FindByObject(object)) {
        // Cleared before the object is destroyed, so that a call back no longer finds the item by
        // this handle and the next use makes a new object.
        item->object = 0;
        item->equipped = 0;
    }
    services::DestroyObject(object);
}

bool InventoryManager::DrawItemIcon(InventoryItem& item, int32_t x, int32_t y) {
    Surface* target = IconTarget();
    if (item.icon == nullptr || target == nullptr) {
        return false;
    }
    // DrawIcon and DrawIconAt share the item's one player, so drawing an item through both calls
    // Advance twice.
    Surface* frame = item.icon->Advance(item.record.iconSequence);
    return frame != nullptr && frame->DrawTransparent(target, x, y, false, 0);
}

bool InventoryManager::DrawIcon(uint32_t object, int32_t x, int32_t y) {
    if (object == 0) {
        return true;
    }
    InventoryItem* item = FindByObject(object);
    if (item == nullptr || !DrawItemIcon(*item, x, y)) {
        return false;
    }
    // A single item shows no number, and DrawIconAt draws none at any count.
    if (item->count > 1) {
        DrawCount(item->count, x, y);
    }
    return true;
}

bool InventoryManager::DrawIconAt(int32_t index, int32_t x, int32_t y) {
    InventoryItem* item = GetItemAt(index);
    return item != nullptr && DrawItemIcon(*item, x, y);
}

uint32_t InventoryManager::GetObject(int32_t index) const {
    const InventoryItem* item = GetItemAt(index);
    // An item that has no object also gives 0, so the answer does not tell whether the index was
    // in range.
    return item != nullptr ? item->object : 0;
}

InventoryItem* InventoryManager::FindByObject(uint32_t object) const {
    // Items without an object all hold 0, so a search for it would answer the first of them.
    if (object == 0) {
        return nullptr;
    }
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [object](const auto& each) { return each->object == object; });
    return found != items_.end() ? found->get() : nullptr;
}

// The list holds pointers, so the address answered stays good while other items come and go, and
// ends with the item's own removal.
InventoryItem* InventoryManager::GetItemAt(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < items_.size() ? items_[index].get() : nullptr;
}

InventoryItem* InventoryManager::FindItem(std::string_view name) const {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [name](const auto& each) { return each->record.name == name; });
    return found != items_.end() ? found->get() : nullptr;
}

void InventoryManager::Save(SaveBuffer& out) const {
    out.U32(owner_);
    out.U32(static_cast<uint32_t>(items_.size()));
    for (const auto& item : items_) {
        // Only the name stands for the record; Load takes the other fields from the item table, so
        // a changed table changes loaded items.
        out.ScrambledText(item->record.name);
        out.U32(static_cast<uint32_t>(item->count));
        out.Bytes(&item->equipped, 1);
        out.U32(item->object);
    }
}

// On false the items read so far remain, some perhaps with handles, so the caller must call Disown
// before destroying the manager.
bool InventoryManager::Load(ByteReader& in) {
    uint32_t count = 0;
    if (!ReadU32(in, owner_) || !ReadU32(in, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t itemCount = 0;
        uint8_t equipped = 0;
        uint32_t object = 0;
        if (!ReadScrambledText(in, name) || !ReadI32(in, itemCount) ||
            !ReadBytes(in, &equipped, 1) || !ReadU32(in, object)) {
            return false;
        }
        AddItem(name, itemCount);
        InventoryItem* item = FindItem(name);
        if (item == nullptr) {
            // All the entry's fields are already read, so the stream stands at the next item.
            continue;
        }
        // Checked before the handle is stored, so the destructor can never destroy an object that
        // was refused here.
        if (object != 0 && !IsItemObjectOf(object, name)) {
            os::DebugLog("Saved inventory: item %s names object %u, not its item object",
                         name.c_str(), object);
            return false;
        }
        item->equipped = equipped;
        item->object = object;
    }
    return true;
}

void InventoryManager::NotifyEquippedItems() const {
    // The handles are gathered first because a message may change the item list, which would break
    // a loop running over it.
    std::vector<uint32_t> objects;
    for (const auto& item : items_) {
        if (item->equipped != 0) {
            objects.push_back(item->object);
        }
    }
    for (const uint32_t object : objects) {
        SendMessageToObject(object, msg::kLoad, Sender(owner_), 0);
    }
}

}  // namespace velquin
