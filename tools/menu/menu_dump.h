// A menu file as readable text: every field in file order, with what the
// menu makes of it (centred pictures, draw kinds, fonts and pictures that
// indexes name or miss).
#pragma once

#include <string>

#include "program/text/menus/menu_file.h"

namespace velquin::tools {

std::string FormatMenu(const MenuFile& menu);

}  // namespace velquin::tools
