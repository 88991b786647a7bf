/*
 * Keeps string values in a text file, one entry a line: key, tab, value name, tab, data. Nothing
 * is cached: a read parses the file anew, and a write parses it, changes the list in memory and
 * puts a complete new file in place of the old one. Two writers at once are not coordinated, so
 * the later rename wins.
 */
#include "os/files/registry.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace os {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string key;
    std::string valueName;
    std::string data;
};

// Views need not end in a null character, so the sizes are compared first and bound the
// comparison.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Names end at a tab and every entry at a line break.
bool StorableName(std::string_view text) {
    return text.find_first_of("\t\r\n") == std::string_view::npos;
}

// Tabs are allowed in data, because only the first two tabs of a line separate fields.
bool StorableData(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// A file that cannot be opened gives an empty list. A line with fewer than two tabs is skipped,
// and so is gone after the next write.
std::vector<Entry> ReadEntries() {
    std::vector<Entry> entries;
    std::ifstream in(RegistryFilePath());
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find('\t');
        size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        entries.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                           line.substr(second + 1)});
    }
    return entries;
}

// Writes a temporary file beside the real one and renames it over, so a failed write leaves the
// old entries in place. An error creating the folder is not tested here; it shows when the
// temporary file fails to open.
bool WriteEntries(const std::vector<Entry>& entries) {
    fs::path path = RegistryFilePath();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const Entry& e : entries) {
            out << e.key << '\t' << e.valueName << '\t' << e.data << '\n';
        }
        // Flushing brings buffered write errors out before the test, and the block's end closes
        // the file before the rename.
        out.flush();
        if (!out) {
            return false;
        }
    }
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

fs::path RegistryFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of HOME.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr ? home : "/tmp") / ".config";
    }
    return base / "velquin" / "registry";
}

std::optional<std::string> ReadRegistryString(std::string_view key, std::string_view valueName) {
    for (const Entry& e : ReadEntries()) {
        if (SameName(e.key, key) && SameName(e.valueName, valueName)) {
            return e.data;
        }
    }
    return std::nullopt;
}

bool WriteRegistryString(std::string_view key, std::string_view valueName, std::string_view data) {
    if (!StorableName(key) || !StorableName(valueName) || !StorableData(data)) {
        return false;
    }
    std::vector<Entry> entries = ReadEntries();
    bool replaced = false;
    for (Entry& e : entries) {
        // The search runs on after a match, so duplicates all get the new data. A replaced entry
        // keeps the spelling of its stored names.
        if (SameName(e.key, key) && SameName(e.valueName, valueName)) {
            e.data = std::string(data);
            replaced = true;
        }
    }
    if (!replaced) {
        entries.push_back({std::string(key), std::string(valueName), std::string(data)});
    }
    return WriteEntries(entries);
}

}  // namespace os
