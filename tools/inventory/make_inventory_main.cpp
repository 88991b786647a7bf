// make_inventory <source.items> <inventory.cfg>: writes the item table from
// its readable source.
#include <cstdio>
#include <iostream>
#include <optional>

#include "tools/command_line/command_line.h"
#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_inventory", "usage: make_inventory <source.items> <inventory.cfg>\n");
    // Settles the count before the operands are read.
    line.ExpectCount(2, 2);
    const std::string& sourcePath = line.Operand(0);
    const std::string& tablePath = line.Operand(1);
    const std::optional<std::string> source = velquin::tools::ReadInputFile(sourcePath);
    if (!source) {
        return 1;
    }
    std::string error;
    const auto records = velquin::tools::ParseItemSource(*source, error);
    // A failed parse skips the encoding, so `error` holds the reason of whichever step failed and
    // one message serves both.
    const auto bytes = records ? velquin::tools::EncodeItemTable(*records, error) : std::nullopt;
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    // Reached only with the complete table in memory, so a source that is refused never touches
    // the table file.
    return velquin::tools::WriteOutputFile(tablePath, *bytes) ? 0 : 1;
}
