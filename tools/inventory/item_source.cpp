/*
 * Converts item records from their readable text and back. ParseItemSource walks the lines, skips
 * blank ones and comments, and gives the rest to ParseLine, which either opens a record for a
 * bracketed name or has SetField fill the record opened last. The growing list of records is the
 * only state, so an item's name must stand before its values. A failure passes up as a reason,
 * gets its line number and discards the records read so far. FormatItemSource writes the keys that
 * SetField knows, so the two must change together.
 */
#include "tools/inventory/item_source.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace velquin::tools {
namespace {

// Removing '\r' as well lets files with Windows line endings through. Text of blanks only gives an
// empty view.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value may be overwritten even when the answer is false, so callers pass a local and copy it
// on success. Reading into 64 bits lets the range test see a number too large for the field:
// 3000000000 is refused as a price, not wrapped.
bool ParseNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end && value >= low && value <= high;
}

// For "300" the number is read but lies above 255, so the field keeps its old value.
bool SetByte(std::string_view text, uint8_t& field) {
    int64_t value = 0;
    if (!ParseNumber(text, 0, 255, value)) {
        return false;
    }
    field = static_cast<uint8_t>(value);
    return true;
}

bool SetPrice(std::string_view text, int32_t& field) {
    int64_t value = 0;
    if (!ParseNumber(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     value)) {
        return false;
    }
    field = static_cast<int32_t>(value);
    return true;
}

// Sets the field the key names; false for an unknown key or a bad number.
bool SetField(ItemRecord& record, std::string_view key, std::string_view value) {
    if (key == "type") {
        return SetByte(value, record.type);
    }
    if (key == "subtype") {
        return SetByte(value, record.subtype);
    }
    if (key == "sequence") {
        return SetByte(value, record.iconSequence);
    }
    if (key == "price") {
        return SetPrice(value, record.price);
    }
    // The text keys differ only in their target, so the key picks the string to fill, and null
    // stands for an unknown key. Any value is accepted, an empty one too, and a repeated key
    // replaces the earlier value.
    std::string* text = key == "plugin"   ? &record.pluginFile
                        : key == "create" ? &record.createExport
                        : key == "use"    ? &record.useExport
                        : key == "icon"   ? &record.iconFile
                        : key == "text"   ? &record.text
                                          : nullptr;
    if (text == nullptr) {
        return false;
    }
    *text = value;
    return true;
}

// Reads one meaningful line into the records; the reason when it fails.
std::optional<std::string> ParseLine(std::string_view line, std::vector<ItemRecord>& records) {
    // The line must not be empty here; ParseItemSource has already skipped such lines.
    if (line.front() == '[') {
        // The size test refuses "[]", an item without a name.
        if (line.back() != ']' || line.size() < 3) {
            return "an item name in brackets expected";
        }
        // "[Axe]" has 5 characters, so 3 are taken from position 1. A name used twice opens a
        // second record; the two are not merged.
        records.emplace_back().name = line.substr(1, line.size() - 2);
        return std::nullopt;
    }
    // The first '=' divides the line, so a value may contain more of them: "text = a=b" gives the
    // value "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "\"key = value\" expected";
    }
    if (records.empty()) {
        return "a value before the first item";
    }
    if (!SetField(records.back(), Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)))) {
        return "unknown key or bad number";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ItemRecord>> ParseItemSource(std::string_view source,
                                                       std::string& error) {
    std::vector<ItemRecord> records;
    size_t lineNumber = 0;
    while (!source.empty()) {
        // Counted before blank lines and comments are skipped, so that the number in an error
        // matches the file.
        ++lineNumber;
        const size_t end = source.find('\n');
        const std::string_view line = Trim(source.substr(0, end));
        // The last line may have no '\n'. Adding 1 to npos would give 0 and read the same line
        // again without end, so the source is emptied instead.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (std::optional<std::string> reason = ParseLine(line, records)) {
            error = "line " + std::to_string(lineNumber) + ": " + *reason;
            return std::nullopt;
        }
    }
    return records;
}

std::string FormatItemSource(const std::vector<ItemRecord>& records) {
    std::string text;
    for (const ItemRecord& record : records) {
        text += "[" + record.name + "]\n";
        // to_string takes the byte fields as numbers; appended directly, they would become single
        // characters.
        text += "type = " + std::to_string(record.type) + "\n";
        text += "subtype = " + std::to_string(record.subtype) + "\n";
        text += "plugin = " + record.pluginFile + "\n";
        text += "create = " + record.createExport + "\n";
        text += "use = " + record.useExport + "\n";
        text += "price = " + std::to_string(record.price) + "\n";
        text += "icon = " + record.iconFile + "\n";
        text += "sequence = " + std::to_string(record.iconSequence) + "\n";
        text += "text = " + record.text + "\n";
    }
    return text;
}

}  // namespace velquin::tools
