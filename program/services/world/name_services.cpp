// The name services: handles of the current name table, except GetWorldName,
// which reads the play mode's own. A handle without entry answers 0 or does
// nothing; a capacity below 0 or beyond a name's largest is refused.
#include "program/core/program_state.h"
#include "program/services/table/program_services.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

NameString* CurrentName(uint32_t name) {
    NameTable* names = CurrentWorldTables().names;
    return names != nullptr ? names->Get(name) : nullptr;
}

// Takes the name over in either case: the table owns it from here, or, without a table, it is
// deleted on return and the answer is 0.
uint32_t AddToCurrent(std::unique_ptr<NameString> name) {
    NameTable* names = CurrentWorldTables().names;
    return names != nullptr ? names->Add(std::move(name)) : 0;
}

// Both ends are allowed, 0 and kMaxCapacity. The sign is tested before the cast, which would turn
// -1 into 4294967295.
bool IsTakenCapacity(int32_t capacity) {
    return capacity >= 0 && static_cast<uint32_t>(capacity) <= NameString::kMaxCapacity;
}

}  // namespace

uint32_t services::AddName(const char* text) {
    auto name = std::make_unique<NameString>();
    name->Assign(text);
    return AddToCurrent(std::move(name));
}

void services::ReleaseName(uint32_t name) {
    if (NameTable* names = CurrentWorldTables().names) {
        names->Remove(name);
    }
}

// Both names must exist before anything is changed. Success is reported by giving back the
// destination's handle, not a new one.
uint32_t services::AppendName(uint32_t destination, uint32_t source) {
    NameString* target = CurrentName(destination);
    const NameString* added = CurrentName(source);
    if (target == nullptr || added == nullptr) {
        return 0;
    }
    target->Append(added->Text());
    return destination;
}

const char* services::GetName(uint32_t name) {
    const NameString* entry = CurrentName(name);
    return entry != nullptr ? entry->Text() : nullptr;
}

// A missing source does not end the call: AddName then runs with null text, so the answer can
// still be the handle of a new entry.
uint32_t services::CopyName(uint32_t name) {
    const NameString* source = CurrentName(name);
    return AddName(source != nullptr ? source->Text() : nullptr);
}

// A missing name equals nothing, not even another missing one: two handles without entries give
// false.
bool services::NamesEqual(uint32_t a, uint32_t b) {
    const NameString* first = CurrentName(a);
    const NameString* second = CurrentName(b);
    return first != nullptr && second != nullptr && first->Equals(second->Text());
}

// The capacity is checked first, so a refused one leaves no entry behind.
uint32_t services::AddNameBuffer(int32_t capacity) {
    if (!IsTakenCapacity(capacity)) {
        return 0;
    }
    auto name = std::make_unique<NameString>();
    name->Reserve(static_cast<uint32_t>(capacity));
    return AddToCurrent(std::move(name));
}

int32_t services::GetNameCapacity(uint32_t name) {
    const NameString* entry = CurrentName(name);
    return entry != nullptr ? static_cast<int32_t>(entry->GetCapacity()) : 0;
}

// A refused capacity leaves the name as it was and is not reported; GetNameCapacity shows what the
// name holds.
void services::ReserveName(uint32_t name, int32_t capacity) {
    NameString* entry = CurrentName(name);
    if (entry != nullptr && IsTakenCapacity(capacity)) {
        entry->Reserve(static_cast<uint32_t>(capacity));
    }
}

const char* services::GetWorldName(uint32_t name) {
    // Read from the program state and not through CurrentWorldTables, so the handle means the same
    // name whichever tables are current.
    const WorldTables* world = Program().playTables;
    return world != nullptr && world->names != nullptr ? world->names->TextOf(name) : nullptr;
}

}  // namespace velquin
