// libFuzzer target for the message and queue table loaders, read one after
// the other as a saved game holds them: any bytes load without harm, a failed
// load leaves its table as it was, and each table that loads saves to bytes
// that load back to the same save.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "program/world/objects/message_queue.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/world/saved_table_bytes.h"

namespace {

using velquin::testing::LoadTableBytes;
using velquin::testing::SavedTableBytes;

// Loads the next table from the file; aborts when a failed load changed the
// table or a loaded one does not survive a save and a load.
template <typename Table>
void LoadChecked(Table& table, velquin::ByteReader& in) {
    const std::string before = SavedTableBytes(table);
    if (!table.Load(in)) {
        if (SavedTableBytes(table) != before) {
            std::abort();
        }
        return;
    }
    const std::string saved = SavedTableBytes(table);
    Table again;
    if (!LoadTableBytes(again, saved) || SavedTableBytes(again) != saved) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::MessageTable messages;
    velquin::MessageQueueTable queues;
    velquin::CurrentWorldTables().messages = &messages;
    velquin::CurrentWorldTables().queues = &queues;
    velquin::testing::ReadFromBytes(std::string(reinterpret_cast<const char*>(data), size),
                                    [&messages, &queues](velquin::ByteReader& in) {
                                        LoadChecked(messages, in);
                                        LoadChecked(queues, in);
                                        return true;
                                    });
    // Releasing the queues removes the messages they name, as in the world.
    queues.Clear();
    velquin::CurrentWorldTables() = {};
    return 0;
}
