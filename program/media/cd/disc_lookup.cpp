/*
 * Finds the folder that holds the game's disc and keeps the answer for later calls. Find tries the
 * path stored in the registry first, and walks the candidate folders only when that path holds no
 * readable label: first the folders listed in the environment, then those under the mount roots.
 * Accept checks a folder's label and records the folder and the found flag together. A folder
 * found by the walk is written back to the registry, so a later run starts from it.
 */
#include "program/media/cd/disc_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "os/files/registry.h"
#include "os/system/debug_log.h"

namespace velquin {

namespace fs = std::filesystem;

namespace {

// A label is a short line; anything longer is not one.
constexpr size_t kMostLabelBytes = 64;

std::string Trimmed(std::string text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
    // The reverse search stops at the last character that is not white space, and base() points
    // just past it, so only the tail is erased.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool IsFolder(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

std::optional<std::string> ReadLabel(const fs::path& folder) {
    std::ifstream file(folder / kDiscLabelFile, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // Asks for one byte more than the limit: a file of 65 bytes or more fills the buffer and is
    // refused below, while a label of exactly 64 still passes.
    std::string text(kMostLabelBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMostLabelBytes) {
        os::DebugLog("%s: not a disc label (over %zu bytes)", (folder / kDiscLabelFile).c_str(),
                     kMostLabelBytes);
        return std::nullopt;
    }
    return Trimmed(std::move(text));
}

std::vector<fs::path> SplitFolderList(std::string_view list) {
    std::vector<fs::path> folders;
    while (!list.empty()) {
        // Empty items are dropped, so "/a::/b" gives /a and /b. Without a colon, npos as the
        // length takes all that is left, and the list then becomes empty to end the loop.
        const size_t colon = list.find(':');
        const std::string_view item = list.substr(0, colon);
        if (!item.empty()) {
            folders.emplace_back(item);
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return folders;
}

// The folders `depth` levels below `root`, sorted so that the order is the
// same on every run.
void AddFoldersBelow(const fs::path& root, int depth, std::vector<fs::path>& out) {
    // Only the lowest level is added: depth 2 from /media goes through /media/x to /media/x/y and
    // adds the latter alone.
    if (depth == 0) {
        out.push_back(root);
        return;
    }
    std::vector<fs::path> children;
    std::error_code error;
    // Opening and advancing both report through the error code, so a folder that cannot be listed
    // ends the loop with the children gathered so far.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (IsFolder(it->path())) {
            children.push_back(it->path());
        }
    }
    std::ranges::sort(children);
    for (const fs::path& child : children) {
        AddFoldersBelow(child, depth - 1, out);
    }
}

}  // namespace

DiscPlaces SystemDiscPlaces() {
    DiscPlaces places;
    if (const char* list = std::getenv("VELQUIN_CD_DIRS")) {
        places.listed = SplitFolderList(list);
    }
    places.mountRoots = {{"/media", 2}, {"/run/media", 2}, {"/mnt", 1}};
    return places;
}

bool FolderHasLabel(const fs::path& folder, std::string_view label) {
    if (!IsFolder(folder)) {
        return false;
    }
    const std::optional<std::string> found = ReadLabel(folder);
    return found.has_value() && SameIgnoringCase(*found, label);
}

bool DiscLookup::Find(bool search) {
    if (!search || found_) {
        return found_;
    }
    const fs::path remembered =
        os::ReadRegistryString(kDiscRegistryKey, kDiscPathValue).value_or(std::string());
    if (IsFolder(remembered) && ReadLabel(remembered).has_value()) {
        // The remembered place holds a disc: that one decides.
        return Accept(remembered);
    }
    for (const fs::path& folder : Candidates()) {
        if (Accept(folder)) {
            os::WriteRegistryString(kDiscRegistryKey, kDiscPathValue, folder.string());
            break;
        }
    }
    return found_;
}

bool DiscLookup::Accept(const fs::path& folder) {
    if (FolderHasLabel(folder, kGameDiscLabel)) {
        folder_ = folder;
        found_ = true;
    }
    return found_;
}

std::vector<fs::path> DiscLookup::Candidates() const {
    // Listed folders go in unchecked and ahead of the mounts; Accept later turns down those that
    // do not exist.
    std::vector<fs::path> folders = places_.listed;
    for (const MountRoot& root : places_.mountRoots) {
        if (IsFolder(root.folder)) {
            AddFoldersBelow(root.folder, root.depth, folders);
        }
    }
    return folders;
}

DiscLookup& GameDiscLookup() {
    static DiscLookup lookup(SystemDiscPlaces());
    return lookup;
}

bool FindGameCD(bool search) {
    return GameDiscLookup().Find(search);
}

}  // namespace velquin
