/*
 * Library names become files in the game directory, and those files become dlopen handles.
 * LoadLibrary and FindLoadedExport both map names through FindLibraryFile, so a name means the
 * same file to each. A handle from LoadLibrary serves GetProcAddress until FreeLibrary gives it
 * back, while FindLoadedExport takes a name and closes its own handle before it returns.
 */
#include "os/system/library.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <system_error>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"

namespace os {
namespace {

// "Player.DLL" -> "Player.so"; a name without an extension gets one.
std::string SharedObjectName(std::string_view name) {
    std::string file(name);
    size_t dot = file.rfind('.');
    // Only the last extension goes: "a.b.dll" becomes "a.b.so". Letter case is left as given.
    if (dot != std::string::npos) {
        file.erase(dot);
    }
    return file + ".so";
}

// Whether the address lies in the library itself: dlsym also answers with
// what the library's own dependencies define.
bool DefinedIn(LibraryHandle library, void* address) {
    link_map* libraryMap = nullptr;
    link_map* ownerMap = nullptr;
    Dl_info info{};
    // Compares the link map of the handle with that of the object holding the address; if either
    // lookup fails, the answer is no.
    return dlinfo(library, RTLD_DI_LINKMAP, &libraryMap) == 0 &&
           dladdr1(address, &info, reinterpret_cast<void**>(&ownerMap), RTLD_DL_LINKMAP) != 0 &&
           ownerMap == libraryMap;
}

}  // namespace

std::optional<std::filesystem::path> FindLibraryFile(std::string_view name) {
    if (!IsPlainName(name)) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> path = FindGameFile(SharedObjectName(name));
    if (!path) {
        return std::nullopt;
    }
    std::error_code error;
    // Resolves symbolic links, so different routes to one file give one path.
    std::filesystem::path canonical = std::filesystem::canonical(*path, error);
    if (error || !std::filesystem::is_regular_file(canonical, error)) {
        return std::nullopt;
    }
    return canonical;
}

LibraryHandle LoadLibrary(std::string_view name) {
    // A string_view need not end in a zero byte, so the log lines print it with an explicit
    // length.
    const int length = static_cast<int>(name.size());
    if (!IsPlainName(name)) {
        DebugLog("%.*s: refused name, a library is named by a plain file name", length,
                 name.data());
        return nullptr;
    }
    std::optional<std::filesystem::path> path = FindLibraryFile(name);
    if (!path) {
        DebugLog("%.*s: missing, no %s in the game directory", length, name.data(),
                 SharedObjectName(name).c_str());
        return nullptr;
    }
    // RTLD_NOW makes a missing function fail here instead of at its first call.
    LibraryHandle library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        DebugLog("%.*s: not loaded: %s", length, name.data(),
                 reason != nullptr ? reason : "unknown reason");
    }
    return library;
}

void FreeLibrary(LibraryHandle library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

void* GetProcAddress(LibraryHandle library, const char* exportName) {
    if (library == nullptr || exportName == nullptr) {
        return nullptr;
    }
    return dlsym(library, exportName);
}

void* FindLoadedExport(std::string_view name, const char* exportName) {
    std::optional<std::filesystem::path> path = FindLibraryFile(name);
    if (!path || exportName == nullptr) {
        return nullptr;
    }
    // RTLD_NOLOAD yields a handle only if the library is already loaded, but that handle still
    // counts as a reference, which the dlclose below gives back.
    LibraryHandle library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (library == nullptr) {
        return nullptr;
    }
    void* address = dlsym(library, exportName);
    if (address != nullptr && !DefinedIn(library, address)) {
        address = nullptr;
    }
    dlclose(library);
    return address;
}

}  // namespace os
