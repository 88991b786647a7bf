// libFuzzer target for the animation table loader: any bytes load without
// harm, a failed load leaves the table as it was, and a table that loads saves
// to bytes that load back to the same save. Without a display no sprite set
// loads, so the animations keep only their names.
#include <cstdint>
#include <memory>

#include "program/world/animations/animation_table.h"
#include "tests/program/world/table_load_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::AnimationTable table;
    auto kept = std::make_unique<velquin::Animation>();
    kept->Load("kept.npx");
    table.Add(std::move(kept));
    velquin::testing::CheckTableLoad(table, data, size);
    return 0;
}
