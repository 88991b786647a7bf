// Loading plug-in libraries by the names that data and code give them.
//
// "Player.DLL", "player.dll" and "PLAYER" all denote "player.so" (any case) in
// the game directory, and every spelling of one library resolves to the same
// file, so it is one module with one state. Only plain names are accepted: a
// name with a folder or ".." is refused like a missing library.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace os {

using LibraryHandle = void*;

// The file a library name maps to, when it exists.
std::optional<std::filesystem::path> FindLibraryFile(std::string_view name);

// dlopen with RTLD_NOW | RTLD_LOCAL; null, with a debug-log line naming the
// library and the reason, when the name is refused or the file is missing or
// does not load. Each successful load is matched by FreeLibrary.
LibraryHandle LoadLibrary(std::string_view name);
void FreeLibrary(LibraryHandle library);
void* GetProcAddress(LibraryHandle library, const char* exportName);

// The export of the library that `name` denotes, only while that library is
// loaded already and only when it defines the export itself, not one of the
// libraries it links; null otherwise. It loads nothing and keeps nothing: the
// answer is good while the caller's own load of the library lasts.
void* FindLoadedExport(std::string_view name, const char* exportName);

}  // namespace os
