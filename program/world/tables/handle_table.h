// The tables of everything a plug-in can hold on to inside the program: each
// entry is known outside its table only by its handle, a number from 1 to
// capacity - 1 (0 means none).
//
// A new table hands out 31, 30, ..., 2, then grows to 64 and hands out 63 down
// to 32, and so on; handle 1 stays the first free handle and is never handed
// out. Freed handles are reused last freed, first out. Every table saves its
// entries under their handles and loads them back under the same numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velquin {

class ByteReader;
class SaveBuffer;

// The part common to every kind of table; entries are typed by HandleTableOf.
class HandleTable {
  public:
    static constexpr uint32_t kInitialCapacity = 32;
    // No table grows beyond this, and a saved table claiming more is refused.
    static constexpr uint32_t kMaxCapacity = uint32_t{1} << 20;
    // Far more passes than any chain of entries made while others are
    // destroyed needs; only entries that make new ones for ever reach it.
    static constexpr int kMaxClearPasses = 64;

    virtual ~HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Destroys the entry and frees the handle; an empty or out-of-range handle
    // is left alone. The handle reads as empty while the entry is destroyed.
    void Remove(uint32_t handle);
    // Removes every live handle in ascending order, in passes until none is
    // left: a kind's Destroy may make entries, and those made below the
    // handle being removed wait for the next pass. Entries that go on making
    // new ones for ever are given kMaxClearPasses passes; false when entries
    // are left after them.
    bool Clear();

    // The saved form: u32 capacity, u32 live count, then per live handle in
    // ascending order the u32 handle and the entry in the kind's form.
    void Save(SaveBuffer& out) const;
    // Replaces the table's contents with a saved table. A damaged table (a
    // capacity below the initial one or above the maximum, a handle that is 0,
    // out of range or repeated, an entry that does not read) fails the load and
    // leaves the table as it was. So does a table that Clear cannot empty,
    // which keeps the entries Clear left.
    bool Load(ByteReader& in);

    uint32_t Capacity() const { return capacity_; }
    uint32_t LiveCount() const { return live_; }
    bool IsLive(uint32_t handle) const { return EntryAt(handle) != nullptr; }

  protected:
    HandleTable();

    // Called by Load before it reads the first entry of a saved table; a kind
    // whose entries must agree with one another starts its count of them here.
    virtual void StartLoad() {}

    // Replaces the table's contents with the entries of `from`, a table of the
    // same kind that a saved table was loaded into, and leaves `from` empty.
    // Fails, as Load does, when Clear cannot empty this table; `from` then
    // keeps its entries.
    bool TakeEntries(HandleTable& from);

    // The new handle, or 0 when nothing was added.
    uint32_t AddEntry(void* entry);
    // Null for an empty handle and for a handle outside 1 to capacity - 1.
    // Inline: the world step looks up every object several times.
    void* EntryAt(uint32_t handle) const {
        return handle != 0 && handle < capacity_ ? entries_[handle] : nullptr;
    }

  private:
    // What each kind supplies (through HandleTableOf).
    virtual bool ReadEntry(ByteReader& in, uint32_t handle, void*& entry) = 0;
    virtual void WriteEntry(const void* entry, SaveBuffer& out) const = 0;
    virtual void DeleteEntry(void* entry) = 0;
    virtual void DiscardEntry(void* entry) = 0;

    void Resize(uint32_t capacity);
    void RebuildFreeList();
    void FreeHandle(uint32_t handle);
    void Install(std::vector<void*> entries);
    bool ReadEntries(ByteReader& in, uint32_t count, std::vector<void*>& loaded);

    std::vector<void*> entries_;
    // The first freeCount_ elements are the free handles; the last is handed out next.
    std::vector<uint32_t> free_;
    uint32_t freeCount_ = 0;
    uint32_t capacity_ = 0;
    // The handles that hold an entry, so that clearing and saving stop after
    // the last one.
    uint32_t live_ = 0;
    // Counts the free-list rebuilds, so that a removal can tell whether one ran
    // while its entry was being destroyed.
    uint64_t rebuilds_ = 0;
};

// A table whose entries are Entry records. A kind supplies the entry's saved
// form and, when destroying it is more than deleting it, DestroyEntry; such a
// kind clears the table in its own destructor, while its DestroyEntry exists.
template <typename Entry>
class HandleTableOf : public HandleTable {
  public:
    ~HandleTableOf() override { Clear(); }

    Entry* Get(uint32_t handle) const { return static_cast<Entry*>(EntryAt(handle)); }

    // The table takes the entry; when no handle could be given (0), the entry
    // is destroyed as a removed one would be.
    uint32_t Add(std::unique_ptr<Entry> entry) {
        Entry* raw = entry.release();
        const uint32_t handle = AddEntry(raw);
        if (handle == 0 && raw != nullptr) {
            DestroyEntry(raw);
        }
        return handle;
    }

    // Takes the entries a saved table was loaded into (see TakeEntries).
    bool TakeLoaded(HandleTableOf& from) { return TakeEntries(from); }

  protected:
    // Reads one entry; a null entry with true is a saved empty entry, false
    // marks damaged data.
    virtual bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<Entry>& entry) = 0;
    virtual void SaveEntry(const Entry& entry, SaveBuffer& out) const = 0;
    virtual void DestroyEntry(Entry* entry) { delete entry; }
    // An entry read by a load that then failed: it never took part in the world.
    virtual void DiscardLoadedEntry(Entry* entry) { DestroyEntry(entry); }

  private:
    bool ReadEntry(ByteReader& in, uint32_t handle, void*& entry) final {
        std::unique_ptr<Entry> loaded;
        const bool read = LoadEntry(in, handle, loaded);
        entry = loaded.release();
        return read;
    }
    void WriteEntry(const void* entry, SaveBuffer& out) const final {
        SaveEntry(*static_cast<const Entry*>(entry), out);
    }
    void DeleteEntry(void* entry) final { DestroyEntry(static_cast<Entry*>(entry)); }
    void DiscardEntry(void* entry) final { DiscardLoadedEntry(static_cast<Entry*>(entry)); }
};

}  // namespace velquin
