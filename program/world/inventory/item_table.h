// The item table "config\inventory.cfg": one record per item that an
// inventory can hold, read when an item is added.
//
// A sequence of records, each: name, u8 type, u8 subtype, plug-in file,
// Create export, Use export, i32 price, icon sprite-set file, u8 icon
// sequence, text. Every string is a u8 length and that many bytes through the
// string substitution. A record named "END" ends the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

inline constexpr const char* kItemTableFile = "config\\inventory.cfg";
inline constexpr std::string_view kItemTableEnd = "END";
// The longest string a record holds: its length is one byte.
inline constexpr size_t kMaxItemString = 255;

struct ItemRecord {
    std::string name;
    uint8_t type = 0;
    uint8_t subtype = 0;
    // The plug-in with the item kind's functions, and their export names.
    std::string pluginFile;
    std::string createExport;
    std::string useExport;
    int32_t price = 0;
    std::string iconFile;
    uint8_t iconSequence = 0;
    // The item's description.
    std::string text;
};

enum class ItemRead { kRecord, kEnd, kDamaged };

// Reads the record at the file's position: kEnd for the "END" record,
// kDamaged for the end of the file, a record cut short and a string holding a
// zero byte.
ItemRead ReadItemRecord(FILE* file, ItemRecord& record);

// The first record of that name (exact, case-sensitive) from the file's
// position on; nothing when "END", the end of the file or a damaged record
// comes first.
std::optional<ItemRecord> FindItemRecord(FILE* file, std::string_view name);

// The record of that name in the game's item table; nothing without the file.
std::optional<ItemRecord> LookUpItem(std::string_view name);

}  // namespace velquin
