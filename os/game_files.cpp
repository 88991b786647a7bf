/*
 * Turns game names into paths on disk and opens them. A name is split at either slash, refused if
 * it could leave the game directory, then resolved one component at a time from that directory,
 * each match becoming the folder for the next. Lookups for reading fail at the first component
 * without a match, while paths for writing keep the remainder as spelt. The game directory is
 * shared state, read at each lookup, so setting it affects later calls only.
 */
#include "os/game_files.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "os/debug_log.h"

namespace os {
namespace {

namespace fs = std::filesystem;

// Falls back to the working directory when the link cannot be read.
fs::path ExecutableDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

// The static is filled on first use, which avoids depending on the order in which globals are
// initialised.
fs::path& GameDirectoryRef() {
    static fs::path directory = ExecutableDirectory();
    return directory;
}

// Empty components vanish: "art\\Faces/" gives "art" and "Faces". A leading slash is lost too,
// which is why IsAbsoluteName must look at the whole name instead of these parts.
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
    // The cast is needed because isalpha is undefined for negative char values.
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
        // A view need not end in a null character, so its length is passed along.
        DebugLog("%.*s: not opened, the name reaches outside the game directory",
                 static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }
    return parts;
}

// The entry of `folder` whose name equals `component` ignoring case; an exact
// match is preferred so that two spellings on disk stay reachable.
std::optional<fs::path> MatchComponent(const fs::path& folder, const std::string& component) {
    std::error_code error;
    fs::path exact = folder / component;
    if (fs::exists(exact, error)) {
        return exact;
    }
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing, so the component counts as unmatched.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (strcasecmp(entry.path().filename().c_str(), component.c_str()) == 0) {
            return entry.path();
        }
    }
    return std::nullopt;
}

}  // namespace

const fs::path& GameDirectory() {
    return GameDirectoryRef();
}

void SetGameDirectory(const fs::path& directory) {
    GameDirectoryRef() = directory;
}

// With "Art/Thael.pcx" on disk, "art\thael.PCX" goes through "Art" and returns the path in the
// disk's spelling. An empty name, or one of slashes alone, is refused or has no parts and gives
// nothing.
std::optional<fs::path> FindGameFile(std::string_view name) {
    std::optional<std::vector<std::string>> parts = ComponentsInsideGameDirectory(name);
    if (!parts || parts->empty()) {
        return std::nullopt;
    }
    fs::path current = GameDirectory();
    for (const std::string& part : *parts) {
        std::optional<fs::path> next = MatchComponent(current, part);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return current;
}

fs::path GameFilePath(std::string_view name) {
    std::optional<std::vector<std::string>> parts = ComponentsInsideGameDirectory(name);
    if (!parts || parts->empty()) {
        return {};
    }
    // If only "Art" exists, "art\New\a.txt" becomes "Art/New/a.txt": "New" has no match, so it and
    // what follows are appended unsearched. No folder is created here.
    fs::path current = GameDirectory();
    bool matching = true;
    for (const std::string& part : *parts) {
        std::optional<fs::path> next =
            matching ? MatchComponent(current, part) : std::optional<fs::path>{};
        if (next) {
            current = *next;
        } else {
            matching = false;
            current /= part;
        }
    }
    return current;
}

FILE* OpenGameFile(std::string_view name, const char* mode) {
    // The first letter alone decides, so "r+" also needs an existing file. Other modes can create
    // a file, but not its missing folders.
    bool reading = mode[0] == 'r';
    if (reading) {
        std::optional<fs::path> path = FindGameFile(name);
        return path ? std::fopen(path->c_str(), mode) : nullptr;
    }
    fs::path path = GameFilePath(name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // A null character is refused because a C string would end there and name a different file.
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace os
