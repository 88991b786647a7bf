// The log that a test plug-in keeps of what reached it, read through the
// registry's loaded copy of the plug-in: its export `logExport` answers the
// text, `clearExport` empties it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "program/world/objects/plugin_registry.h"

namespace velquin::testing {

// The lines logged since the last call, and the log emptied; none while the
// plug-in is not loaded.
inline std::vector<std::string> TakeTestPluginLog(const char* logExport, const char* clearExport) {
    const PluginRegistry& plugins = LoadedPlugins();
    auto log = reinterpret_cast<const char* (*)()>(plugins.FindExport(logExport));
    auto clear = reinterpret_cast<void (*)()>(plugins.FindExport(clearExport));
    std::vector<std::string> lines;
    if (log == nullptr || clear == nullptr) {
        return lines;
    }
    std::istringstream text(log());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    clear();
    return lines;
}

}  // namespace velquin::testing
