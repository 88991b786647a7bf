#include "program/text/menus/menu_file.h"

namespace velquin {

// The reader comes next; until then every menu file reads as missing.
std::optional<MenuFile> ReadMenuFile(std::span<const uint8_t> /*bytes*/,
                                     std::string_view /*fileName*/) {
    return std::nullopt;
}

std::optional<MenuFile> LoadMenuFile(std::string_view /*menuName*/) {
    return std::nullopt;
}

}  // namespace velquin
