// The one place where plug-in libraries are loaded, counted, searched and
// freed. Libraries are kept in load order with a use count each; an export is
// found in the earliest-loaded library that has it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "program/world/objects/plugin_dll.h"

namespace velquin {

class PluginRegistry {
  public:
    // How many libraries can be loaded at the same time.
    static constexpr size_t kDefaultLimit = 1003;

    explicit PluginRegistry(size_t limit = kDefaultLimit) : limit_(limit) {}
    ~PluginRegistry() { UnloadAll(); }
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // One more use of the library loaded under exactly that name, or loads it;
    // false when it does not load or the limit of loaded libraries is reached.
    bool AddPlugin(const char* fileName);
    // One use less; at none the library is freed. An unknown name does nothing.
    void ReleasePlugin(const char* fileName);
    // The export of the earliest-loaded library that has it; null when none has.
    void* FindExport(const char* name) const;
    // The file name of the library that FindExport takes the export from;
    // empty when none has it.
    std::string ExportLibrary(const char* name) const;
    // The declaration of the kind whose Create export has that name, from the
    // library FindExport would take it from; null when that library does not
    // declare it.
    const KindInfo* FindKind(const char* createName) const;
    // The library's position in load order (names compared exactly, case
    // kept), or -1.
    int32_t FindPlugin(const char* fileName) const;
    // Frees every library.
    void UnloadAll();

    size_t LoadedCount() const { return loaded_.size(); }
    // The use count of the library at that position in load order.
    int32_t UseCount(int32_t position) const;

  private:
    struct Loaded {
        std::unique_ptr<PluginDll> library;
        int32_t useCount;
    };

    size_t limit_;
    std::vector<Loaded> loaded_;
};

// Every loaded plug-in library of the program, from before start-up to
// shut-down. It exists from before main() runs, so it outlives every manager
// and table that may still hold objects of its libraries at exit.
PluginRegistry& LoadedPlugins();

}  // namespace velquin
