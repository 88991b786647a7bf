// dump_inventory <inventory.cfg>: prints the item table in its readable form,
// every whole record up to the first damage.
#include <cstdio>
#include <iostream>
#include <memory>

#include "tools/command_line/command_line.h"
#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "dump_inventory",
                                           "usage: dump_inventory <inventory.cfg>\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    // The deleter closes the file on each return, and unique_ptr does not call it when fopen gave
    // null.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    std::vector<velquin::ItemRecord> records;
    long damagedAt = 0;
    // The result is kept, not tested at once, because the records read before the damage are still
    // worth printing.
    const bool whole = velquin::tools::ReadItemTable(file.get(), records, &damagedAt);
    std::cout << velquin::tools::FormatItemSource(records);
    if (!whole) {
        // The table is already on standard output; the message goes to standard error, and the
        // status of 1 marks the output as partial.
        std::cerr << path << ": damaged at byte " << damagedAt
                  << ": a record cut short or holding a zero byte, or no END record\n";
        return 1;
    }
    return 0;
}
