#include "os/files/game_files.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "os/system/debug_log.h"

namespace os {
namespace {

namespace fs = std::filesystem;

fs::path ExecutableDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

fs::path& GameDirectoryRef() {
    static fs::path directory = ExecutableDirectory();
    return directory;
}

std::vector<std::string> SplitComponents(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

// A name from the root ("/x", "\x") or on a drive ("C:\x", "C:x").
bool IsAbsoluteName(std::string_view name) {
    bool fromRoot = !name.empty() && (name.front() == '/' || name.front() == '\\');
    bool onDrive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
                   name[1] == ':';
    return fromRoot || onDrive;
}

bool IsDotComponent(const std::string& component) {
    return component == "." || component == "..";
}

// The components of a name inside the game directory; nothing for an absolute
// name or one with a "." or ".." component, which could reach outside it.
std::optional<std::vector<std::string>> ComponentsInsideGameDirectory(std::string_view name) {
    std::vector<std::string> parts = SplitComponents(name);
    if (IsAbsoluteName(name) || std::any_of(parts.begin(), parts.end(), IsDotComponent)) {
        DebugLog("%.*s: not opened, the name reaches outside the game directory",
                 static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }
    return parts;
}

bool IsDotEntry(const char* component) {
    return std::strcmp(component, ".") == 0 || std::strcmp(component, "..") == 0;
}

// A folder's entries in its own listing order, without "." and ".."; nothing
// when the folder cannot be listed.
using Listing = std::optional<std::vector<std::string>>;

Listing ReadListing(const fs::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), &closedir);
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing.get())) {
        if (!IsDotEntry(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

// The listings read while a FolderListingScope lives, by folder.
struct ListingCache {
    int scopes = 0;
    std::unordered_map<std::string, Listing> listings;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

// The folder's listing: read again from disk outside every scope, read once
// per scope inside one.
const Listing& ListingOf(const fs::path& folder, Listing& fresh) {
    ListingCache& cache = Listings();
    if (cache.scopes == 0) {
        fresh = ReadListing(folder);
        return fresh;
    }
    auto [found, added] = cache.listings.try_emplace(folder.native());
    if (added) {
        found->second = ReadListing(folder);
    }
    return found->second;
}

// The entry of `folder` whose name equals `component` ignoring case; an exact
// match is preferred so that two spellings on disk stay reachable. Otherwise
// the first match in the folder's own listing order wins.
std::optional<fs::path> MatchComponent(const fs::path& folder, const std::string& component) {
    std::error_code error;
    fs::path exact = folder / component;
    if (fs::exists(exact, error)) {
        return exact;
    }
    Listing fresh;
    const Listing& listing = ListingOf(folder, fresh);
    if (!listing) {
        return std::nullopt;
    }
    for (const std::string& entry : *listing) {
        if (strcasecmp(entry.c_str(), component.c_str()) == 0) {
            return folder / entry;
        }
    }
    return std::nullopt;
}

// The game directory joined with the components as spelt.
fs::path ExactPath(const std::vector<std::string>& parts) {
    fs::path path = GameDirectory();
    for (const std::string& part : parts) {
        path /= part;
    }
    return path;
}

// The exact path when it exists. Then every component exists as spelt, and
// the walk below, which prefers an exact spelling, takes each of them: the
// answer is the walk's without listing any folder.
std::optional<fs::path> ExistingExactPath(const std::vector<std::string>& parts) {
    std::error_code error;
    fs::path exact = ExactPath(parts);
    return fs::exists(exact, error) ? std::optional<fs::path>(std::move(exact)) : std::nullopt;
}

// Where walking the components from the game directory leads, and how many of
// them it matched before the first that matches no entry.
struct Walk {
    fs::path path;
    size_t matched = 0;
};

Walk WalkComponents(const std::vector<std::string>& parts) {
    Walk walk{GameDirectory()};
    for (; walk.matched < parts.size(); ++walk.matched) {
        std::optional<fs::path> next = MatchComponent(walk.path, parts[walk.matched]);
        if (!next) {
            break;
        }
        walk.path = std::move(*next);
    }
    return walk;
}

std::optional<fs::path> FoundByWalking(const std::vector<std::string>& parts) {
    Walk walk = WalkComponents(parts);
    return walk.matched == parts.size() ? std::optional<fs::path>(std::move(walk.path))
                                        : std::nullopt;
}

// The components left after the first that matches nothing are taken as spelt.
fs::path PathByWalking(const std::vector<std::string>& parts) {
    Walk walk = WalkComponents(parts);
    for (size_t i = walk.matched; i < parts.size(); ++i) {
        walk.path /= parts[i];
    }
    return std::move(walk.path);
}

// The components of an accepted, non-empty name.
std::optional<std::vector<std::string>> UsableComponents(std::string_view name) {
    std::optional<std::vector<std::string>> parts = ComponentsInsideGameDirectory(name);
    if (!parts || parts->empty()) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

const fs::path& GameDirectory() {
    return GameDirectoryRef();
}

void SetGameDirectory(const fs::path& directory) {
    GameDirectoryRef() = directory;
}

std::optional<fs::path> FindGameFile(std::string_view name) {
    std::optional<std::vector<std::string>> parts = UsableComponents(name);
    if (!parts) {
        return std::nullopt;
    }
    std::optional<fs::path> exact = ExistingExactPath(*parts);
    return exact ? exact : FoundByWalking(*parts);
}

fs::path GameFilePath(std::string_view name) {
    std::optional<std::vector<std::string>> parts = UsableComponents(name);
    if (!parts) {
        return {};
    }
    std::optional<fs::path> exact = ExistingExactPath(*parts);
    return exact ? std::move(*exact) : PathByWalking(*parts);
}

std::optional<fs::path> FindGameFileByWalking(std::string_view name) {
    std::optional<std::vector<std::string>> parts = UsableComponents(name);
    return parts ? FoundByWalking(*parts) : std::nullopt;
}

fs::path GameFilePathByWalking(std::string_view name) {
    std::optional<std::vector<std::string>> parts = UsableComponents(name);
    return parts ? PathByWalking(*parts) : fs::path{};
}

FILE* OpenGameFile(std::string_view name, const char* mode) {
    bool reading = mode[0] == 'r';
    if (reading) {
        std::optional<std::vector<std::string>> parts = UsableComponents(name);
        if (!parts) {
            return nullptr;
        }
        // A name spelt as on disk opens at the first try.
        if (FILE* file = std::fopen(ExactPath(*parts).c_str(), mode)) {
            return file;
        }
        std::optional<fs::path> path = FoundByWalking(*parts);
        return path ? std::fopen(path->c_str(), mode) : nullptr;
    }
    fs::path path = GameFilePath(name);
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), mode);
    // A file made now is listed from disk again, also inside a scope.
    Listings().listings.clear();
    return file;
}

FolderListingScope::FolderListingScope() {
    ++Listings().scopes;
}

FolderListingScope::~FolderListingScope() {
    ListingCache& cache = Listings();
    if (--cache.scopes == 0) {
        cache.listings.clear();
    }
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace os
