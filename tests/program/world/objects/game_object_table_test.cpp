// Objects made by the probe plug-ins: creation, the world step, broadcasts,
// finding, destruction and the saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "program/world/collision/object_collisions.h"
#include "tests/program/world/probe_fixture.h"
#include "tests/program/world/saved_table_bytes.h"

namespace velquin {
namespace {

using testing::kFirst;
using testing::kSecond;
using testing::LoadTableBytes;
using testing::SavedTableBytes;
using testing::U32Bytes;

using Lines = std::vector<std::string>;

// Gives the shared probe fixture the name these tests carry. The probes write a line to their
// plug-in's log when they are created, called or destroyed, and TakeLog returns those lines and
// empties the log.
class Objects : public testing::ProbeTest {};

TEST_F(Objects, AMissingCreateExportGivesHandle0AndLeavesTheTable) {
    CreateProbe("");
    // The saved bytes stand for the whole table, so comparing them shows that the failed creation
    // changed no record.
    const std::string before = SavedTableBytes(objects());
    const CreateParam params[] = {0, 0};
    EXPECT_EQ(services().CreateObject("CreateNowhere", params, 0), 0u);
    EXPECT_EQ(SavedTableBytes(objects()), before);
    // Handles are given from 31 downwards. The first probe has 31, so getting 30 here shows that
    // the failed creation used up no handle.
    EXPECT_EQ(CreateProbe(""), 30u);
}

TEST_F(Objects, TheFirstLoadedLibraryMakesTheObjectAndTheOtherOnceItIsGone) {
    ASSERT_TRUE(plugins().AddPlugin(kSecond));
    // Both libraries export CreateProbe; the one loaded first must answer, and the second must not
    // be called at all.
    const uint32_t first = CreateProbe("");
    EXPECT_EQ(TakeLog(kFirst), (Lines{"ProbeFirst create 31"}));
    EXPECT_TRUE(TakeLog(kSecond).empty());

    // The object goes before its library, because its handlers are functions inside that library.
    services().DestroyObject(first);
    plugins().ReleasePlugin(kFirst);
    EXPECT_EQ(CreateProbe(""), 31u);
    EXPECT_EQ(TakeLog(kSecond), (Lines{"ProbeSecond create 31"}));
}

TEST_F(Objects, ARecordFillsFromItsKindAndTheProgram) {
    const GameObject* record = objects().Get(CreateProbe("", "door", 7));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->handle, 31u);
    EXPECT_EQ(record->services, &services());
    EXPECT_EQ(record->map, 7u);
    // A new record stays fresh until its first step; the step test below sees this fall to 0.
    EXPECT_EQ(record->fresh, 1);
    EXPECT_EQ(record->create,
              reinterpret_cast<CreateKindFunction>(plugins().FindExport("CreateProbe")));
    EXPECT_STREQ(services().GetName(record->instanceName), "door");
    EXPECT_EQ(services().GetGameObject(31), record);
}

TEST_F(Objects, TheStepSendsCollisionRectToAllThenDeliversAndCalcsEachInTurn) {
    // Creation order and step order are opposite: a gets handle 31 and b gets 30, yet the step
    // starts with 30.
    const uint32_t a = CreateProbe("post-self repost");
    const uint32_t b = CreateProbe("");
    TakeLog(kFirst);
    objects().Update();
    // Two passes show in the log. The first sends COLLISIONRECT to both objects; the second takes
    // one object at a time, delivering its queue and then calling its calc. The PINGs posted while
    // 31 is handling its queue are delivered in the same turn, so 1, 2 and 3 all come before calc
    // 31.
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst message 30 COLLISIONRECT 0 0",
                     "ProbeFirst message 31 COLLISIONRECT 0 0", "ProbeFirst calc 30",
                     "ProbeFirst message 31 PING 31 1", "ProbeFirst message 31 PING 31 2",
                     "ProbeFirst message 31 PING 31 3", "ProbeFirst calc 31"}));
    EXPECT_EQ(objects().Get(a)->fresh, 0);
    EXPECT_EQ(objects().Get(b)->fresh, 0);
    // Delivered messages must leave the store, or it would fill up step by step.
    EXPECT_EQ(fixture_.world.messages.LiveCount(), 0u);
}

TEST_F(Objects, AnObjectThatDestroysItselfOnAQueuedMessageGetsNoCalc) {
    const uint32_t doomed = CreateProbe("post-self die-on-ping");
    TakeLog(kFirst);
    objects().Update();
    // The object dies between its queue and its calc, so the step has to check that it is still
    // live before calling calc.
    EXPECT_EQ(TakeLog(kFirst), (Lines{"ProbeFirst message 31 COLLISIONRECT 0 0",
                                      "ProbeFirst message 31 PING 31 1", "ProbeFirst destroy 31"}));
    EXPECT_FALSE(objects().IsLive(doomed));
    // A new object at the reused handle starts clean.
    EXPECT_EQ(CreateProbe(""), doomed);
    objects().Update();
    // No PING appears here: the new owner of handle 31 inherits neither the queue nor the state of
    // the one that died.
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst create 31", "ProbeFirst message 31 COLLISIONRECT 0 0",
                     "ProbeFirst calc 31"}));
}

TEST_F(Objects, AnObjectThatDestroysItselfInItsCreateGivesHandle0) {
    // The handle was 31 while the create function ran, but the caller must get 0 and not the
    // number of an object that is already gone.
    EXPECT_EQ(CreateProbe("die-in-create"), 0u);
    EXPECT_EQ(objects().LiveCount(), 0u);
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst create 31 die-in-create", "ProbeFirst destroy 31"}));
}

// A parent probe makes a child in its first Calc, at the highest free handle.
struct ChildCase {
    const char* what;
    // Whether the highest free handle lies above the parent's when the child is made; this decides
    // if the running pass still reaches the child.
    bool freeAboveParent;
    // The log of the step in which the child is made, not of the one after it.
    Lines stepOfTheChild;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ChildCase& c, std::ostream* os) {
    *os << c.what;
}

class ObjectsMadeDuringAStep : public testing::ProbeTest,
                               public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ObjectsMadeDuringAStep, JoinTheRestOfThePassAboveTheCurrentHandleAndWaitBelowIt) {
    if (GetParam().freeAboveParent) {
        // The placeholder takes 31 and pushes the parent down to 30. Destroying it frees 31 again,
        // so the child lands above its parent. Without it the parent has 31 and the child gets 30.
        const uint32_t placeholder = CreateProbe("");
        CreateProbe("child");
        services().DestroyObject(placeholder);
    } else {
        CreateProbe("child");
    }
    TakeLog(kFirst);
    objects().Update();
    EXPECT_EQ(TakeLog(kFirst), GetParam().stepOfTheChild);
    // From the next step on, both take part in every pass.
    objects().Update();
    // The log is the same for both cases, because handles 30 and 31 are in use either way and only
    // their roles differ.
    EXPECT_EQ(TakeLog(kFirst), (Lines{"ProbeFirst message 30 COLLISIONRECT 0 0",
                                      "ProbeFirst message 31 COLLISIONRECT 0 0",
                                      "ProbeFirst calc 30", "ProbeFirst calc 31"}));
}

// The text in what becomes part of the test name, so it has to be a single word of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectsMadeDuringAStep,
    ::testing::Values(
        // Parent 30, child 31: past the first pass, it joins the second.
        ChildCase{"above",
                  true,
                  {"ProbeFirst message 30 COLLISIONRECT 0 0", "ProbeFirst calc 30",
                   "ProbeFirst create 31", "ProbeFirst calc 31"}},
        // Parent 31, child 30: the passes have gone by it.
        ChildCase{"below",
                  false,
                  {"ProbeFirst message 31 COLLISIONRECT 0 0", "ProbeFirst calc 31",
                   "ProbeFirst create 30"}}),
    [](const ::testing::TestParamInfo<ChildCase>& info) { return std::string(info.param.what); });

TEST_F(Objects, SaveReachesEveryObjectInAscendingOrderWithItsOwnHandle) {
    CreateProbe("");
    CreateProbe("");
    CreateProbe("");
    // Leaves a gap between 29 and 31, which the broadcast must step over without ending early.
    services().DestroyObject(30);
    TakeLog(kFirst);
    objects().Broadcast("SAVE");
    EXPECT_EQ(TakeLog(kFirst),
              (Lines{"ProbeFirst message 29 SAVE 29 0", "ProbeFirst message 31 SAVE 31 0"}));
}

TEST_F(Objects, FindFiltersByClassAndInstance) {
    CreateProbe("", "left");
    CreateProbe("", "right");
    CreateProbe("", "left");
    struct Case {
        const char* className;
        const char* instanceName;
        std::vector<uint32_t> expected;
    };
    // The handles are 31 left, 30 right and 29 left. A null filter matches anything, names are
    // compared with their case, and results come in ascending order with a closing 0. A search
    // that finds nothing gives null, hence the empty lists without even that 0.
    const Case cases[] = {{nullptr, nullptr, {29, 30, 31, 0}},
                          {"Probe", "left", {29, 31, 0}},
                          {nullptr, "right", {30, 0}},
                          {"probe", nullptr, {}},
                          {"Chest", nullptr, {}}};
    for (const Case& c : cases) {
        uint32_t* found = services().FindObjects(c.className, c.instanceName);
        std::vector<uint32_t> handles;
        // The closing 0 is copied too, so the comparison also proves that the list is terminated.
        for (const uint32_t* h = found; h != nullptr; ++h) {
            handles.push_back(*h);
            if (*h == 0) {
                break;
            }
        }
        EXPECT_EQ(handles, c.expected) << (c.instanceName ? c.instanceName : "any");
        // The list belongs to the caller, who has to give it back through the services.
        services().FreeEngineMemory(found);
    }
}

class Searches : public Objects {
  protected:
    // Copies the found handles without the closing 0 and frees the engine's list, so the tests
    // below can compare plain vectors. No match gives an empty vector.
    std::vector<uint32_t> Found(const char* className, const char* instanceName = nullptr) {
        uint32_t* found = services().FindObjects(className, instanceName);
        std::vector<uint32_t> handles;
        for (const uint32_t* each = found; each != nullptr && *each != 0; ++each) {
            handles.push_back(*each);
        }
        services().FreeEngineMemory(found);
        return handles;
    }
};

TEST_F(Searches, AKindThatRenamesItselfIsFoundByItsNewClassInsideTheCallAndAfter) {
    const uint32_t renamed = CreateProbe("rename");
    const uint32_t other = CreateProbe("rename");
    // Searching before the rename matters: an answer remembered from here would be out of date
    // afterwards and show up in the checks below.
    ASSERT_EQ(Found("Probe").size(), 2u);
    TakeLog(kFirst);
    services().SendObjectMessage(renamed, "RENAME", 0, 0);
    const std::string self = std::to_string(renamed);
    // The probe searches while it is still handling the message. The line holds its own handle and
    // then what it found, so for handle 31 it reads "sees 31 31".
    EXPECT_EQ(TakeLog(kFirst).back(), "ProbeFirst sees " + self + " " + self);
    EXPECT_EQ(Found("Renamed"), (std::vector<uint32_t>{renamed}));
    EXPECT_EQ(Found("Probe"), (std::vector<uint32_t>{other}));
}

TEST_F(Searches, RenamesInTheStepAreSeenByTheObjectsThatFollow) {
    const uint32_t a = CreateProbe("rename");
    const uint32_t b = CreateProbe("rename");
    const uint32_t low = std::min(a, b);
    const uint32_t high = std::max(a, b);
    TakeLog(kFirst);
    objects().Update();
    const Lines log = TakeLog(kFirst);
    const std::string lowText = std::to_string(low);
    const std::string highText = std::to_string(high);
    // Each line: the renamed object, then what its search saw.
    EXPECT_NE(std::ranges::find(log, "ProbeFirst sees " + lowText + " " + lowText), log.end());
    EXPECT_NE(
        std::ranges::find(log, "ProbeFirst sees " + highText + " " + lowText + " " + highText),
        log.end());
    EXPECT_TRUE(Found("Probe").empty());
}

TEST_F(Searches, AnObjectRenamedByAnotherIsNeverAnsweredByItsOldNameAndFoundAfterTheStep) {
    const uint32_t target = CreateProbe("", "left");
    const uint32_t kept = CreateProbe("", "left");
    ASSERT_EQ(Found("Probe", "left").size(), 2u);
    GameObject* record = services().GetGameObject(target);
    // The name is written straight into the record, with no call that could tell the table about
    // it. A search must therefore check the record's present name before it answers with a handle.
    record->instanceName = services().AddName("right");
    EXPECT_EQ(Found("Probe", "left"), (std::vector<uint32_t>{kept}));
    EXPECT_EQ(Found(nullptr, "left"), (std::vector<uint32_t>{kept}));
    // The new name is only looked for after a step; until then the test asks no more than that the
    // old name no longer matches.
    objects().Update();
    EXPECT_EQ(Found(nullptr, "right"), (std::vector<uint32_t>{target}));
}

TEST_F(Searches, AGoneObjectLeavesTheSearchAndItsHandleComesBackUnderItsNewOwner) {
    const uint32_t gone = CreateProbe("", "left");
    services().DestroyObject(gone);
    EXPECT_TRUE(Found(nullptr, "left").empty());
    const uint32_t hero = CreateProbe("hero", "right");
    // The point of the test rests on this reuse: the same handle now belongs to another class, and
    // a search must not answer with the old one.
    ASSERT_EQ(hero, gone);
    EXPECT_EQ(Found("Hero", "right"), (std::vector<uint32_t>{hero}));
    EXPECT_TRUE(Found("Probe").empty());
}

TEST_F(Searches, ATableLoadedOverAnotherOfTheSameSizeIsSearchedByWhatItHolds) {
    const uint32_t first = CreateProbe("", "a");
    const uint32_t second = CreateProbe("", "b");
    const std::string probes = SavedTableBytes(objects());
    // Made while second is still live, so it gets 29 and not 30. Both saved tables then hold two
    // objects: 31 and 30 in one, 31 and 29 in the other.
    const uint32_t hero = CreateProbe("hero", "c");
    services().DestroyObject(second);
    const std::string probeAndHero = SavedTableBytes(objects());

    GameObjectTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, probes));
    // This search runs on the first contents, so anything the table remembers from it must be
    // dropped by the next load, even though the number of objects stays the same.
    uint32_t* before = loaded.Find("Probe", nullptr);
    services().FreeEngineMemory(before);
    ASSERT_TRUE(LoadTableBytes(loaded, probeAndHero));
    uint32_t* heroes = loaded.Find("Hero", nullptr);
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes[0], hero);
    EXPECT_EQ(heroes[1], 0u);
    services().FreeEngineMemory(heroes);
    EXPECT_TRUE(loaded.IsLive(first));
}

TEST_F(Objects, RemovingAMapsObjectsKeepsThoseOfOtherMapsAndOfNone) {
    CreateProbe("", "a", 3);
    CreateProbe("", "b", 0);
    CreateProbe("", "c", 3);
    CreateProbe("", "d", 4);
    // The probes have handles 31, 30, 29 and 28 on maps 3, 0, 3 and 4, so 31 and 29 go.
    objects().RemoveObjectsOfMap(3);
    EXPECT_FALSE(objects().IsLive(31));
    EXPECT_TRUE(objects().IsLive(30));
    EXPECT_FALSE(objects().IsLive(29));
    EXPECT_TRUE(objects().IsLive(28));
    // Map 0 means that an object belongs to no map. Removing by 0 takes nothing away, and 30 and
    // 28 stay.
    objects().RemoveObjectsOfMap(0);
    EXPECT_EQ(objects().LiveCount(), 2u);
}

// Stands in for the real rectangles and notes the calls it gets, so their order and number can be
// compared.
class RecordingCollisions : public ObjectCollisions {
  public:
    void ClearAll() override { calls.push_back("clear"); }
    void RemoveObject(uint32_t object) override {
        calls.push_back("remove " + std::to_string(object));
    }
    std::vector<std::string> calls;
};

TEST_F(Objects, RectanglesAreEmptiedEachStepAndGoWithTheirObject) {
    RecordingCollisions collisions;
    objects().SetCollisions(&collisions);
    const uint32_t probe = CreateProbe("");
    objects().Update();
    services().DestroyObject(probe);
    EXPECT_EQ(collisions.calls, (Lines{"clear", "remove 31"}));
    // The recorder is a local and dies before the fixture does, so the table must let go of it or
    // it would keep a dangling pointer.
    objects().SetCollisions(nullptr);
}

TEST_F(Objects, AMenuReachesThePlayModesObjectsAndGetsItsOwnNamesBack) {
    fixture_.OpenMenuAbovePlayMode();
    const uint32_t probe = CreateProbe("", "world");
    ASSERT_NE(probe, 0u);
    // With the menu open its own tables are current. Creating an object switches to the play
    // mode's tables for the call and has to put the menu's back afterwards.
    EXPECT_EQ(CurrentWorldTables().names, &fixture_.menuNames);
    // The new object's names went to the world's store, and none of them may end up in the menu's.
    EXPECT_EQ(fixture_.menuNames.LiveCount(), 0u);
    EXPECT_STREQ(fixture_.world.names.TextOf(objects().Get(probe)->instanceName), "world");
    EXPECT_EQ(services().SendObjectMessage(probe, "HELLO", 5, 6), -1);
    EXPECT_EQ(TakeLog(kFirst).back(), "ProbeFirst message 31 HELLO 5 6");
    uint32_t* found = services().FindObjects(nullptr, "world");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found[0], probe);
    services().FreeEngineMemory(found);
    services().DestroyObject(probe);
    EXPECT_FALSE(objects().IsLive(probe));
    // Sending, finding and destroying must restore the menu's tables as well, not only creation.
    EXPECT_EQ(CurrentWorldTables().names, &fixture_.menuNames);
}

TEST_F(Objects, ASavedObjectComesBackWithItsHandleNamesQueueMapAndPrivateBytes) {
    // Takes handle 31, so the object under test has 30 and a load that merely handed out handles
    // afresh would be noticed.
    CreateProbe("");
    const uint32_t handle = CreateProbe("post-self", "kept", 9);
    const GameObject saved = *objects().Get(handle);
    // Copied as bytes, because the record copy above shares its private block with the live
    // object.
    std::string privateBytes(static_cast<const char*>(saved.privateData), saved.privateSize);
    const std::string bytes = SavedTableBytes(objects());

    GameObjectTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    const GameObject* record = loaded.Get(handle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->handle, handle);
    EXPECT_EQ(record->className, saved.className);
    EXPECT_EQ(record->instanceName, saved.instanceName);
    EXPECT_EQ(record->messageQueue, saved.messageQueue);
    EXPECT_EQ(record->map, 9u);
    // No step has run since creation, so the saved value is still 1.
    EXPECT_EQ(record->fresh, 1);
    EXPECT_EQ(record->services, &services());
    // The create function is not bound again on loading, unlike calc, destroy and message, which
    // are found through their saved export names.
    EXPECT_EQ(record->create, nullptr);
    EXPECT_EQ(record->calc, saved.calc);
    EXPECT_EQ(record->destroy, saved.destroy);
    EXPECT_EQ(record->message, saved.message);
    ASSERT_EQ(record->privateSize, saved.privateSize);
    EXPECT_EQ(std::string(static_cast<const char*>(record->privateData), record->privateSize),
              privateBytes);
    // Saving the loaded table again must give the same bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(SavedTableBytes(loaded), bytes);
}

TEST_F(Objects, ARecordSavesAs68BytesWithPointersAsZeroThenItsPrivateBlock) {
    const GameObject* record = objects().Get(CreateProbe("", "x", 5));
    const std::string bytes = SavedTableBytes(objects());
    // Eight bytes for the table, four for the handle, then the 68 byte record and its private
    // block. The record therefore starts at offset 12.
    ASSERT_EQ(bytes.size(), 8 + 4 + kGameObjectSavedSize + record->privateSize);
    const std::string image = bytes.substr(12, kGameObjectSavedSize);
    EXPECT_EQ(image.substr(0, 12),
              U32Bytes(record->className) + U32Bytes(record->instanceName) + U32Bytes(31));
    EXPECT_EQ(image.substr(12, 4), U32Bytes(0));             // services
    EXPECT_EQ(image.substr(20, 16), std::string(16, '\0'));  // the four functions
    EXPECT_EQ(image.substr(52, 4), U32Bytes(64));            // private size
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(image.substr(56, 8), U32Bytes(0) + std::string("\1\0\0\0", 4));
    EXPECT_EQ(image.substr(64, 4), U32Bytes(5));
}

// A record of zeros with only the private size set, at offset 52. Its export names are zero too,
// so no handlers can be bound from it.
std::string SavedRecord(uint32_t privateSize) {
    std::string record(kGameObjectSavedSize, '\0');
    record.replace(52, 4, U32Bytes(privateSize));
    return record;
}

TEST_F(Objects, DamagedSavedRecordsFailTheLoadCleanly) {
    const std::string header = U32Bytes(32) + U32Bytes(1) + U32Bytes(5);
    // The first case has 40 of the record's 68 bytes, the second promises 8 private bytes and
    // brings 3, and the third asks for one byte more than the limit.
    const std::string cases[] = {
        header + SavedRecord(0).substr(0, 40),                       // record cut short
        header + SavedRecord(8) + "abc",                             // private block cut short
        header + SavedRecord(GameObjectTable::kMaxPrivateSize + 1),  // absurd private block
    };
    for (const std::string& bytes : cases) {
        GameObjectTable table;
        EXPECT_FALSE(LoadTableBytes(table, bytes));
        // A failed load must leave no half-read object behind.
        EXPECT_EQ(table.LiveCount(), 0u);
    }
    GameObjectTable table;
    // The same header with a whole record loads, so the failures above come from the damage and
    // not from the header.
    EXPECT_TRUE(LoadTableBytes(table, header + SavedRecord(4) + "abcd"));
    // The record's own handle field is zero here; the 5 comes from the word before the record.
    EXPECT_EQ(table.Get(5)->handle, 5u);
    EXPECT_EQ(table.Get(5)->calc, nullptr);  // no export names: nothing bound
    // Without a Destroy the table frees the block it read (the leak checker
    // of the sanitizer build watches).
}

// A save naming an export of another role for a handler binds nothing there:
// a Destroy slot never calls a message handler.
TEST_F(Objects, SavedHandlerNamesBindOnlyToExportsOfTheirRole) {
    const uint32_t handle = CreateProbe("", "x", 0);
    GameObject& record = *objects().Get(handle);
    const void* message = reinterpret_cast<const void*>(record.message);
    const uint32_t destroyName = record.destroyName;
    // Both swapped names belong to real exports, so looking them up by name alone would succeed.
    // Only a check of the export's role can leave the slots empty.
    record.destroyName = record.messageName;
    record.calcName = destroyName;
    const std::string bytes = SavedTableBytes(objects());
    // Put back once the bytes are taken, because the live record still belongs to the fixture's
    // table.
    record.destroyName = destroyName;

    GameObjectTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    const GameObject* restored = loaded.Get(handle);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->destroy, nullptr);
    EXPECT_EQ(restored->calc, nullptr);
    // The untouched name still binds, so a wrong name in one slot does not cost the record its
    // other handlers.
    EXPECT_EQ(reinterpret_cast<const void*>(restored->message), message);
}

// Records of one kind around one whose handler names name no export: each
// binds on its own, the missing names to nothing.
TEST_F(Objects, SavedRecordsBindTheirOwnHandlersWhateverTheRecordBefore) {
    // The handles are 31, 30 and 29, and records are saved in ascending order, so the lost one
    // lies between two good ones. Handlers carried over from the record before would show up in
    // 30, and a failed lookup carried over would show up in 31.
    const uint32_t first = CreateProbe("", "a", 0);
    const uint32_t lost = CreateProbe("", "b", 0);
    const uint32_t last = CreateProbe("", "c", 0);
    GameObject& record = *objects().Get(lost);
    // Only the names change; the function pointers of the live record stay as they were, since
    // loading goes by the names.
    record.calcName = services().AddName("CalcNowhere");
    record.destroyName = services().AddName("DestroyNowhere");
    record.messageName = services().AddName("MessageNowhere");
    const std::string bytes = SavedTableBytes(objects());

    GameObjectTable loaded;
    ASSERT_TRUE(LoadTableBytes(loaded, bytes));
    const GameObject& original = *objects().Get(first);
    for (uint32_t handle : {first, last}) {
        const GameObject* restored = loaded.Get(handle);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->calc, original.calc) << handle;
        EXPECT_EQ(restored->destroy, original.destroy) << handle;
        EXPECT_EQ(restored->message, original.message) << handle;
    }
    const GameObject* restored = loaded.Get(lost);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->calc, nullptr);
    EXPECT_EQ(restored->destroy, nullptr);
    EXPECT_EQ(restored->message, nullptr);
    // Without this, the comparisons for first and last could pass with null on both sides.
    EXPECT_NE(original.calc, nullptr);
}

}  // namespace
}  // namespace velquin
