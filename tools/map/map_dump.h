// A readable listing of a map: names, images, layers top first with their
// pictures and objects, and the extra top layer.
#pragma once

#include <string>

#include "program/world/maps/map.h"

namespace velquin::tools {

std::string DumpMap(const Map& map);

}  // namespace velquin::tools
