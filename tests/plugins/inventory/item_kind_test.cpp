// The item kind of the Inventory plug-in in a headless play mode: objects
// made with the seven values an inventory passes, whose messages go to the
// use functions of the ItemFunctions test plug-in.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/include/item_data.h"
#include "program/world/objects/plugin_ref_list.h"
#include "tests/plugins/inventory/item_functions_log.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

constexpr const char* kInventoryLibrary = "inventory.dll";

// Each test makes objects of the kind through the engine's services and watches them from three
// sides: the answers to messages, the lines the test plug-in logs, and the uses counted in the
// play mode's plug-in list.
class ItemKindTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_ = OpenPlay();
        play_->MakeCurrent();
        ASSERT_TRUE(services().LoadPlugin(kInventoryLibrary));
        // Held by the test too, so that the log outlives the items.
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kItemFunctionsLibrary));
        // Throws away lines left from before, since the log belongs to the plug-in and not to the
        // test.
        TakeItemFunctionsLog();
    }

    // The defaults make a complete item that logs its messages, so a test names just the fields it
    // is about. Designated initializers must keep the order of the fields here.
    struct Item {
        const char* name = "Pine Cone";
        const char* library = kItemFunctionsLibrary;
        const char* create = "";
        const char* use = kLoggedUse;
        int32_t type = 1;
        int32_t subtype = 2;
        int32_t price = 30;
    };

    // An object of the kind for the item, as an inventory makes it.
    static uint32_t Make(const Item& item) {
        // The order is the one the kind declares: Name, DLLName, CreateFnctn, UseFnct, Type,
        // Subtype, price. The values carry no names, so two that are swapped here would be read as
        // each other.
        const CreateParam params[] = {
            TextParam(item.name), TextParam(item.library), TextParam(item.create),
            TextParam(item.use),  IntParam(item.type),     IntParam(item.subtype),
            IntParam(item.price),
        };
        return services().CreateObject(kInventoryItemKind, params, 0);
    }

    static int32_t Send(uint32_t item, const char* message, int32_t sender = 0,
                        MessageValue value = 0) {
        return services().SendObjectMessage(item, message, sender, value);
    }

    // For live objects only: the handle's record is dereferenced unchecked, and the reference must
    // not be used after DestroyObject.
    static GameObject& Record(uint32_t item) { return *services().GetGameObject(item); }
    static ItemData& Block(uint32_t item) {
        return *static_cast<ItemData*>(Record(item).privateData);
    }
    static std::string Text(uint32_t name) {
        const char* text = services().GetWorldName(name);
        return text != nullptr ? text : "(no name)";
    }

    // The uses the play mode's plug-in list holds of the library.
    static int32_t LibraryUses(const char* library) {
        // Counts the play mode's own list. The hold that SetUp takes through LoadedPlugins() is
        // not in it, which is why one item gives 1 and not 2. A library that is not listed counts
        // as 0.
        for (const PluginRefList::Ref& ref : Program().playPlugins->Refs()) {
            if (ref.fileName == library) {
                return ref.useCount;
            }
        }
        return 0;
    }

    // Builds the line the test plug-in logs for a message: item 12 sent "USE" by 40 with value 41
    // gives "USE 12 40 41".
    static std::string Line(const char* message, uint32_t item, int32_t sender, int64_t value) {
        return std::string(message) + " " + std::to_string(item) + " " + std::to_string(sender) +
               " " + std::to_string(value);
    }

    PlayMode* play_ = nullptr;
};

TEST_F(ItemKindTest, ThePlugInDeclaresOneKindOfSevenParameters) {
    const KindInfo* kind = LoadedPlugins().FindKind(kInventoryItemKind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(LoadedPlugins().ExportLibrary(kInventoryItemKind), kInventoryLibrary);
    // Has to stop the test on a mismatch, because seven entries are read through bare pointers
    // below.
    ASSERT_EQ(kind->propertyCount, 7u);
    const std::vector<std::string> names(kind->propertyNames, kind->propertyNames + 7);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "DLLName", "CreateFnctn", "UseFnct", "Type",
                                               "Subtype", "price"}));
    const std::vector<uint32_t> types(kind->propertyTypes, kind->propertyTypes + 7);
    // The four texts are declared as 2 and the three integers as 0, in the same order as the
    // values in Make.
    EXPECT_EQ(types, (std::vector<uint32_t>{2, 2, 2, 2, 0, 0, 0}));

    PluginDll library;  // shares the module the registry loaded
    ASSERT_TRUE(library.Load(kInventoryLibrary));
    ASSERT_EQ(library.Info().noteCount, 1u);
    EXPECT_STREQ(library.Info().notes[0], "unused");
}

TEST_F(ItemKindTest, AnItemObjectCarriesItsRecordAndIsBoundToTheKind) {
    const uint32_t item = Make({.type = 1, .subtype = 2, .price = 30});
    ASSERT_NE(item, 0u);
    const GameObject& record = Record(item);
    EXPECT_EQ(Text(record.className), "Inventory Item");
    EXPECT_EQ(Text(record.instanceName), "Pine Cone");
    EXPECT_EQ(record.calc, nullptr);
    EXPECT_EQ(record.calcName, 0u);
    EXPECT_EQ(Text(record.destroyName), "DestroyInvItem");
    EXPECT_EQ(Text(record.messageName), "MessageInvItem");
    // The record keeps each function twice, as a name and as an address; the address must be the
    // one the registry finds under that name.
    EXPECT_EQ(reinterpret_cast<void*>(record.destroy),
              LoadedPlugins().FindExport("DestroyInvItem"));
    EXPECT_EQ(reinterpret_cast<void*>(record.message),
              LoadedPlugins().FindExport("MessageInvItem"));
    EXPECT_EQ(record.map, 0u);
    // 24 bytes hold the six values read below at four bytes each. The size is settled before Block
    // treats the memory as ItemData.
    ASSERT_EQ(record.privateSize, 24u);
    const ItemData& data = Block(item);
    // No create function was named, so nothing has described the item.
    EXPECT_EQ(data.description, 0u);
    EXPECT_EQ(Text(data.library), kItemFunctionsLibrary);
    EXPECT_EQ(Text(data.useFunction), kLoggedUse);
    EXPECT_EQ(data.type, 1);
    EXPECT_EQ(data.subtype, 2);
    EXPECT_EQ(data.price, 30);
    EXPECT_EQ(LibraryUses(kItemFunctionsLibrary), 1);
}

TEST_F(ItemKindTest, TheCreateFunctionRunsOnceAndMayDescribeTheItem) {
    const uint32_t item = Make({.create = kDescribedCreate, .type = 2});
    ASSERT_NE(item, 0u);
    // Comparing the whole log shows that the create function ran exactly once, and with the new
    // object's own handle.
    EXPECT_EQ(TakeItemFunctionsLog(), std::vector<std::string>{"create " + std::to_string(item)});
    const int32_t description = Send(item, "DESCRIPTION");
    EXPECT_NE(description, 0);
    // The answer to DESCRIPTION is the number of a world name, so it is turned into text before it
    // is compared.
    EXPECT_EQ(Text(static_cast<uint32_t>(description)), kTestDescription);
    EXPECT_EQ(Send(item, "GET_TYPE"), 2);
    // The kind answers those two itself.
    EXPECT_TRUE(TakeItemFunctionsLog().empty());
}

TEST_F(ItemKindTest, OtherMessagesGoToTheUseFunctionWithTheirArguments) {
    const uint32_t item = Make({});
    ASSERT_NE(item, 0u);
    // Sender and value differ in each case, so arguments passed on in the wrong order would show
    // in the log.
    struct Case {
        const char* message;
        int32_t sender;
        MessageValue value;
    } const cases[] = {{"USE", 40, 41}, {"EQUIP", 40, 1}, {"GETSTATE", 7, 0}, {"LOAD", 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Send(item, c.message, c.sender, c.value), kLoggedAnswer);
        // Taking the log also empties it, so each case sees its own line alone.
        EXPECT_EQ(TakeItemFunctionsLog(),
                  std::vector<std::string>{Line(c.message, item, c.sender, c.value)});
    }
}

// An empty name, a name no plug-in exports, and the kind's own exports (which
// would call the kind back into itself) are no use function.
TEST_F(ItemKindTest, WithoutAUseFunctionOnlyDescriptionAndTypeAreAnswered) {
    for (const char* use : {"", "UseNothingAtAll", "MessageInvItem", "DestroyInvItem"}) {
        SCOPED_TRACE(std::string("use function \"") + use + "\"");
        // The kind's own create export is named as the create function too; running it would start
        // the making of an item from inside the making of one.
        const uint32_t item = Make({.create = kInventoryItemKind, .use = use, .type = 3});
        ASSERT_NE(item, 0u);
        for (const char* message : {"USE", "EQUIP", "UNEQUIP", "GETSTATE"}) {
            EXPECT_EQ(Send(item, message, 1, 2), -1) << message;
        }
        EXPECT_EQ(Send(item, "DESCRIPTION"), 0);
        EXPECT_EQ(Send(item, "GET_TYPE"), 3);
        // The block must still be there after the messages, also in the case that names
        // DestroyInvItem as its use function.
        EXPECT_NE(Record(item).privateData, nullptr);
        services().DestroyObject(item);
    }
}

// Its functions are looked for among every loaded plug-in.
TEST_F(ItemKindTest, AnItemWhoseLibraryIsMissingUsesFunctionsLoadedElsewhere) {
    const uint32_t item = Make({.library = "nowhere.dll", .create = kDescribedCreate});
    ASSERT_NE(item, 0u);
    // A library that failed to load leaves no use behind. The functions are found all the same
    // because SetUp keeps ItemFunctions loaded.
    EXPECT_EQ(LibraryUses("nowhere.dll"), 0);
    EXPECT_EQ(Text(static_cast<uint32_t>(Send(item, "DESCRIPTION"))), kTestDescription);
    EXPECT_EQ(Send(item, "USE", 3, 4), kLoggedAnswer);
    services().DestroyObject(item);
    // Finding functions in a plug-in takes no use of it, so none was counted for ItemFunctions.
    EXPECT_EQ(LibraryUses(kItemFunctionsLibrary), 0);
}

// A library that was missing when the object was made and turns up later,
// held by someone else: the object's end leaves that holder's use alone.
TEST_F(ItemKindTest, AnItemThatCouldNotLoadItsLibraryGivesNoUseOfItBack) {
    const std::string late = "ItemLateArrival.dll";
    const std::filesystem::path file =
        std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "ItemLateArrival.so";
    // A copy left by a run that broke off would let the library load at once, and the test would
    // no longer meet a missing one.
    std::filesystem::remove(file);
    const uint32_t item = Make({.library = late.c_str()});
    ASSERT_NE(item, 0u);
    // A library of 0 in the block marks that no use was taken, though the item was made with a
    // file name.
    EXPECT_EQ(Block(item).library, 0u);

    std::filesystem::copy_file(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "ItemFunctions.so",
                               file);
    // The other holder. Its one use must survive the end of the object; a release by the object
    // would bring the count from 1 to 0.
    ASSERT_TRUE(Program().playPlugins->AddRef(late.c_str()));
    services().DestroyObject(item);
    EXPECT_EQ(LibraryUses(late.c_str()), 1);
    // The test gives back its own use and purges the list before it deletes the file the library
    // was loaded from.
    Program().playPlugins->Release(late.c_str());
    Program().playPlugins->Purge();
    std::filesystem::remove(file);
}

TEST_F(ItemKindTest, TwoObjectsOfOneItemEachHoldOneUseOfItsLibrary) {
    const uint32_t first = Make({});
    const uint32_t second = Make({});
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(LibraryUses(kItemFunctionsLibrary), 2);
    // The count goes from 2 to 1 to 0. While it is 1 the second item must still reach its use
    // function, so the end of one item may not take the library from another.
    services().DestroyObject(first);
    EXPECT_EQ(services().GetGameObject(first), nullptr);
    EXPECT_EQ(LibraryUses(kItemFunctionsLibrary), 1);
    EXPECT_EQ(Send(second, "USE", 5, 6), kLoggedAnswer);
    EXPECT_EQ(TakeItemFunctionsLog(), std::vector<std::string>{Line("USE", second, 5, 6)});
    EXPECT_EQ(Send(second, "GET_TYPE"), 1);
    services().DestroyObject(second);
    EXPECT_EQ(LibraryUses(kItemFunctionsLibrary), 0);
}

// A saved game may bring a block of any size; a larger one is an item's
// extended by its own kind, a smaller or missing one is not read.
TEST_F(ItemKindTest, ABlockTooSmallForAnItemIsNotRead) {
    // 20 bytes is one four-byte value short of an item; 24 without a block has the right size but
    // nothing to read; 32 is an item with 8 bytes more. Only the last may be answered from.
    struct Case {
        uint32_t size;
        bool withBlock;
        bool trusted;
    } const cases[] = {{20, true, false}, {24, false, false}, {0, false, false}, {32, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << (c.withBlock ? "" : " no block"));
        const uint32_t item = Make({.type = 4});
        ASSERT_NE(item, 0u);
        GameObject& record = Record(item);
        void* block = nullptr;
        if (c.withBlock) {
            block = std::calloc(1, c.size);
            // Copies 20 or 24 bytes, so neither block is overrun, and the rest of the larger one
            // stays zero from calloc. This must come before the old block is freed.
            std::memcpy(block, record.privateData, std::min<size_t>(c.size, sizeof(ItemData)));
        }
        std::free(record.privateData);
        record.privateData = block;
        record.privateSize = c.size;
        EXPECT_EQ(Send(item, "GET_TYPE"), c.trusted ? 4 : -1);
        EXPECT_EQ(Send(item, "DESCRIPTION"), c.trusted ? 0 : -1);
        // Only a block that is read leads to the use function, so the log holds one line for the
        // size of 32 and none for the others.
        EXPECT_EQ(Send(item, "USE", 1, 1), c.trusted ? kLoggedAnswer : -1);
        EXPECT_EQ(TakeItemFunctionsLog().size(), c.trusted ? 1u : 0u);
        services().DestroyObject(item);
        // The object has to go away even when its block was refused.
        EXPECT_EQ(services().GetGameObject(item), nullptr);
    }
}

// A spawner pads missing values with zeros, and a plug-in may pass no array.
TEST_F(ItemKindTest, MissingParametersMakeAnItemOfNothing) {
    const CreateParam zeros[item_param::kCount] = {};
    // The casts give both entries one type, which the braced list needs to be looped over.
    for (const CreateParam* params :
         {static_cast<const CreateParam*>(zeros), static_cast<const CreateParam*>(nullptr)}) {
        SCOPED_TRACE(params != nullptr ? "zeros" : "no array");
        const uint32_t item = services().CreateObject(kInventoryItemKind, params, 0);
        ASSERT_NE(item, 0u);
        // The name must be an empty text: a missing one would read "(no name)" here.
        EXPECT_EQ(Text(Record(item).instanceName), "");
        EXPECT_EQ(Send(item, "GET_TYPE"), 0);
        EXPECT_EQ(Send(item, "USE", 1, 1), -1);
        services().DestroyObject(item);
    }
}

}  // namespace
}  // namespace velquin::testing
