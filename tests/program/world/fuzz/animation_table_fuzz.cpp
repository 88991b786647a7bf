// libFuzzer target for the animation table loader: any bytes load without
// harm, a failed load leaves the table as it was, and a table that loads saves
// to bytes that load back to the same save. Without a display no sprite set
// loads, so the animations keep only their names.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "program/world/animation_table.h"
#include "saved_table_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velquin::testing::LoadTableBytes;
    using velquin::testing::SavedTableBytes;
    velquin::AnimationTable table;
    auto kept = std::make_unique<velquin::Animation>();
    kept->Load("kept.npx");
    table.Add(std::move(kept));
    const std::string before = SavedTableBytes(table);
    if (!LoadTableBytes(table, std::string(reinterpret_cast<const char*>(data), size))) {
        if (SavedTableBytes(table) != before) {
            std::abort();
        }
        return 0;
    }
    const std::string saved = SavedTableBytes(table);
    velquin::AnimationTable again;
    if (!LoadTableBytes(again, saved) || SavedTableBytes(again) != saved) {
        std::abort();
    }
    return 0;
}
