// libFuzzer target for the object-table loader: any bytes load without harm,
// and a table that loads saves to bytes that load back to the same save. No
// plug-in is loaded, so no record gets handlers; the target frees the private
// blocks that the kinds would free.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/world/objects/game_object_table.h"
#include "tests/program/world/saved_table_bytes.h"

namespace {

// Stops after the last record: a loaded table may have a million handles.
void FreePrivateBlocks(velquin::GameObjectTable& table) {
    uint32_t left = table.LiveCount();
    for (uint32_t handle = 1; handle < table.Capacity() && left > 0; ++handle) {
        if (velquin::GameObject* record = table.Get(handle)) {
            std::free(record->privateData);
            record->privateData = nullptr;
            --left;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velquin::testing::LoadTableBytes;
    using velquin::testing::SavedTableBytes;
    velquin::GameObjectTable table;
    if (!LoadTableBytes(table, std::string(reinterpret_cast<const char*>(data), size))) {
        if (table.LiveCount() != 0) {
            std::abort();
        }
        return 0;
    }
    const std::string saved = SavedTableBytes(table);
    velquin::GameObjectTable again;
    const bool loadedAgain = LoadTableBytes(again, saved);
    const bool same = loadedAgain && SavedTableBytes(again) == saved;
    FreePrivateBlocks(table);
    FreePrivateBlocks(again);
    if (!same) {
        std::abort();
    }
    return 0;
}
