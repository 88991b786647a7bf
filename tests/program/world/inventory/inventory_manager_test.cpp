/*
 * Drives an inventory through adding, using, equipping, removing and drawing items, then compares
 * the item list, the live objects of the world and the lines the item kind logged. The tests get
 * their inventories from NewInventory, which goes through the engine services into the fixture's
 * world. Reading the log also empties it, so a test calls TakeLog once to drop the lines of its
 * preparations and again after the step it checks. The icon tests read pixels back from the memory
 * display; those about the drawn count use a second fixture that adds a digit font and a mode
 * manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/main/service_tables.h"
#include "program/platform/modes/mode_manager.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/inventory/inventory_fixture.h"

namespace velquin::testing {
namespace {

using Lines = std::vector<std::string>;

// Shows up as the sender in the expected log lines, because an item object gets its messages in
// the name of the inventory's owner.
constexpr uint32_t kOwner = 900;

// Builds the log line of one message: Line("USE", 7, 900, 33) gives "USE 7 900 33".
std::string Line(const char* what, uint32_t object, int64_t sender, int64_t value) {
    return std::string(what) + " " + std::to_string(object) + " " + std::to_string(sender) + " " +
           std::to_string(value);
}

std::string Destroyed(uint32_t object) {
    return "destroy " + std::to_string(object);
}

TEST_F(InventoryTest, AddingAHeldItemGrowsItsCountAndAnswersItsObject) {
    InventoryManager& inventory = NewInventory(kOwner);
    EXPECT_EQ(inventory.AddItem("Spear", 1), 0u) << "a new item has no object yet";
    EXPECT_EQ(inventory.AddItem("Spear", 3), 0u);
    EXPECT_EQ(inventory.FindItem("Spear")->count, 4);
    const uint32_t object = inventory.EquipItem("Spear", 0);
    ASSERT_NE(object, 0u);
    // Equipping has made the object, so the same call that answered 0 above now answers its
    // handle. 4 + 3 gives 7 in the one entry, and no second entry appears.
    EXPECT_EQ(inventory.AddItem("Spear", 3), object);
    EXPECT_EQ(inventory.FindItem("Spear")->count, 7);
    EXPECT_EQ(inventory.ItemCount(), 1u);
}

TEST_F(InventoryTest, AddedItemsCarryTheirRecordInTheOrderAdded) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Ring", 1);
    inventory.AddItem("Herb", 2);
    ASSERT_EQ(inventory.ItemCount(), 2u);
    // Index 1, because the list keeps the order of adding: the item table itself has Herb before
    // Ring.
    const InventoryItem& herb = *inventory.GetItemAt(1);
    EXPECT_EQ(herb.record.name, "Herb");
    EXPECT_EQ(herb.record.pluginFile, "herbs.dll");
    EXPECT_EQ(herb.record.createExport, "CreateHerb");
    EXPECT_EQ(herb.record.useExport, "UseHerb");
    EXPECT_EQ(herb.record.price, 10);
    EXPECT_EQ(herb.record.iconSequence, 1);
    EXPECT_EQ(herb.record.text, "Restores 10 HP");
    EXPECT_EQ(herb.count, 2);
    EXPECT_EQ(herb.object, 0u);
    EXPECT_EQ(herb.equipped, 0);
    EXPECT_EQ(inventory.GetItemAt(0)->record.name, "Ring");
}

TEST_F(InventoryTest, NamesTheTableDoesNotHoldAddNothing) {
    InventoryManager& inventory = NewInventory(kOwner);
    EXPECT_EQ(inventory.AddItem("herb", 1), 0u) << "names are matched case-sensitively";
    EXPECT_EQ(inventory.AddItem("END", 1), 0u);
    EXPECT_EQ(inventory.AddItem("", 1), 0u);
    // Herb was in the table until now, so this add fails only if the file is read at the time of
    // the call and no records are kept from the earlier lookups.
    std::filesystem::remove(root_ / "config/inventory.cfg");
    EXPECT_EQ(inventory.AddItem("Herb", 1), 0u);
    EXPECT_EQ(inventory.ItemCount(), 0u);
}

TEST_F(InventoryTest, TheFirstUseMakesTheItemObjectOnNoMap) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Herb", 5);
    TakeLog();
    // The answer is the count left, 5 - 1 = 4, and 33 travels on as the value of the USE message.
    EXPECT_EQ(inventory.UseItem("Herb", 33), 4);
    const uint32_t object = inventory.FindItem("Herb")->object;
    ASSERT_NE(object, 0u);
    EXPECT_EQ(world.objects.Get(object)->map, 0u);
    // The object is made before it is told of the use. The create line ends in type, subtype and
    // price, 0|0|10 for Herb.
    EXPECT_EQ(TakeLog(), (Lines{"create " + std::to_string(object) +
                                    " Herb|herbs.dll|CreateHerb|UseHerb|0|0|10",
                                Line("USE", object, kOwner, 33)}));
    EXPECT_EQ(inventory.UseItem("Herb", 0), 3);
    EXPECT_EQ(TakeLog(), (Lines{Line("USE", object, kOwner, 0)})) << "the object is kept";
}

// Which items a use consumes.
struct UseCase {
    const char* item;
    int32_t count;
    // What the use returns; for an item that stays, it is also the count it must then hold.
    int32_t answer;
    bool removed;
};

TEST_F(InventoryTest, UsesConsumeOnlyUsedUpKinds) {
    const UseCase cases[] = {
        {"Herb", 1, 0, true},       // type 0, subtype 0
        {"Herb", 3, 2, false},      //
        {"Shuriken", 1, 0, true},   // type 1, subtype 3
        {"Shuriken", 2, 1, false},  //
        {"Spear", 1, 1, false},     // type 1, subtype 2 keeps its count
        {"Ring", 1, 1, false},      // type 0, subtype 1
        {"Plain", 2, 2, false},     // type 2
    };
    for (const UseCase& use : cases) {
        SCOPED_TRACE(std::string(use.item) + " x" + std::to_string(use.count));
        // Every case gets a fresh inventory, or the counts of repeated items such as the two
        // Spear-like rows of Herb and Shuriken would add up.
        InventoryManager& inventory = NewInventory(kOwner);
        inventory.AddItem(use.item, use.count);
        EXPECT_EQ(inventory.UseItem(use.item, 7), use.answer);
        InventoryItem* item = inventory.FindItem(use.item);
        EXPECT_EQ(item == nullptr, use.removed);
        if (item != nullptr) {
            EXPECT_EQ(item->count, use.answer);
            // A use makes the object even for kinds it does not consume, and the object lives on
            // as long as the item stays.
            EXPECT_TRUE(world.objects.IsLive(item->object));
        }
    }
}

TEST_F(InventoryTest, UsingTheLastOfAnItemDestroysItsObjectAndRemovesIt) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Ring", 1);
    inventory.AddItem("Herb", 1);
    inventory.AddItem("Spear", 1);
    // UseObject finds the item by its object, so equipping comes first to make one.
    const uint32_t object = inventory.EquipItem("Herb", 0);
    TakeLog();
    EXPECT_EQ(inventory.UseObject(object, 5), 0);
    // USE arrives while the object still exists, and only then is it destroyed. No UNEQUIP is
    // sent, although the herb was equipped.
    EXPECT_EQ(TakeLog(), (Lines{Line("USE", object, kOwner, 5), Destroyed(object)}));
    EXPECT_FALSE(world.objects.IsLive(object));
    ASSERT_EQ(inventory.ItemCount(), 2u);
    EXPECT_EQ(inventory.GetItemAt(1)->record.name, "Spear") << "the items after it move up";
}

TEST_F(InventoryTest, AnItemThatLeavesDuringItsOwnUseAnswersZero) {
    uint32_t handle = 0;
    InventoryManager& inventory = NewInventory(kOwner, &handle);
    inventory.AddItem("Echo", 1);
    // The inventory's own handle goes along as the value of the use. The entry disappears while
    // the message is being handled, so the manager must not rely on the entry it found before
    // sending it.
    EXPECT_EQ(inventory.UseItem("Echo", handle), 0);
    EXPECT_EQ(inventory.ItemCount(), 0u);
}

TEST_F(InventoryTest, UsesOfWhatTheInventoryDoesNotHoldAnswerZero) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Spear", 1);
    const uint32_t spear = inventory.EquipItem("Spear", 0);
    TakeLog();
    EXPECT_EQ(inventory.UseItem("Herb", 0), 0);
    EXPECT_EQ(inventory.UseObject(0, 0), 0);
    // The spear's object is the only one made, so spear + 1 belongs to no item here. The empty log
    // below shows that the spear heard nothing of these calls.
    EXPECT_EQ(inventory.UseObject(spear + 1, 0), 0);
    inventory.UnequipItem(spear + 1, 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InventoryTest, AnObjectThatCannotBeMadeLeavesTheItemWithout) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Dud", 2);
    // This 0 does not mean that none are left: without an object there is no use, and the count
    // stays at 2.
    EXPECT_EQ(inventory.UseItem("Dud", 0), 0);
    EXPECT_EQ(inventory.EquipItem("Dud", 0), 0u);
    const InventoryItem& dud = *inventory.FindItem("Dud");
    EXPECT_EQ(dud.object, 0u);
    EXPECT_EQ(dud.equipped, 0);
    EXPECT_EQ(dud.count, 2);
    EXPECT_EQ(world.objects.LiveCount(), 0u);
}

TEST_F(InventoryTest, EquipAndUnequipMakeAndDestroyTheObject) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Spear", 1);
    TakeLog();
    // 0x1FF is 511 and does not fit a byte; the message carries only 0xFF, which is 255.
    const uint32_t first = inventory.EquipItem("Spear", 0x1FF);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(inventory.FindItem("Spear")->equipped, 1);
    std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], Line("EQUIP", first, kOwner, 0xFF)) << "the value's low byte";

    // Cut to its low byte, 0x101 becomes 1. The object hears UNEQUIP before it is destroyed, and
    // the item stays in the list with object 0.
    inventory.UnequipItem(first, 0x101);
    EXPECT_EQ(TakeLog(), (Lines{Line("UNEQUIP", first, kOwner, 1), Destroyed(first)}));
    EXPECT_EQ(inventory.FindItem("Spear")->object, 0u);
    EXPECT_EQ(inventory.FindItem("Spear")->equipped, 0);
    EXPECT_FALSE(world.objects.IsLive(first));

    // Equipping again has to make a new object, since the first is gone. Its handle is not
    // required to differ from the first.
    const uint32_t second = inventory.EquipItem("Spear", 1);
    ASSERT_NE(second, 0u);
    log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    // rfind with position 0 can match only at the start of the line, so this tests for a prefix.
    EXPECT_EQ(log[0].rfind("create " + std::to_string(second) + " Spear|", 0), 0u) << log[0];
    EXPECT_EQ(log[1], Line("EQUIP", second, kOwner, 1));
}

TEST_F(InventoryTest, RemovingLowersTheCountAndTakesTheItemOutAtZero) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Herb", 5);
    inventory.AddItem("Spear", 1);
    const uint32_t herb = inventory.EquipItem("Herb", 0);
    inventory.RemoveItem("Herb", 2);
    EXPECT_EQ(inventory.FindItem("Herb")->count, 3);
    EXPECT_TRUE(world.objects.IsLive(herb));
    // Removing 4 of the remaining 3 is no error: a count that falls to zero or below takes the
    // item out and destroys its object.
    inventory.RemoveItem("Herb", 4);
    EXPECT_EQ(inventory.FindItem("Herb"), nullptr);
    EXPECT_FALSE(world.objects.IsLive(herb));
    EXPECT_EQ(inventory.GetItemAt(0)->record.name, "Spear");
    inventory.RemoveItem("Herb", 1);
    EXPECT_EQ(inventory.ItemCount(), 1u);
}

TEST_F(InventoryTest, CountsStayWithin32Bits) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Ring", 2'000'000'000);
    // The sum, 4,000,000,000, is above INT32_MAX (2,147,483,647), so the count stops there instead
    // of wrapping to a negative number.
    inventory.AddItem("Ring", 2'000'000'000);
    EXPECT_EQ(inventory.FindItem("Ring")->count, INT32_MAX);
    // Removing a negative number adds. INT32_MIN has no positive counterpart in 32 bits, so the
    // subtraction needs a wider type before the result is limited.
    inventory.RemoveItem("Ring", INT32_MIN);
    EXPECT_EQ(inventory.FindItem("Ring")->count, INT32_MAX);
}

TEST_F(InventoryTest, ReleasingAnInventoryDestroysItsItemObjects) {
    uint32_t handle = 0;
    InventoryManager& inventory = NewInventory(kOwner, &handle);
    inventory.AddItem("Spear", 1);
    inventory.AddItem("Ring", 1);
    inventory.AddItem("Herb", 1);
    const uint32_t spear = inventory.EquipItem("Spear", 0);
    const uint32_t ring = inventory.EquipItem("Ring", 0);
    TakeLog();
    // From here on the inventory reference must not be used, so the checks go through the handle
    // and the world.
    services().ReleaseInventory(handle);
    // The herb never got an object, so only two are destroyed, in list order and without an
    // UNEQUIP for either.
    EXPECT_EQ(TakeLog(), (Lines{Destroyed(spear), Destroyed(ring)}));
    EXPECT_EQ(world.objects.LiveCount(), 0u);
    EXPECT_EQ(world.inventories.Get(handle), nullptr);
}

TEST_F(InventoryTest, EveryInventoryHoldsOneUseOfTheInventoryPlugin) {
    // Reads the first entry of the plug-in list. An empty list counts as 0, so the last check
    // holds whether or not an entry without uses stays in the list.
    auto uses = [this] {
        const auto& refs = plugins_.Refs();
        return refs.empty() ? 0 : refs.front().useCount;
    };
    uint32_t first = 0;
    uint32_t second = 0;
    NewInventory(1, &first);
    NewInventory(2, &second);
    EXPECT_EQ(uses(), 2);
    services().ReleaseInventory(first);
    EXPECT_EQ(uses(), 1);
    services().ReleaseInventory(second);
    EXPECT_EQ(uses(), 0);
}

TEST_F(InventoryTest, IconsDrawTheirSequenceAtThePosition) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Spear", 1);
    inventory.AddItem("Herb", 12);
    const uint32_t herb = inventory.EquipItem("Herb", 0);
    Surface& back = BackBuffer();
    // The expected colours go through the surface's own conversion, because a 16-bit pixel cannot
    // hold 200 exactly in each channel.
    const uint32_t red = back.RgbToPixel(200, 0, 0);
    const uint32_t green = back.RgbToPixel(0, 200, 0);

    EXPECT_TRUE(inventory.DrawIconAt(0, 10, 20));
    EXPECT_EQ(back.GetPixelChecked(10, 20), red);
    EXPECT_EQ(back.GetPixelChecked(11, 20), red);
    EXPECT_EQ(back.GetPixelChecked(9, 20), 0u) << "drawn from the left edge, not centred";

    // Drawing by handle needs an object, which is why the herb was equipped. Its icon uses
    // sequence 1, the green one; the spear's uses sequence 0, the red one.
    EXPECT_TRUE(inventory.DrawIcon(herb, 30, 5));
    EXPECT_EQ(back.GetPixelChecked(30, 5), green);
    EXPECT_EQ(back.GetPixelChecked(31, 5), green);
}

TEST_F(InventoryTest, IconsThatCannotBeDrawnAnswerFalse) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Plain", 1);
    const uint32_t plain = inventory.EquipItem("Plain", 0);
    EXPECT_FALSE(inventory.DrawIconAt(0, 0, 0)) << "no icon";
    EXPECT_FALSE(inventory.DrawIcon(plain, 0, 0));
    // With one item held, 1 is just past the end of the list and -1 just before its start.
    EXPECT_FALSE(inventory.DrawIconAt(1, 0, 0));
    EXPECT_FALSE(inventory.DrawIconAt(-1, 0, 0));
    EXPECT_FALSE(inventory.DrawIcon(plain + 1, 0, 0));
    EXPECT_TRUE(inventory.DrawIcon(0, 0, 0)) << "object 0 is an empty slot";
}

}  // namespace
// A small font of white digits: '1' two pixels wide, '2' three, three high.
class IconCountTest : public InventoryTest {
  protected:
    // The base goes first: it makes the game directory that the font is written to and gives the
    // display its mode. The font file and the SmallFont setting are in place before the mode
    // manager is acquired.
    void SetUp() override {
        InventoryTest::SetUp();
        WriteDigitFont();
        CreateServiceTables();
        SettingsVariables()->AddString("SmallFont", "digits.npx");
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
    }
    // The manager was given a pointer to display_, so it is released while the display still
    // exists and before the base takes the world down.
    void TearDown() override {
        DeleteServiceTables();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        InventoryTest::TearDown();
    }

    void WriteDigitFont() {
        const auto glyph = [](int width) {
            // Three rows of three bytes a pixel, all 255 for white: the '1' of width 2 takes 18
            // bytes.
            return tools::RgbPicture{width, 3, std::vector<uint8_t>(size_t(width) * 3 * 3, 255)};
        };
        std::vector<tools::NpxFrameSource> frames;
        // A glyph's place in the sequence is its character code, so '1' must be frame 49 and '2'
        // frame 50. Black frames one pixel wide fill the places before them.
        for (int code = 0; code <= '2'; ++code) {
            const int width = code == '1' ? 2 : code == '2' ? 3 : 1;
            frames.push_back(
                code == '1' || code == '2'
                    ? tools::MakeNpxFrame(std::to_string(code), glyph(width))
                    : tools::MakeNpxFrame(std::to_string(code),
                                          tools::RgbPicture{1, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}}));
        }
        const tools::Bytes bytes = tools::WriteNpx(100, {frames});
        WriteFile("art/digits.npx", std::string(bytes.begin(), bytes.end()));
    }

    // The columns and rows of the back buffer in the count's colour.
    struct Extent {
        // -1 stands for no pixel found, which is how a test sees that no number was drawn.
        int left = -1;
        int right = -1;
        int top = -1;
    };
    Extent CountExtent() {
        Surface& back = BackBuffer();
        // Neither the red nor the green icon contains this colour, so icon pixels are not taken
        // for part of the number.
        const uint32_t colour = back.RgbToPixel(255, 200, 200);
        Extent extent;
        for (int y = 0; y < back.height; ++y) {
            for (int x = 0; x < back.width; ++x) {
                if (back.GetPixelChecked(x, y) != colour) {
                    continue;
                }
                // The first hit must replace -1, which a plain minimum would keep for good; the
                // maximum below needs no such step.
                extent.left = extent.left < 0 ? x : std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                // Rows are scanned downwards, so the first hit is already the topmost row.
                extent.top = extent.top < 0 ? y : extent.top;
            }
        }
        return extent;
    }

    ModeManager* manager_ = nullptr;
};

TEST_F(IconCountTest, ACountAboveOneIsDrawnInBoldEndingAtTheIconsRightPart) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Herb", 12);
    const uint32_t herb = inventory.EquipItem("Herb", 0);
    ASSERT_TRUE(inventory.DrawIcon(herb, 10, 10));
    const Extent extent = CountExtent();
    // "12" measures 5 pixels, so it starts at 10 + 28 - 5; bold adds a
    // column to each glyph.
    EXPECT_EQ(extent.left, 33);
    // The '1' covers columns 33 to 35 and the '2' covers 36 to 39, each with its extra bold
    // column. The measured width of 5 leaves those columns out, so the number runs past 38.
    EXPECT_EQ(extent.right, 33 + 2 + 1 + 3);
    EXPECT_EQ(extent.top, 10 + 24);
}

TEST_F(IconCountTest, ACountOfOneDrawsNoNumber) {
    InventoryManager& inventory = NewInventory(kOwner);
    inventory.AddItem("Herb", 1);
    const uint32_t herb = inventory.EquipItem("Herb", 0);
    ASSERT_TRUE(inventory.DrawIcon(herb, 10, 10));
    EXPECT_EQ(CountExtent().left, -1);
    // The count is now 2, so only the way of drawing keeps the number away. The first drawing left
    // none behind in the back buffer either.
    inventory.AddItem("Herb", 1);
    ASSERT_TRUE(inventory.DrawIconAt(0, 10, 10));
    EXPECT_EQ(CountExtent().left, -1) << "drawn by index: no number";
}

}  // namespace velquin::testing
