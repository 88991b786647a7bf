// dump_inventory <inventory.cfg>: prints the item table in its readable form.
#include <cstdio>
#include <iostream>
#include <memory>

#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: dump_inventory <inventory.cfg>\n";
        return 2;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(argv[1], "rb"), &std::fclose);
    if (file == nullptr) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::vector<velquin::ItemRecord> records;
    const bool whole = velquin::tools::ReadItemTable(file.get(), records);
    std::cout << velquin::tools::FormatItemSource(records);
    if (!whole) {
        std::cerr << argv[1] << ": damaged, or no END record\n";
        return 1;
    }
    return 0;
}
