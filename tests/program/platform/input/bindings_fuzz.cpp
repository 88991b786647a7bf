// libFuzzer target for the bindings file reader: any bytes are read without
// harm, and whatever reads cleanly writes back to a file that reads the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "program/main/service_tables.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/key_bindings.h"

namespace {

FILE* FileOf(const uint8_t* data, size_t size) {
    FILE* file = std::tmpfile();
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::rewind(file);
    }
    return file;
}

bool SameBindings(const velquin::ActionBindings& a, const velquin::ActionBindings& b) {
    for (int action = 0; action < velquin::kActionCount; ++action) {
        if (a.counts[action] != b.counts[action]) {
            return false;
        }
        for (int slot = 0; slot < a.counts[action]; ++slot) {
            if (a.codes[action][slot] != b.codes[action][slot] ||
                std::strcmp(a.keyNames[action][slot], b.keyNames[action][slot]) != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Bindings name their actions through the settings variables.
    velquin::CreateServiceTables();
    velquin::DeclareActionVariables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = FileOf(data, size);
    if (file == nullptr) {
        return 0;
    }
    velquin::ActionBindings read;
    bool clean = velquin::ReadBindings(file, "fuzzed.cfg", read);
    std::fclose(file);
    if (!clean) {
        return 0;
    }
    FILE* written = std::tmpfile();
    if (written == nullptr || !velquin::WriteBindings(written, read)) {
        std::abort();
    }
    std::rewind(written);
    velquin::ActionBindings again;
    if (!velquin::ReadBindings(written, "written.cfg", again) || !SameBindings(read, again)) {
        std::abort();
    }
    std::fclose(written);
    return 0;
}
