// The variable services: scope 1 is the settings table, every other scope the
// current game table. Without the table a write does nothing and a read gives
// the null answer.
#include "program/services/table/program_services.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

// Callers must check the result for null before use. The table is looked up afresh on each call
// and nothing is kept here, so each service works on whatever table is current at that moment.
VariableTable* TableOfScope(int32_t scope) {
    return scope == kSettingsScope ? SettingsVariables() : CurrentWorldTables().variables;
}

// A byte argument travels as a 32-bit value whose low byte counts.
uint8_t LowByte(int32_t value) {
    // The conversion keeps the value modulo 256: 257 becomes 1, -1 becomes 255, and 256 becomes 0,
    // so a nonzero argument can still end up as false.
    return static_cast<uint8_t>(value);
}

// Field must be the type the table stores for `type`, because the cast from the untyped pointer is
// unchecked. A missing table and a null answer from GetValue both give a zero Field, so callers
// cannot tell an absent variable from one that holds 0.
template <typename Field>
Field ReadField(int32_t scope, const char* name, VariableType type) {
    const VariableTable* table = TableOfScope(scope);
    const void* field = table != nullptr ? table->GetValue(name, type) : nullptr;
    return field != nullptr ? *static_cast<const Field*>(field) : Field{};
}

}  // namespace

void services::DeclareStringVariable(int32_t scope, const char* name, const char* value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->AddString(name, value);
    }
}

void services::DeclareIntVariable(int32_t scope, const char* name, int32_t value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->AddInt(name, value);
    }
}

void services::DeclareBoolVariable(int32_t scope, const char* name, int32_t value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->AddBool(name, LowByte(value));
    }
}

void services::DeclareFloatVariable(int32_t scope, const char* name, float value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->AddFloat(name, value);
    }
}

// Hands on the pointer that GetValue returns without copying the text, unlike the numeric getters,
// which return a copy of the value.
const char* services::GetStringVariable(int32_t scope, const char* name) {
    const VariableTable* table = TableOfScope(scope);
    return table != nullptr ? static_cast<const char*>(table->GetValue(name, kTextVariable))
                            : nullptr;
}

int32_t services::GetIntVariable(int32_t scope, const char* name) {
    return ReadField<int32_t>(scope, name, kIntVariable);
}

bool services::GetBoolVariable(int32_t scope, const char* name) {
    // Read as a byte and compared with 0, so a stored 2 counts as true just as 1 does.
    return ReadField<uint8_t>(scope, name, kBoolVariable) != 0;
}

float services::GetFloatVariable(int32_t scope, const char* name) {
    return ReadField<float>(scope, name, kFloatVariable);
}

void services::DeleteVariable(int32_t scope, const char* name) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->Delete(name);
    }
}

// Any scope number other than kSettingsScope, such as 0 or 7, empties the current game table, so a
// mistaken scope is not rejected.
void services::ClearVariables(int32_t scope, int32_t /*unused*/) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->Clear();
    }
}

void services::SetStringVariable(int32_t scope, const char* name, const char* value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->SetString(name, value);
    }
}

void services::SetIntVariable(int32_t scope, const char* name, int32_t value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->SetInt(name, value);
    }
}

void services::SetBoolVariable(int32_t scope, const char* name, int32_t value) {
    if (VariableTable* table = TableOfScope(scope)) {
        // Narrowed in the same way as in DeclareBoolVariable, so the same argument gives the same
        // byte through either service.
        table->SetBool(name, LowByte(value));
    }
}

void services::SetFloatVariable(int32_t scope, const char* name, float value) {
    if (VariableTable* table = TableOfScope(scope)) {
        table->SetFloat(name, value);
    }
}

}  // namespace velquin
