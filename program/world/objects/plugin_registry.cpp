/*
 * Keeps the loaded libraries in a vector in load order and searches it from the front, so the
 * order decides which library answers when several export the same name. AddPlugin and
 * ReleasePlugin count uses by exact file name. The last release erases the entry, which unloads
 * the library through PluginDll's destructor, and export addresses and KindInfo pointers taken
 * from it must not be used after that.
 */
#include "program/world/objects/plugin_registry.h"

#include <cstring>

#include "os/system/debug_log.h"

namespace velquin {
namespace {

PluginRegistry loadedPlugins;

}  // namespace

PluginRegistry& LoadedPlugins() {
    return loadedPlugins;
}

bool PluginRegistry::AddPlugin(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    const int32_t found = FindPlugin(fileName);
    if (found >= 0) {
        ++loaded_[static_cast<size_t>(found)].useCount;
        return true;
    }
    // Checked after the search, so a full registry still accepts further uses of a library it
    // already has.
    if (loaded_.size() >= limit_) {
        os::DebugLog("%s: not loaded, the registry is full (%zu plug-ins)", fileName, limit_);
        return false;
    }
    // Loaded before it joins the vector, so a failed load leaves the registry as it was.
    auto library = std::make_unique<PluginDll>();
    if (!library->Load(fileName)) {
        return false;
    }
    loaded_.push_back({std::move(library), 1});
    return true;
}

void PluginRegistry::ReleasePlugin(const char* fileName) {
    const int32_t found = FindPlugin(fileName);
    if (found < 0) {
        return;
    }
    auto entry = loaded_.begin() + found;
    if (--entry->useCount < 1) {
        // Later libraries move down one position, so positions from FindPlugin are stale after
        // this: with three loaded, freeing position 0 turns 2 into 1.
        loaded_.erase(entry);
    }
}

void* PluginRegistry::FindExport(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Loaded& entry : loaded_) {
        if (void* address = entry.library->GetExport(name)) {
            return address;
        }
    }
    os::DebugLog("Couldn't find %s", name);
    return nullptr;
}

std::string PluginRegistry::ExportLibrary(const char* name) const {
    for (const Loaded& entry : loaded_) {
        if (name != nullptr && entry.library->GetExport(name) != nullptr) {
            return entry.library->FileName();
        }
    }
    return {};
}

const KindInfo* PluginRegistry::FindKind(const char* createName) const {
    if (createName == nullptr) {
        return nullptr;
    }
    for (const Loaded& entry : loaded_) {
        if (entry.library->GetExport(createName) == nullptr) {
            continue;
        }
        const PluginInfo& info = entry.library->Info();
        // The two tables run in parallel: a name found at createNames[2] is described by kinds[2].
        for (uint32_t kind = 0; info.createNames != nullptr && kind < info.kindCount; ++kind) {
            if (info.createNames[kind] != nullptr &&
                std::strcmp(info.createNames[kind], createName) == 0) {
                return info.kinds != nullptr ? &info.kinds[kind] : nullptr;
            }
        }
        // The search ends at the first library with the export, even if a later one declares the
        // kind, so the declaration never comes from a different library than the export.
        return nullptr;
    }
    return nullptr;
}

int32_t PluginRegistry::FindPlugin(const char* fileName) const {
    if (fileName == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i].library->FileName() == fileName) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void PluginRegistry::UnloadAll() {
    loaded_.clear();
}

// A position out of range counts 0, so the -1 of a failed FindPlugin can be passed straight in.
int32_t PluginRegistry::UseCount(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < loaded_.size()
               ? loaded_[static_cast<size_t>(position)].useCount
               : 0;
}

}  // namespace velquin
