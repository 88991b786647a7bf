/*
 * Searches the item table from front to back for a name, opening the file anew for each lookup.
 * Records vary in length, so each one is read in full to reach the next. Damage ends the search
 * with the same empty answer as an unknown name.
 */
#include "program/world/inventory/item_table.h"

#include <memory>

#include "os/files/game_files.h"
#include "plugins/include/scramble.h"
#include "program/core/saved_file.h"

namespace velquin {
namespace {

bool ReadByte(FILE* file, uint8_t& value) {
    return ReadBytes(file, &value, 1);
}

bool ReadI32(FILE* file, int32_t& value) {
    uint32_t bits = 0;
    if (!ReadU32(file, bits)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

// A u8 length and the substituted bytes, restored.
bool ReadString(FILE* file, std::string& text) {
    uint8_t length = 0;
    if (!ReadByte(file, length) || !ReadText(file, length, text)) {
        return false;
    }
    ScrambleBytes(text.data(), text.size());
    // These strings are later passed on as C strings, which a zero byte inside would cut short.
    return text.find('\0') == std::string::npos;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Every field after the name.
bool ReadItemFields(FILE* file, ItemRecord& record) {
    // The order is that of the file, and the chain stops at the first field that fails.
    return ReadByte(file, record.type) && ReadByte(file, record.subtype) &&
           ReadString(file, record.pluginFile) && ReadString(file, record.createExport) &&
           ReadString(file, record.useExport) && ReadI32(file, record.price) &&
           ReadString(file, record.iconFile) && ReadByte(file, record.iconSequence) &&
           ReadString(file, record.text);
}

}  // namespace

ItemRead ReadItemRecord(FILE* file, ItemRecord& record) {
    if (!ReadString(file, record.name)) {
        return ItemRead::kDamaged;
    }
    // Tested before the other fields are read, because the end record needs nothing after its
    // name.
    if (record.name == kItemTableEnd) {
        return ItemRead::kEnd;
    }
    return ReadItemFields(file, record) ? ItemRead::kRecord : ItemRead::kDamaged;
}

std::optional<ItemRecord> FindItemRecord(FILE* file, std::string_view name) {
    ItemRecord record;
    while (ReadItemRecord(file, record) == ItemRead::kRecord) {
        if (record.name == name) {
            return record;
        }
    }
    return std::nullopt;
}

std::optional<ItemRecord> LookUpItem(std::string_view name) {
    // Closes the file on every return; the closer is not called for a null pointer.
    std::unique_ptr<FILE, FileCloser> file(os::OpenGameFile(kItemTableFile, "rb"));
    if (file == nullptr) {
        return std::nullopt;
    }
    return FindItemRecord(file.get(), name);
}

}  // namespace velquin
