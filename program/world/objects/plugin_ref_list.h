// The plug-ins that a world needs, with use counts: maps and plug-ins add and
// release them by name (letter case ignored), and each step frees the ones
// nobody uses any more. Each entry holds exactly one use in the registry. The
// list is the first block of a saved game, so that a loaded game finds its
// object kinds again.
#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace velquin {

class ByteReader;
class PluginRegistry;
class SaveBuffer;

class PluginRefList {
  public:
    // The longest file name a saved list may hold.
    static constexpr uint32_t kMaxSavedName = 1024;

    struct Ref {
        std::string fileName;
        int32_t useCount;
    };

    explicit PluginRefList(PluginRegistry& registry) : registry_(registry) {}
    ~PluginRefList() { Clear(); }
    PluginRefList(const PluginRefList&) = delete;
    PluginRefList& operator=(const PluginRefList&) = delete;

    // One more use of the entry of that name, or loads the plug-in and adds an
    // entry; false when it does not load.
    bool AddRef(const char* fileName);
    // One use less of the entry of that name; the plug-in stays until Purge.
    void Release(const char* fileName);
    // Frees the plug-ins of the entries used no more, and drops those entries.
    void Purge();
    // Frees every plug-in and empties the list.
    void Clear();

    // u32 entry count; per entry u32 name length, the name's bytes as they are
    // and the i32 use count.
    void Save(SaveBuffer& out) const;
    // Clears the list, then reads a saved one, loading each plug-in. An entry
    // whose plug-in does not load is left out; a damaged list (a name too long,
    // holding a zero byte, or cut short) ends the load with false and keeps
    // the entries read before it.
    bool Load(ByteReader& in);
    // Replaces the list with the entries of `from`, which leaves it empty; the
    // plug-in uses they hold go with them.
    void TakeFrom(PluginRefList& from);

    const std::list<Ref>& Refs() const { return refs_; }

  private:
    std::list<Ref>::iterator Find(const char* fileName);
    bool ReadRef(ByteReader& in);

    PluginRegistry& registry_;
    std::list<Ref> refs_;
};

}  // namespace velquin
