/*
 * Holds the game objects of a world and runs the plug-in handlers of their kinds. Create adds a
 * record and calls its kind, Update drives a turn in two passes, and DestroyEntry ends a record's
 * life. A handler can destroy or rename records, so code that needs a record after a call keeps an
 * ObjectWatch on it, and KindCall brings the two name indexes behind Find up to date. Loading
 * rebuilds records from saved words, binds handlers by export name and notes in unownedBlocks_ the
 * private blocks that no destroy handler would free.
 */
#include "program/world/objects/game_object_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "plugins/include/messages.h"
#include "program/core/program_state.h"
#include "program/core/saved_file.h"
#include "program/services/table/program_services.h"
#include "program/world/collision/object_collisions.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

std::vector<ObjectWatch*>& Watches() {
    // Made on first use, so it does not depend on the order in which static objects are set up.
    // The one list serves the watches on records of every table.
    static std::vector<ObjectWatch*> watches;
    return watches;
}

// The handles whose kinds are being called now, innermost last.
std::vector<uint32_t>& KindsRunning() {
    static std::vector<uint32_t> running;
    return running;
}

// One call into a record's kind: the kind may rename the record, which the
// name indexes learn when the call returns.
class KindCall {
  public:
    explicit KindCall(uint32_t handle) : handle_(handle) { KindsRunning().push_back(handle); }
    ~KindCall() {
        // Calls into kinds nest, as when a handler sends a message, so the last handle pushed is
        // the one to take off.
        KindsRunning().pop_back();
        if (const GameObjectTable* objects = CurrentWorldTables().objects) {
            // Goes by handle, not by record, because the kind may have destroyed the record;
            // NoteNames then forgets the handle.
            objects->NoteNames(handle_);
        }
    }
    KindCall(const KindCall&) = delete;
    KindCall& operator=(const KindCall&) = delete;

  private:
    uint32_t handle_;
};

// The cast is unchecked: the caller must ask for the function type the export really has.
template <typename Function>
Function FindExportAs(const char* name) {
    return reinterpret_cast<Function>(LoadedPlugins().FindExport(name));
}

// The saved record, field by field; pointers are written as 0.
struct SavedRecord {
    uint32_t words[17];
};

SavedRecord RecordImage(const GameObject& record) {
    // Zeroed first, so the words not set below (3, 5 to 8 and 14) are saved as 0.
    SavedRecord image{};
    uint32_t* w = image.words;
    w[0] = record.className;
    w[1] = record.instanceName;
    w[2] = record.handle;
    w[4] = record.messageQueue;
    w[9] = record.createName;
    w[10] = record.calcName;
    w[11] = record.destroyName;
    w[12] = record.messageName;
    w[13] = record.privateSize;
    w[15] = record.fresh;  // the three bytes after it stay zero
    w[16] = record.map;
    return image;
}

void ApplyImage(const SavedRecord& image, GameObject& record) {
    // The saved handle in word 2 is not taken over; LoadEntry sets the handle of the slot being
    // loaded.
    const uint32_t* w = image.words;
    record.className = w[0];
    record.instanceName = w[1];
    record.messageQueue = w[4];
    record.createName = w[9];
    record.calcName = w[10];
    record.destroyName = w[11];
    record.messageName = w[12];
    record.privateSize = w[13];
    record.fresh = static_cast<uint8_t>(w[15]);
    record.map = w[16];
}

bool ReadImage(ByteReader& in, SavedRecord& image) {
    // Stops at the first word that cannot be read.
    return std::ranges::all_of(image.words, [&in](uint32_t& word) { return ReadU32(in, word); });
}

void WriteImage(SaveBuffer& out, const SavedRecord& image) {
    for (const uint32_t word : image.words) {
        out.U32(word);
    }
}

bool ReadPrivateBlock(ByteReader& in, GameObject& record) {
    if (record.privateSize > GameObjectTable::kMaxPrivateSize) {
        return false;
    }
    if (record.privateSize == 0) {
        return true;
    }
    // Checked before the block is made, so a damaged size allocates nothing.
    if (in.Remaining() < record.privateSize) {
        return false;
    }
    // Uses malloc because the block is later given to std::free. If the read fails the block stays
    // in the record, and LoadEntry frees it.
    record.privateData = std::malloc(record.privateSize);
    return record.privateData != nullptr && ReadBytes(in, record.privateData, record.privateSize);
}

void WritePrivateBlock(SaveBuffer& out, const GameObject& record) {
    if (record.privateData != nullptr) {
        out.Bytes(record.privateData, record.privateSize);
        return;
    }
    // A kind that claims a block it has not made: the saved form still holds the size.
    out.Zeros(record.privateSize);
}

}  // namespace

static_assert(sizeof(SavedRecord) == kGameObjectSavedSize);

ObjectWatch::ObjectWatch(const GameObject* record) : record_(record) {
    Watches().push_back(this);
}

ObjectWatch::~ObjectWatch() {
    // Removes by value, so watches may end in any order.
    std::erase(Watches(), this);
}

void DestroyGameObject(GameObject* record) {
    PlayModeTablesScope scope;
    // Done before the destroy handler runs, so a caller further up the stack finds its watch no
    // longer alive, whatever the handler does.
    for (ObjectWatch* watch : Watches()) {
        if (watch->record_ == record) {
            watch->record_ = nullptr;
        }
    }
    if (record->destroy != nullptr) {
        // The record is still whole here. The private block is left to this handler; blocks of
        // loaded records without one are freed by DestroyEntry.
        record->destroy(record);
    }
    delete record;
}

int32_t CallMessageHandler(GameObject* record, const char* message, int32_t sender,
                           MessageValue value) {
    // Accepting null lets callers pass on the result of Get unchecked.
    if (record == nullptr || record->message == nullptr) {
        return 0;
    }
    // Built from the handle before the call, since the record may be gone when the handler
    // returns; nothing below reads it again.
    const KindCall call(record->handle);
    return record->message(record, message, sender, value);
}

int32_t SendMessageToObject(uint32_t object, const char* message, int32_t sender,
                            MessageValue value) {
    PlayModeTablesScope scope;
    const GameObjectTable* objects = CurrentWorldTables().objects;
    return objects != nullptr ? CallMessageHandler(objects->Get(object), message, sender, value)
                              : 0;
}

// The export of that name, found once per load. Exports that are not found
// are not kept, so that each miss is looked up (and logged) again.
void* GameObjectTable::FindLoadExport(const char* name) {
    const auto known = loadExports_.find(std::string_view(name));
    if (known != loadExports_.end()) {
        return known->second;
    }
    void* address = LoadedPlugins().FindExport(name);
    if (address != nullptr) {
        loadExports_.emplace(name, address);
    }
    return address;
}

// Binds the handler to the export that the name handle names, when that
// export is named for the handler's role.
template <typename Function>
void GameObjectTable::BindHandler(uint32_t name, std::string_view role, LastExport& last,
                                  Function& handler) {
    const NameTable* names = CurrentWorldTables().names;
    const char* text = names != nullptr ? names->TextOf(name) : nullptr;
    // For the role "Calc", a name such as "CalcDoor" goes on to the lookup, while "MessageDoor"
    // leaves the handler as it is.
    if (text == nullptr || !std::string_view(text).starts_with(role)) {
        return;
    }
    // One remembered export per role: a run of records of the same kind gets by without a search
    // in loadExports_. A failed lookup leaves the remembered one in place.
    if (last.address == nullptr || last.name != text) {
        void* address = FindLoadExport(text);
        if (address == nullptr) {
            handler = nullptr;
            return;
        }
        last = {text, address};
    }
    handler = reinterpret_cast<Function>(last.address);
}

void GameObjectTable::BindHandlers(GameObject& record) {
    // A slot per role keeps the four names of one kind from pushing each other out of the memory
    // that BindHandler uses.
    BindHandler(record.createName, "Create", lastExports_[0], record.create);
    BindHandler(record.calcName, "Calc", lastExports_[1], record.calc);
    BindHandler(record.destroyName, "Destroy", lastExports_[2], record.destroy);
    BindHandler(record.messageName, "Message", lastExports_[3], record.message);
}

GameObjectTable::~GameObjectTable() {
    // Emptied here, while the indexes and unownedBlocks_ that DestroyEntry works on still exist.
    Clear();
}

GameObject* GameObjectTable::Create(const char* createExport, const CreateParam* params,
                                    uint32_t map) {
    PlayModeTablesScope scope;
    auto made = std::make_unique<GameObject>();
    made->fresh = 1;
    made->map = map;
    made->services = &GetEngineServices();
    // Kept because `made` is empty after the move into Add.
    GameObject* record = made.get();
    // A failed Add has destroyed the record already.
    const uint32_t handle = Add(std::move(made));
    if (handle == 0) {
        return nullptr;
    }
    record->handle = handle;
    // Filed before the kind has given it a name: CatchUpNames compares the number filed with
    // LiveCount and refiles everything when they differ.
    NoteNames(handle);
    record->create = FindExportAs<CreateKindFunction>(createExport);
    if (record->create == nullptr) {
        Remove(record->handle);
        return nullptr;
    }
    // The kind may destroy its own object while creating it; the caller then gets null instead of
    // a dangling pointer.
    ObjectWatch watch(record);
    {
        const KindCall call(handle);
        record->create(record, params);
    }
    return watch.Alive() ? record : nullptr;
}

// Asks for what the objects a few handles on will read in their turn: with
// thousands of objects, a record and the blocks it points to have left the
// core's cache since the last pass. Records first, and the blocks of records
// asked for some turns ago, whose pointers have arrived by now.
void GameObjectTable::PrefetchAhead(uint32_t handle) const {
    // At handle 10 this asks for record 18 and for the blocks of record 14, which was itself asked
    // for at handle 6.
    static constexpr uint32_t kRecordsAhead = 8;
    static constexpr uint32_t kBlocksAhead = 4;
    if (const GameObject* record = Get(handle + kRecordsAhead)) {
        __builtin_prefetch(record);
        // The last byte as well, since a record can reach into another cache line.
        __builtin_prefetch(reinterpret_cast<const char*>(record) + sizeof(GameObject) - 1);
    }
    const GameObject* record = Get(handle + kBlocksAhead);
    if (record == nullptr) {
        return;
    }
    // A prefetch is only a hint, so a null block does no harm.
    __builtin_prefetch(record->privateData);
    // Every collision test reads the class names of the tester and of what it meets.
    if (const NameTable* names = CurrentWorldTables().names) {
        __builtin_prefetch(names->Get(record->className));
    }
}

void GameObjectTable::Update() {
    PlayModeTablesScope scope;
    if (collisions_ != nullptr) {
        // The grids start each turn empty, and the first pass asks the objects for their
        // rectangles again. Calc waits for a second pass, so that it runs after the whole first
        // round of kCollisionRect messages.
        collisions_->ClearAll();
    }
    // Once a turn the indexes are built anew, which also picks up names changed outside a call
    // into the record's own kind.
    RefileAll();
    // Capacity is asked again at each step, so an object added at a higher handle during the pass
    // is still met in it.
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        PrefetchAhead(handle);
        if (GameObject* record = Get(handle)) {
            // Cleared before the message, so handlers see 0 from here on. An object made during
            // the second pass keeps its 1 until the next Update.
            record->fresh = 0;
            CallMessageHandler(record, msg::kCollisionRect, 0, 0);
        }
    }
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        PrefetchAhead(handle);
        GameObject* record = Get(handle);
        if (record == nullptr) {
            continue;
        }
        // A delivered message may destroy this very object, and record->calc must not be read
        // after that.
        ObjectWatch watch(record);
        DeliverQueuedMessages(*record);
        if (watch.Alive() && record->calc != nullptr) {
            const KindCall call(handle);
            record->calc(record);
        }
    }
}

void GameObjectTable::Broadcast(const char* message) {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        // The sender given is the receiver's own handle. Empty handles yield null, which
        // CallMessageHandler ignores.
        CallMessageHandler(Get(handle), message, static_cast<int32_t>(handle), 0);
    }
}

bool GameObjectTable::NameMatches(uint32_t name, const char* filter) const {
    // No filter accepts a record even without a name; with a filter, a name handle that has no
    // text does not match.
    if (filter == nullptr) {
        return true;
    }
    const NameTable* names = CurrentWorldTables().names;
    const char* text = names != nullptr ? names->TextOf(name) : nullptr;
    return text != nullptr && std::strcmp(text, filter) == 0;
}

bool GameObjectTable::Matches(uint32_t handle, const char* className,
                              const char* instanceName) const {
    const GameObject* record = Get(handle);
    return record != nullptr && NameMatches(record->className, className) &&
           NameMatches(record->instanceName, instanceName);
}

void GameObjectTable::NoteNames(uint32_t handle) const {
    const GameObject* record = Get(handle);
    if (record == nullptr) {
        // An empty handle is taken out of both indexes, so this may be called after a record is
        // gone.
        classes_.Forget(handle);
        instances_.Forget(handle);
        return;
    }
    const NameTable* names = CurrentWorldTables().names;
    const auto file = [&](ObjectNameIndex& index, uint32_t name) {
        const char* text = names != nullptr ? names->TextOf(name) : nullptr;
        // This runs after each call into a kind, so an unchanged name is left where it is filed.
        if (!index.IsFiledAs(handle, text)) {
            index.File(handle, text);
        }
    };
    file(classes_, record->className);
    file(instances_, record->instanceName);
}

void GameObjectTable::RefileAll() const {
    classes_.Clear();
    instances_.Clear();
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        NoteNames(handle);
    }
    refileNeeded_ = false;
}

void GameObjectTable::CatchUpNames() const {
    // Kinds still running have not come back to their KindCall yet. One that renames itself and
    // then calls Find must already be found under the new name.
    for (const uint32_t handle : KindsRunning()) {
        NoteNames(handle);
    }
    // Records added past Create, or a table replaced by a load.
    if (refileNeeded_ || classes_.Count() != LiveCount()) {
        RefileAll();
    }
}

// Gives a malloc block of handles ended by 0, which the caller must free; handles 3 and 7 come
// back as 3, 7, 0. Null means that nothing matched or that the allocation failed. The class index
// is used when a class is given, else the instance index, and only without either is the whole
// table walked.
uint32_t* GameObjectTable::Find(const char* className, const char* instanceName) const {
    CatchUpNames();
    std::vector<uint32_t> found;
    const auto consider = [&](uint32_t handle) {
        // The index narrows by one name only, so both filters are tested on the record itself.
        if (Matches(handle, className, instanceName)) {
            found.push_back(handle);
        }
    };
    if (className != nullptr) {
        std::ranges::for_each(classes_.FiledUnder(className), consider);
    } else if (instanceName != nullptr) {
        std::ranges::for_each(instances_.FiledUnder(instanceName), consider);
    } else {
        for (uint32_t handle = 1; handle < Capacity(); ++handle) {
            consider(handle);
        }
    }
    if (found.empty()) {
        return nullptr;
    }
    found.push_back(0);
    auto* block = static_cast<uint32_t*>(std::malloc(found.size() * sizeof(uint32_t)));
    if (block != nullptr) {
        std::memcpy(block, found.data(), found.size() * sizeof(uint32_t));
    }
    return block;
}

void GameObjectTable::RemoveObjectsOfMap(uint32_t map) {
    if (collisions_ != nullptr) {
        // Empties the grids of all maps, also when `map` is 0 and no object is removed. The next
        // Update has them filled again.
        collisions_->ClearAll();
    }
    if (map == 0) {
        return;
    }
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        // Fetched anew at each handle, as destroying one object can run a handler that removes
        // others.
        const GameObject* record = Get(handle);
        if (record != nullptr && record->map == map) {
            Remove(handle);
        }
    }
}

bool GameObjectTable::TakeLoaded(GameObjectTable& from) {
    if (!TakeEntries(from)) {
        return false;
    }
    // The keys are record addresses, which stay the same when a record passes from one table to
    // the other.
    unownedBlocks_.merge(from.unownedBlocks_);
    // The indexes still describe the records held before, so the next Find must file everything
    // again.
    refileNeeded_ = true;
    return true;
}

void GameObjectTable::StartLoad() {
    refileNeeded_ = true;
    // Addresses found for an earlier load are not reused; each name is looked up again.
    loadExports_.clear();
    lastExports_ = {};
}

bool GameObjectTable::LoadEntry(ByteReader& in, uint32_t handle,
                                std::unique_ptr<GameObject>& entry) {
    SavedRecord image;
    if (!ReadImage(in, image)) {
        return false;
    }
    auto record = std::make_unique<GameObject>();
    ApplyImage(image, *record);
    record->handle = handle;
    if (!ReadPrivateBlock(in, *record)) {
        // Deleting the record does not free its block. The pointer may be null here, which free
        // accepts.
        std::free(record->privateData);
        return false;
    }
    record->services = &GetEngineServices();
    BindHandlers(*record);
    // Comes after BindHandlers, which decides whether there is a destroy handler. Without one
    // nobody else would free the block made for the load, so it is noted under the record's
    // address.
    if (record->destroy == nullptr && record->privateData != nullptr) {
        unownedBlocks_.emplace(record.get(), record->privateData);
    }
    entry = std::move(record);
    return true;
}

void GameObjectTable::SaveEntry(const GameObject& entry, SaveBuffer& out) const {
    // The record goes first because its privateSize tells the reader how many bytes of block
    // follow.
    WriteImage(out, RecordImage(entry));
    WritePrivateBlock(out, entry);
}

void GameObjectTable::DestroyEntry(GameObject* entry) {
    // Copied because the record is deleted before the collision rectangles are removed.
    const uint32_t handle = entry->handle;
    classes_.Forget(handle);
    instances_.Forget(handle);
    const auto unowned = unownedBlocks_.find(entry);
    if (unowned != unownedBlocks_.end()) {
        // Unless a handler has put a block of its own in its place.
        if (entry->privateData == unowned->second) {
            std::free(entry->privateData);
            entry->privateData = nullptr;
        }
        // Erased before the record is deleted: a later record could get the same address and be
        // taken for this one.
        unownedBlocks_.erase(unowned);
    }
    DestroyGameObject(entry);
    if (collisions_ != nullptr) {
        // After the destroy handler, so that rectangles it may still have added go too.
        collisions_->RemoveObject(handle);
    }
}

void GameObjectTable::DiscardLoadedEntry(GameObject* entry) {
    // Never told "LOAD", so its kind has not repaired the block: only the
    // program's allocations go.
    unownedBlocks_.erase(entry);
    std::free(entry->privateData);
    delete entry;
}

}  // namespace velquin
