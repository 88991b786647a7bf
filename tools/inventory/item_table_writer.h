// The item table file "config\inventory.cfg" written from records, and read
// back whole for the dump.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program/world/inventory/item_table.h"

namespace velquin::tools {

// The file's bytes: the records and the closing "END". Nothing, with the
// reason in `error`, for a string longer than 255 bytes or holding a zero
// byte, or an item named "END".
std::optional<std::string> EncodeItemTable(const std::vector<ItemRecord>& records,
                                           std::string& error);

// Every whole record up to "END"; false when the file is damaged or has no
// "END", with the offset of the record that cannot be read in `damagedAt`
// when given.
bool ReadItemTable(FILE* file, std::vector<ItemRecord>& records, long* damagedAt = nullptr);

}  // namespace velquin::tools
