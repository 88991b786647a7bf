// The current user's registry values, kept in a small text file in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config): "velquin/registry".
// Keys and value names are matched ignoring case, as the registry does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace os {

std::filesystem::path RegistryFilePath();

std::optional<std::string> ReadRegistryString(std::string_view key, std::string_view valueName);

// False when the value cannot be stored (a name with a tab or line break, or
// the file cannot be written); the file is replaced whole, never half-written.
bool WriteRegistryString(std::string_view key, std::string_view valueName, std::string_view data);

}  // namespace os
