// Files named as the game names them: relative to the game directory, with
// backslashes, and spelt in any case ("art\Faces\Thael.pcx").
//
// Backslashes become slashes and each component is matched ignoring case
// against what exists on disk. Keys built from names (the sprite cache's) keep
// their own spelling; only opening translates. Only names inside the game
// directory are found or opened: names from the root ("/x", "\x"), on a drive
// ("C:x") or with a "." or ".." component are refused.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace os {

// The folder the game's data lives in: the executable's own folder unless set.
const std::filesystem::path& GameDirectory();
void SetGameDirectory(const std::filesystem::path& directory);

// The existing file or folder that a game name denotes, or nothing.
std::optional<std::filesystem::path> FindGameFile(std::string_view name);

// The path to create or overwrite for a game name: existing folders are found
// ignoring case, the rest is taken as spelt. Empty for a refused or empty name.
std::filesystem::path GameFilePath(std::string_view name);

// The same answers found the long way: a walk from the game directory that
// matches one component at a time (a spelling exactly as named first, else the
// first entry the folder lists that matches ignoring case). The functions
// above take it only when the name as spelt does not exist.
std::optional<std::filesystem::path> FindGameFileByWalking(std::string_view name);
std::filesystem::path GameFilePathByWalking(std::string_view name);

// fopen for a game name; reading needs the file to exist, writing creates it.
FILE* OpenGameFile(std::string_view name, const char* mode);

// While one lives, the case-ignoring match lists each folder once and keeps
// the listing, so that a load which misses the same names again and again
// does not list the same folders again and again. Spellings as named are
// still looked for on disk every time. A file opened for writing through
// OpenGameFile drops the kept listings; files that others make in a listed
// folder are matched ignoring case only once the outermost scope has ended.
// The game's one thread only.
class FolderListingScope {
  public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// True for a plain file name: not empty, no folder separator, not "." or "..".
bool IsPlainName(std::string_view name);

}  // namespace os
