/*
 * Checks the bytes that inventories save to, that they load back to the same state, and that a
 * refused load changes nothing. FillWorld builds two inventories; SaveWorld writes names, objects
 * and inventories into one buffer, and LoadWorld reads them back in that order before the equipped
 * items are told. For exact and for deliberately wrong input, the tests lay out the bytes
 * themselves, independently of the table's writer. Loading works against the current world tables,
 * so a test that loads a second world makes it current and switches back before that world goes
 * away.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/include/scramble.h"
#include "program/core/saved_file.h"
#include "tests/program/world/inventory/inventory_fixture.h"

namespace velquin::testing {
namespace {

using Bytes = std::string;

// A reader over its own copy of the bytes.
class File {
  public:
    explicit File(const Bytes& bytes)
        : bytes_(bytes),
          reader_({reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}) {}
    // A copy's reader would still point into the bytes of the original.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    ByteReader& get() { return reader_; }

  private:
    // Must stay declared before reader_: members are initialised in the order of declaration, and
    // the reader points into this copy.
    Bytes bytes_;
    ByteReader reader_;
};

// File cannot be copied or moved; returning it works because the object is constructed directly in
// the caller's variable.
File FileOf(const Bytes& bytes) {
    return File(bytes);
}

// Lowest byte first: 0x01020304 becomes 04 03 02 01.
Bytes U32(uint32_t value) {
    Bytes bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>(value >> shift);
    }
    return bytes;
}

// The saved form of an inventory table, laid out here byte by byte.
struct SavedItem {
    std::string name;
    int32_t count;
    uint8_t equipped;
    // Handle of the item's object, 0 while it has none.
    uint32_t object;
};
struct SavedInventory {
    uint32_t handle;
    uint32_t owner;
    std::vector<SavedItem> items;
};

// An inventory is its handle, owner and item count, 12 bytes, followed by its items. An item is
// the length of its name, the scrambled name, count, one byte for equipped, and object: "Spear"
// takes 4 + 5 + 4 + 1 + 4 = 18 bytes.
Bytes InventoryTableBytes(const std::vector<SavedInventory>& inventories) {
    Bytes bytes = U32(32) + U32(static_cast<uint32_t>(inventories.size()));
    for (const SavedInventory& inventory : inventories) {
        bytes += U32(inventory.handle) + U32(inventory.owner) +
                 U32(static_cast<uint32_t>(inventory.items.size()));
        for (const SavedItem& item : inventory.items) {
            // Scrambling works in place, so it is done on a copy; the length before it stays
            // plain.
            Bytes name = item.name;
            ScrambleBytes(name.data(), name.size());
            bytes += U32(static_cast<uint32_t>(name.size())) + name +
                     U32(static_cast<uint32_t>(item.count)) + static_cast<char>(item.equipped) +
                     U32(item.object);
        }
    }
    return bytes;
}

// Copies by length, so zero bytes inside survive and the result outlives the buffer.
Bytes Contents(const SaveBuffer& out) {
    const std::span<const uint8_t> bytes = out.Contents();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class InventorySavedFormTest : public InventoryTest {
  protected:
    // The tables a saved game holds for these tests, in its order.
    static Bytes SaveWorld(InventoryWorld& from) {
        SaveBuffer out;
        from.names.Save(out);
        from.objects.Save(out);
        from.inventories.Save(out);
        return Contents(out);
    }
    // Loads into the world, made current, and tells the equipped items.
    static void LoadWorld(InventoryWorld& into, const Bytes& bytes) {
        CurrentWorldTables() = into.Tables();
        File file = FileOf(bytes);
        // All three loads share one reader, each going on where the last stopped. Objects come
        // before inventories, because an inventory's load checks its item handles against the
        // current world's objects. A failed assertion here leaves only this function, not the
        // calling test.
        ASSERT_TRUE(into.names.Load(file.get()));
        ASSERT_TRUE(into.objects.Load(file.get()));
        ASSERT_TRUE(into.inventories.Load(file.get()));
        into.inventories.NotifyEquippedItems();
    }
    static Bytes SaveInventories(const InventoryTable& table) {
        SaveBuffer out;
        table.Save(out);
        return Contents(out);
    }

    // Two inventories: one with an equipped spear, a used herb and a ring
    // never used, one empty.
    void FillWorld() {
        // This reference is used after the second inventory is made, so managers must keep their
        // address when the table grows.
        InventoryManager& hero = NewInventory(500, &heroHandle_);
        NewInventory(501, &sideHandle_);
        hero.AddItem("Ring", 2);
        hero.AddItem("Spear", 1);
        hero.AddItem("Herb", 4);
        spear_ = hero.EquipItem("Spear", 1);
        // Leaves 3 herbs and an object that is not equipped, so the saved items cover three
        // states: no object, object only, and object equipped.
        hero.UseItem("Herb", 0);
        herb_ = hero.FindItem("Herb")->object;
    }

    // An object of the world that the item kind did not make.
    uint32_t AddObject(const char* className, const char* instanceName, uint32_t map) {
        auto record = std::make_unique<GameObject>();
        record->className = world.names.AddText(className);
        record->instanceName = world.names.AddText(instanceName);
        record->map = map;
        const uint32_t handle = world.objects.Add(std::move(record));
        EXPECT_NE(handle, 0u);
        // The table owns the record after the move, and the handle is known only once Add has
        // answered, so it is written into the object afterwards.
        if (GameObject* added = world.objects.Get(handle)) {
            added->handle = handle;
        }
        return handle;
    }

    uint32_t heroHandle_ = 0;
    uint32_t sideHandle_ = 0;
    uint32_t spear_ = 0;
    uint32_t herb_ = 0;
};

TEST_F(InventorySavedFormTest, AManagerSavesOwnerAndItemsInListOrder) {
    InventoryManager& inventory = NewInventory(0x01020304);
    inventory.AddItem("Ring", 3);
    const uint32_t ring = inventory.EquipItem("Ring", 0);
    SaveBuffer out;
    inventory.Save(out);
    Bytes name = "Ring";
    ScrambleBytes(name.data(), name.size());
    // Owner, number of items, then the one item. A manager does not save its own handle; in the
    // table's form that stands in front of the owner.
    const Bytes expected = U32(0x01020304) + U32(1) + U32(4) + name + U32(3) + "\x01" + U32(ring);
    EXPECT_EQ(Contents(out), expected);
}

TEST_F(InventorySavedFormTest, InventoriesSurviveSaveAndLoad) {
    FillWorld();
    const Bytes saved = SaveWorld(world);
    TakeLog();

    InventoryWorld loaded;
    LoadWorld(loaded, saved);
    const InventoryManager* hero = loaded.inventories.Get(heroHandle_);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Owner(), 500u);
    ASSERT_EQ(hero->ItemCount(), 3u);
    const char* names[] = {"Ring", "Spear", "Herb"};
    const int32_t counts[] = {2, 1, 3};
    const uint32_t objects[] = {0, spear_, herb_};
    const uint8_t equipped[] = {0, 1, 0};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const InventoryItem& item = *hero->GetItemAt(i);
        EXPECT_EQ(item.record.name, names[i]);
        EXPECT_EQ(item.count, counts[i]);
        EXPECT_EQ(item.object, objects[i]);
        EXPECT_EQ(item.equipped, equipped[i]);
    }
    EXPECT_EQ(hero->GetItemAt(1)->record.useExport, "UseSpear") << "the record is read again";
    EXPECT_TRUE(loaded.objects.IsLive(spear_));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"LOAD " + std::to_string(spear_) + " 500 0"})
        << "only the equipped item hears of the load";
    EXPECT_EQ(SaveWorld(loaded), saved) << "saving the loaded world gives the same bytes";

    // The loaded items act as before.
    CurrentWorldTables() = loaded.Tables();
    // The service looks the handle up in the current tables, so this uses the loaded herb: 3
    // become 2.
    EXPECT_EQ(services().UseInventoryObject(heroHandle_, herb_, 0), 2);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"USE " + std::to_string(herb_) + " 500 0"});
    // Both worlds hold the same object handles, so the loaded one is cleared while its own tables
    // are still current.
    loaded.Clear();
    CurrentWorldTables() = world.Tables();
}

TEST_F(InventorySavedFormTest, ALoadedTableAddsNoPluginUseOfItsOwn) {
    FillWorld();
    const Bytes saved = SaveWorld(world);
    const int32_t uses = plugins_.Refs().front().useCount;
    {
        InventoryWorld loaded;
        LoadWorld(loaded, saved);
        EXPECT_EQ(plugins_.Refs().front().useCount, uses)
            << "the uses come back with the saved plug-in list";
        loaded.inventories.Clear();
        // The load added no use, yet clearing gives back one for each of the two inventories.
        EXPECT_EQ(plugins_.Refs().front().useCount, uses - 2);
        loaded.objects.Clear();
        CurrentWorldTables() = world.Tables();
    }
}

TEST_F(InventorySavedFormTest, ItemsTheTableNoLongerHoldsAreDropped) {
    FillWorld();
    const Bytes saved = SaveInventories(world.inventories);
    // The new item table has no Spear. Saved items carry only their name, and the rest of the
    // record is looked up at load.
    WriteItemTable("[Herb]\ntype = 0\n[Ring]\ntype = 0\nsubtype = 1\n");
    InventoryTable loaded;
    File file = FileOf(saved);
    ASSERT_TRUE(loaded.Load(file.get()));
    const InventoryManager& hero = *loaded.Get(heroHandle_);
    ASSERT_EQ(hero.ItemCount(), 2u);
    EXPECT_EQ(hero.GetItemAt(0)->record.name, "Ring");
    EXPECT_EQ(hero.GetItemAt(1)->record.name, "Herb");
    EXPECT_EQ(hero.GetItemAt(1)->object, herb_) << "the items after it read their own fields";
    EXPECT_EQ(hero.GetItemAt(1)->count, 3);
    // The herb's object still belongs to the inventory in world. The loaded manager gives it up
    // before its table goes away, or both would destroy it.
    loaded.Get(heroHandle_)->Disown();
}

TEST_F(InventorySavedFormTest, ADamagedTableLeavesTheWorldAsItWas) {
    FillWorld();
    const Bytes saved = SaveInventories(world.inventories);
    const uint32_t objects = world.objects.LiveCount();
    const int32_t uses = plugins_.Refs().front().useCount;
    TakeLog();
    // Tries every cut, from no bytes at all to one byte short. The loads go into the filled table
    // itself, so anything replaced too early would show in the checks below.
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        File file = FileOf(saved.substr(0, length));
        EXPECT_FALSE(world.inventories.Load(file.get()));
    }
    EXPECT_TRUE(TakeLog().empty()) << "no object was told or destroyed";
    EXPECT_EQ(world.objects.LiveCount(), objects);
    EXPECT_EQ(plugins_.Refs().front().useCount, uses);
    EXPECT_EQ(SaveInventories(world.inventories), saved);
}

TEST_F(InventorySavedFormTest, AnItemNamingAnyObjectButItsOwnItemObjectFailsTheLoad) {
    FillWorld();
    // Each of these two objects is wrong in one respect: this one has the right instance name and
    // map but another class, the next has the right class and name but lies on map 5.
    const uint32_t stranger = AddObject("PLAYERCLASS", "Spear", 0);
    const uint32_t onAMap = AddObject("Inventory Item", "Spear", 5);
    uint32_t nothing = 2;
    // Steps past live handles until one is found that names no object.
    while (world.objects.IsLive(nothing)) {
        ++nothing;
    }
    auto spearOf = [](uint32_t inventory, uint32_t owner, uint32_t object) {
        return SavedInventory{inventory, owner, {{"Spear", 1, 1, object}}};
    };
    {
        // Laid out right: naming the spear's own object loads, load after load.
        InventoryTable control;
        // The second load replaces what the first left in the same table. Giving up the object
        // after each keeps the spear alive for the next load and for the cases below.
        for (int load = 0; load < 2; ++load) {
            File file = FileOf(InventoryTableBytes({spearOf(heroHandle_, 500, spear_)}));
            ASSERT_TRUE(control.Load(file.get())) << load;
            EXPECT_EQ(control.Get(heroHandle_)->FindItem("Spear")->object, spear_);
            control.Get(heroHandle_)->Disown();
        }
    }
    // Taken after the two extra objects were added, so the object count includes them.
    const Bytes before = SaveInventories(world.inventories);
    const uint32_t objects = world.objects.LiveCount();
    const int32_t uses = plugins_.Refs().front().useCount;
    TakeLog();
    const struct {
        const char* what;
        // Only the last case has two inventories. Its first one loads when alone, as the control
        // shows, so the refusal must come from the second claim on the same spear.
        std::vector<SavedInventory> inventories;
    } cases[] = {
        {"the object of another item", {spearOf(heroHandle_, 500, herb_)}},
        {"an object of another class", {spearOf(heroHandle_, 500, stranger)}},
        {"an item object on a map", {spearOf(heroHandle_, 500, onAMap)}},
        {"a handle without object", {spearOf(heroHandle_, 500, nothing)}},
        {"the item object of another inventory",
         {spearOf(heroHandle_, 500, spear_), spearOf(sideHandle_, 501, spear_)}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        File file = FileOf(InventoryTableBytes(each.inventories));
        EXPECT_FALSE(world.inventories.Load(file.get()));
    }
    EXPECT_TRUE(TakeLog().empty()) << "no object was told or destroyed";
    EXPECT_EQ(world.objects.LiveCount(), objects);
    EXPECT_EQ(plugins_.Refs().front().useCount, uses);
    EXPECT_EQ(SaveInventories(world.inventories), before);
}

}  // namespace
}  // namespace velquin::testing
