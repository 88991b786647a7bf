/*
 * Packs item records into the bytes of the item table and reads such a file back. Encoding gathers
 * the whole table in one string and hands it over only when every record has been accepted.
 * Reading calls ReadItemRecord again and again, from wherever the file stands, until the end mark
 * or damage.
 */
#include "tools/inventory/item_table_writer.h"

#include <cstdint>

#include "plugins/include/scramble.h"

namespace velquin::tools {
namespace {

// One length byte, left unscrambled, then the scrambled text, so an empty string is a lone 0 byte.
// On refusal nothing is appended.
bool AppendString(std::string& bytes, const std::string& text) {
    if (text.size() > kMaxItemString || text.find('\0') != std::string::npos) {
        return false;
    }
    std::string copy = text;
    ScrambleBytes(copy.data(), copy.size());
    bytes += static_cast<char>(copy.size());
    bytes += copy;
    return true;
}

void AppendByte(std::string& bytes, uint8_t value) {
    bytes += static_cast<char>(value);
}

// Lowest byte first: a price of 10 becomes 0A 00 00 00.
void AppendI32(std::string& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        AppendByte(bytes, static_cast<uint8_t>(bits >> shift));
    }
}

// The order of these calls is the file format. A refusal part way leaves half a record in `bytes`,
// which EncodeItemTable then drops.
bool AppendRecord(std::string& bytes, const ItemRecord& record) {
    if (!AppendString(bytes, record.name)) {
        return false;
    }
    AppendByte(bytes, record.type);
    AppendByte(bytes, record.subtype);
    if (!AppendString(bytes, record.pluginFile) || !AppendString(bytes, record.createExport) ||
        !AppendString(bytes, record.useExport)) {
        return false;
    }
    AppendI32(bytes, record.price);
    if (!AppendString(bytes, record.iconFile)) {
        return false;
    }
    AppendByte(bytes, record.iconSequence);
    return AppendString(bytes, record.text);
}

}  // namespace

std::optional<std::string> EncodeItemTable(const std::vector<ItemRecord>& records,
                                           std::string& error) {
    std::string bytes;
    for (const ItemRecord& record : records) {
        if (record.name == kItemTableEnd) {
            error = "an item may not be named END";
            return std::nullopt;
        }
        if (!AppendRecord(bytes, record)) {
            error = "item \"" + record.name + "\": a string longer than 255 bytes or holding 0";
            return std::nullopt;
        }
    }
    // The end mark is a bare name with no fields after it, so an item of that name would read as
    // the end.
    AppendString(bytes, std::string(kItemTableEnd));
    return bytes;
}

bool ReadItemTable(FILE* file, std::vector<ItemRecord>& records, long* damagedAt) {
    for (;;) {
        ItemRecord record;
        // Taken before the read moves the position, so that damage is reported at the start of its
        // record.
        const long start = std::ftell(file);
        switch (ReadItemRecord(file, record)) {
            case ItemRead::kRecord:
                // The `break` below leaves only the switch; the loop goes on with a fresh record.
                records.push_back(std::move(record));
                break;
            case ItemRead::kEnd:
                return true;
            case ItemRead::kDamaged:
                if (damagedAt != nullptr) {
                    *damagedAt = start;
                }
                return false;
        }
    }
}

}  // namespace velquin::tools
