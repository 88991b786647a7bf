/*
 * Finds the file name of the library that holds this code and, by that name, looks up its exports,
 * runs its routines and takes or gives back uses of the plug-in. An empty name turns each of these
 * into a no-op or a plain failure.
 */
#include "plugins/standard/monster/making/own_plugin.h"

#include <dlfcn.h>

#include <filesystem>

#include "os/system/debug_log.h"
#include "os/system/library.h"
#include "plugins/include/engine_services.h"

namespace velquin::monster {
namespace {

std::string FindOwnLibraryName() {
    Dl_info info{};
    // This function's address lies in this copy of the code, so dladdr names the file that carries
    // it.
    if (dladdr(reinterpret_cast<void*>(&FindOwnLibraryName), &info) == 0 ||
        info.dli_fname == nullptr) {
        os::DebugLog("monster library: its own plug-in file cannot be told");
        return {};
    }
    return std::filesystem::path(info.dli_fname).filename().string();
}

}  // namespace

const std::string& OwnLibraryName() {
    // Looked up on the first call only, so a failure is kept as well.
    static const std::string name = FindOwnLibraryName();
    return name;
}

void* OwnExport(const char* exportName) {
    const std::string& library = OwnLibraryName();
    return library.empty() ? nullptr : os::FindLoadedExport(library, exportName);
}

void RunOwnRoutine(const char* routine, GameObject* object) {
    if (auto run = reinterpret_cast<void (*)(GameObject*)>(OwnExport(routine))) {
        run(object);
    }
}

bool HoldOwnPlugin(const GameObject* object) {
    const std::string& library = OwnLibraryName();
    return !library.empty() && object->services->LoadPlugin(library.c_str());
}

void ReleaseOwnPlugin(const GameObject* object) {
    const std::string& library = OwnLibraryName();
    if (!library.empty()) {
        object->services->UnloadPlugin(library.c_str());
    }
}

}  // namespace velquin::monster
