// The menu reader on any bytes: a file it takes writes back, in its own
// version, to bytes that read as the same menu and write again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "program/text/menus/menu_file.h"
#include "tools/menu/menu_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<velquin::MenuFile> menu =
        velquin::ReadMenuFile(std::span<const uint8_t>(data, size), "fuzz.mnu");
    if (!menu) {
        return 0;
    }
    std::string error;
    const std::optional<std::vector<uint8_t>> written =
        velquin::tools::EncodeMenuFile(*menu, menu->version, error);
    if (menu->version < 1) {
        if (written) {
            std::abort();
        }
        return 0;
    }
    if (!written) {
        std::abort();
    }
    const std::optional<velquin::MenuFile> again = velquin::ReadMenuFile(*written, "again.mnu");
    if (!again || *again != *menu) {
        std::abort();
    }
    const std::optional<std::vector<uint8_t>> rewritten =
        velquin::tools::EncodeMenuFile(*again, again->version, error);
    if (!rewritten || *rewritten != *written) {
        std::abort();
    }
    return 0;
}
