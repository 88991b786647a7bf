// The objects of a world: one GameObject record per handle, driven once per
// world step, created by the name of a plug-in's Create export and saved with
// their private blocks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "plugins/include/create_params.h"
#include "plugins/include/game_object.h"
#include "program/world/objects/object_name_index.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

class ObjectCollisions;

// Saved form of a record: its 68 bytes field by field, pointers written as 0,
// then the private block. Loading binds the handlers again by their export
// names, leaves the Create pointer null and stores the services address.
// A handler binds only to an export named for its role ("Calc...",
// "Destroy...", "Message..."), so a damaged or hostile save cannot make a
// kind call a function of another signature.
//
// Searches by name read indexes of the class and instance names. A kind may
// rename its own record at any time: the indexes learn of it when the call
// into the kind returns, or when a search runs inside that call. A kind that
// renames another object's record, or rewrites a name's text, is seen from
// the next world step, which files every object anew; until then a search
// still answers only objects whose names match.
class GameObjectTable : public HandleTableOf<GameObject> {
  public:
    // The largest private block a saved record may claim.
    static constexpr uint32_t kMaxPrivateSize = uint32_t{1} << 20;

    ~GameObjectTable() override;

    // Where the table empties the collision grids and drops a destroyed
    // object's rectangles; none until the world's maps are set.
    void SetCollisions(ObjectCollisions* collisions) { collisions_ = collisions; }

    // Makes a record and calls the Create export of that name, found in the
    // earliest-loaded plug-in that has it, with the play mode's tables
    // current. Null, and the table as it was, when no plug-in has the export
    // or the object destroyed itself during its Create.
    GameObject* Create(const char* createExport, const CreateParam* params, uint32_t map);
    // One world step: "COLLISIONRECT" to every object, then each object's
    // queued messages and its Calc, in ascending handle order. Objects made
    // during a pass above the current handle take part in the rest of it.
    void Update();
    // Sends the message now to every object, with its own handle as sender.
    void Broadcast(const char* message);
    // The live handles whose class and instance names equal the filters (a
    // null filter matches anything), ascending and ended by 0, in a block for
    // FreeEngineMemory; null when none matches.
    uint32_t* Find(const char* className, const char* instanceName) const;
    // Files the handle's record in the name indexes again when its names
    // changed, or takes it out when the handle is empty.
    void NoteNames(uint32_t handle) const;
    // Empties the collision grids, then removes every object of the map; map
    // 0 removes nothing.
    void RemoveObjectsOfMap(uint32_t map);
    // Takes the objects a saved table was loaded into (see TakeEntries),
    // with the private blocks the table frees for them.
    bool TakeLoaded(GameObjectTable& from);

  protected:
    void StartLoad() override;
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<GameObject>& entry) override;
    void SaveEntry(const GameObject& entry, SaveBuffer& out) const override;
    void DestroyEntry(GameObject* entry) override;
    void DiscardLoadedEntry(GameObject* entry) override;

  private:
    void PrefetchAhead(uint32_t handle) const;
    bool NameMatches(uint32_t name, const char* filter) const;
    bool Matches(uint32_t handle, const char* className, const char* instanceName) const;
    // Brings the indexes up to what the records say before a search.
    void CatchUpNames() const;
    void RefileAll() const;
    // Looks the four handlers up by the export names the record holds.
    void BindHandlers(GameObject& record);
    // The export last bound for one handler role during the current load:
    // the objects of one kind follow each other and share their handlers.
    struct LastExport {
        std::string name;
        void* address = nullptr;
    };
    template <typename Function>
    void BindHandler(uint32_t name, std::string_view role, LastExport& last, Function& handler);
    void* FindLoadExport(const char* name);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    ObjectCollisions* collisions_ = nullptr;
    // Caches of what the records say, so searches (const) keep them.
    mutable ObjectNameIndex classes_;
    mutable ObjectNameIndex instances_;
    mutable bool refileNeeded_ = false;
    // Loaded records without a Destroy handler, and the private block the
    // load made for each: no kind frees it, so the table does.
    std::unordered_map<const GameObject*, void*> unownedBlocks_;
    // The exports found during the current load, by name: the loaded plug-ins
    // do not change while one table loads, and most objects share handlers.
    std::unordered_map<std::string, void*, NameHash, std::equal_to<>> loadExports_;
    // Create, Calc, Destroy and Message, in that order.
    std::array<LastExport, 4> lastExports_;
};

// Watches one record: Alive() turns false once the record is destroyed, so
// that a loop calling into a kind never touches a record its kind destroyed.
class ObjectWatch {
  public:
    explicit ObjectWatch(const GameObject* record);
    ~ObjectWatch();
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    bool Alive() const { return record_ != nullptr; }

  private:
    friend void DestroyGameObject(GameObject* record);
    const GameObject* record_;
};

// Calls the kind's Destroy, when set, with the play mode's tables current,
// then frees the record (the kind frees its private block).
void DestroyGameObject(GameObject* record);
// The Message function's answer; 0 without record or Message function.
int32_t CallMessageHandler(GameObject* record, const char* message, int32_t sender,
                           MessageValue value);
// Sends a message now to the object of that handle, with the play mode's
// tables current; 0 without object.
int32_t SendMessageToObject(uint32_t object, const char* message, int32_t sender,
                            MessageValue value);

}  // namespace velquin
