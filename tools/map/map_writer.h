// Writes "TreluxMap" map files: the inverse of the program's map reader, shared
// by the map tools and the tests' fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "program/world/maps/map_file.h"

namespace velquin::tools {

// The bytes of the map, layers written top first. Every layer must hold
// width x height cells in each grid.
std::vector<uint8_t> WriteMapFile(const MapFile& map);

// False when the file cannot be written.
bool SaveMapFile(const MapFile& map, const std::filesystem::path& path);

}  // namespace velquin::tools
