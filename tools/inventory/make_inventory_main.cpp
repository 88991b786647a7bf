// make_inventory <source.items> <inventory.cfg>: writes the item table from
// its readable source.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/inventory/item_source.h"
#include "tools/inventory/item_table_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_inventory <source.items> <inventory.cfg>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream source;
    source << input.rdbuf();
    std::string error;
    const auto records = velquin::tools::ParseItemSource(source.str(), error);
    const auto bytes = records ? velquin::tools::EncodeItemTable(*records, error) : std::nullopt;
    if (!bytes) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << *bytes;
    output.close();
    if (!output) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
