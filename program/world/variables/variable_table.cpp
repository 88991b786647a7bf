/*
 * Stores named, typed variables in two structures that must always agree. The bucket chains own
 * the variables and fix the order in which they are saved; the index holds plain pointers to the
 * same variables and answers lookups by name. New variables enter both through Link, which refuses
 * a name already present, and Delete takes them out of both. A variable's name must not change
 * while it is linked, since its bucket and its index slot are derived from it. Load fills a
 * separate table and swaps it in on success.
 */
#include "program/world/variables/variable_table.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <utility>

#include "program/core/program_table.h"
#include "program/core/saved_file.h"

namespace velquin {
namespace {

// Names of equal length share a chain. This rule sets the saved order, which therefore does not
// depend on std::hash.
size_t BucketOf(std::string_view name) {
    return name.size() % VariableTable::kBucketCount;
}

bool IsEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// A name's length, the type and a one-byte value.
constexpr size_t kSmallestSaved = 4 + 4 + 1;

bool IsKnownType(uint32_t type) {
    return type <= kFloatVariable;
}

void WriteValue(SaveBuffer& out, const Variable& variable) {
    switch (variable.type) {
        case kTextVariable:
            // A text variable without a string is saved as an empty text, and ReadValue gives it
            // an empty string on loading.
            out.ScrambledText(variable.text ? std::string_view(*variable.text)
                                            : std::string_view());
            return;
        case kIntVariable:
            out.U32(static_cast<uint32_t>(variable.intValue));
            return;
        case kBoolVariable:
            out.Bytes(&variable.boolValue, 1);
            return;
        case kFloatVariable:
            // The float travels as its bit pattern, so it comes back exactly, without rounding
            // through text.
            out.U32(std::bit_cast<uint32_t>(variable.floatValue));
            return;
        default:
            return;
    }
}

void WriteVariable(SaveBuffer& out, const Variable& variable) {
    out.ScrambledText(variable.name);
    out.U32(static_cast<uint32_t>(variable.type));
    WriteValue(out, variable);
}

bool ReadValue(ByteReader& in, Variable& variable) {
    uint32_t word = 0;
    switch (variable.type) {
        case kTextVariable:
            variable.text.emplace();
            return ReadScrambledText(in, *variable.text);
        case kIntVariable:
            if (!ReadU32(in, word)) {
                return false;
            }
            variable.intValue = static_cast<int32_t>(word);
            return true;
        case kBoolVariable:
            return ReadBytes(in, &variable.boolValue, 1);
        default:
            if (!ReadU32(in, word)) {
                return false;
            }
            variable.floatValue = std::bit_cast<float>(word);
            return true;
    }
}

// Must be a power of two: the slot count grows from here by doubling, and HomeOf relies on that
// for its mask.
constexpr size_t kSmallestIndex = 16;

}  // namespace

size_t VariableIndex::HomeOf(std::string_view name) const {
    // The mask equals a remainder only for a power-of-two slot count. With no slots the
    // subtraction would wrap, so callers first make sure that the index has some.
    return std::hash<std::string_view>{}(name) & (slots_.size() - 1);
}

Variable* VariableIndex::Find(std::string_view name) const {
    if (count_ == 0) {
        return nullptr;
    }
    // The probe ends at the first empty slot. One always exists, because Reserve keeps at least
    // half of the slots free.
    for (size_t slot = HomeOf(name); slots_[slot] != nullptr; slot = Next(slot)) {
        if (slots_[slot]->name == name) {
            return slots_[slot];
        }
    }
    return nullptr;
}

bool VariableIndex::Insert(Variable* variable) {
    // Growing comes before HomeOf, because a new slot count changes every home slot. A refused
    // duplicate may therefore still have enlarged the index.
    Reserve(count_ + 1);
    size_t slot = HomeOf(variable->name);
    for (; slots_[slot] != nullptr; slot = Next(slot)) {
        if (slots_[slot]->name == variable->name) {
            return false;
        }
    }
    slots_[slot] = variable;
    ++count_;
    return true;
}

// Linear probing without tombstones: the entries after the freed slot that
// could not sit in their home slot move back into the gap.
void VariableIndex::Erase(const Variable* variable) {
    if (count_ == 0) {
        return;
    }
    size_t gap = HomeOf(variable->name);
    // Entries are matched by address, not by name, so a different variable of the same name would
    // not be removed.
    while (slots_[gap] != nullptr && slots_[gap] != variable) {
        gap = Next(gap);
    }
    if (slots_[gap] == nullptr) {
        return;
    }
    slots_[gap] = nullptr;
    --count_;
    for (size_t slot = Next(gap); slots_[slot] != nullptr; slot = Next(slot)) {
        const size_t home = HomeOf(slots_[slot]->name);
        // Whether `home` lies cyclically in (gap, slot]: then the entry stays.
        const bool staysPut =
            gap <= slot ? (gap < home && home <= slot) : (gap < home || home <= slot);
        // With the gap at 3, an entry in slot 4 whose home is 4 stays, while one in slot 5 whose
        // home is 3 moves to 3 and slot 5 becomes the gap. Left there, it would be lost to Find,
        // which stops at the empty slot 3. Across the end of 16 slots, with the gap at 15, an
        // entry in slot 1 stays for home 0 and moves for home 15.
        if (!staysPut) {
            slots_[gap] = slots_[slot];
            slots_[slot] = nullptr;
            gap = slot;
        }
    }
}

void VariableIndex::Clear() {
    slots_.clear();
    count_ = 0;
}

void VariableIndex::Reserve(size_t count) {
    // Eight entries fit 16 slots; a ninth needs 18 and doubles them to 32.
    if (count * 2 <= slots_.size()) {
        return;
    }
    size_t slotCount = std::max(kSmallestIndex, slots_.size());
    while (slotCount < count * 2) {
        slotCount *= 2;
    }
    Rehash(slotCount);
}

void VariableIndex::Rehash(size_t slotCount) {
    // The new empty slots must be in place before the loop, since Insert works on slots_ and
    // counts from 0 again. Its own Reserve call does not grow them further, as slotCount already
    // has room for all the old entries.
    std::vector<Variable*> old = std::exchange(slots_, std::vector<Variable*>(slotCount, nullptr));
    count_ = 0;
    for (Variable* variable : old) {
        if (variable != nullptr) {
            Insert(variable);
        }
    }
}

void VariableIndex::Swap(VariableIndex& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
}

VariableTable::~VariableTable() {
    Clear();
}

// The Add methods leave an existing variable alone, both value and type; the Set methods overwrite
// both. A null name does nothing in either.
void VariableTable::AddInt(const char* name, int32_t value) {
    if (Variable* variable = MakeUnlessExists(name, kIntVariable)) {
        variable->intValue = value;
    }
}

void VariableTable::AddFloat(const char* name, float value) {
    if (Variable* variable = MakeUnlessExists(name, kFloatVariable)) {
        variable->floatValue = value;
    }
}

void VariableTable::AddString(const char* name, const char* text) {
    if (Variable* variable = MakeUnlessExists(name, kTextVariable)) {
        variable->text.emplace(text == nullptr ? "" : text);
    }
}

void VariableTable::AddBool(const char* name, uint8_t value) {
    if (Variable* variable = MakeUnlessExists(name, kBoolVariable)) {
        variable->boolValue = value;
    }
}

void VariableTable::SetInt(const char* name, int32_t value) {
    if (Variable* variable = FindOrMake(name, kIntVariable)) {
        variable->intValue = value;
    }
}

void VariableTable::SetFloat(const char* name, float value) {
    if (Variable* variable = FindOrMake(name, kFloatVariable)) {
        variable->floatValue = value;
    }
}

void VariableTable::SetString(const char* name, const char* text) {
    Variable* existing = Find(name);
    if (existing == nullptr) {
        AddString(name, text);
        return;
    }
    existing->type = kTextVariable;
    // An empty text leaves an existing variable with no string, so GetValue answers null for it. A
    // variable newly made through AddString holds an empty string instead.
    existing->text.reset();
    if (!IsEmpty(text)) {
        existing->text.emplace(text);
    }
}

void VariableTable::SetBool(const char* name, uint8_t value) {
    if (Variable* variable = FindOrMake(name, kBoolVariable)) {
        variable->boolValue = value;
    }
}

const void* VariableTable::GetValue(const char* name, int32_t type) const {
    const Variable* variable = Find(name);
    if (variable == nullptr) {
        return nullptr;
    }
    // The type asked for picks the field, whatever type the variable has. The pointer leads into
    // the variable itself and ends with it; a text pointer also ends when the text is replaced.
    switch (type) {
        case kTextVariable:
            return variable->text ? variable->text->c_str() : nullptr;
        case kIntVariable:
            return &variable->intValue;
        case kBoolVariable:
            return &variable->boolValue;
        case kFloatVariable:
            return &variable->floatValue;
        default:
            return nullptr;
    }
}

void VariableTable::Delete(const char* name) {
    const Variable* variable = Find(name);
    if (variable == nullptr) {
        return;
    }
    std::unique_ptr<Variable>* link = &buckets_[BucketOf(variable->name)];
    // No test for the chain's end is needed: Find has shown that the variable is linked, and Link
    // chose the bucket by the same rule. Following the link rather than the variable lets the head
    // and later places be unlinked alike.
    while (link->get() != variable) {
        link = &(*link)->next;
    }
    // Must come before the unlinking, which destroys the variable: Erase still reads its name.
    index_.Erase(variable);
    *link = std::move((*link)->next);
    --count_;
}

// Chains are taken apart one variable at a time: a long chain must not
// recurse through the destructors.
void VariableTable::Clear() {
    for (std::unique_ptr<Variable>& bucket : buckets_) {
        while (bucket != nullptr) {
            // Taking the rest out first leaves the head with no successor, so the assignment below
            // destroys just one variable.
            std::unique_ptr<Variable> rest = std::move(bucket->next);
            bucket = std::move(rest);
        }
    }
    index_.Clear();
    count_ = 0;
}

void VariableTable::Save(SaveBuffer& out) const {
    out.U32(count_);
    // Link adds at the front, so a chain is written newest first: "ab" then "cd" are saved as
    // "cd", "ab". Loading links them in that order and leaves "ab" at the front.
    for (const std::unique_ptr<Variable>& bucket : buckets_) {
        for (const Variable* variable = bucket.get(); variable != nullptr;
             variable = variable->next.get()) {
            WriteVariable(out, *variable);
        }
    }
}

bool VariableTable::Load(ByteReader& in) {
    uint32_t count = 0;
    if (!ReadU32(in, count)) {
        return false;
    }
    // A failed read leaves this table untouched, since only the local one is filled. With 90 bytes
    // left, the reservation below is for at most 10 variables, however large the count.
    VariableTable loaded;
    // Each saved variable takes at least kSmallestSaved bytes, so a damaged
    // count reserves no more than the bytes could hold.
    loaded.index_.Reserve(std::min<size_t>(count, in.Remaining() / kSmallestSaved));
    for (uint32_t i = 0; i < count; ++i) {
        if (!loaded.ReadVariable(in)) {
            return false;
        }
    }
    // The former variables pass to the local table and are freed with it.
    Swap(loaded);
    return true;
}

Variable* VariableTable::Find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return index_.Find(name);
}

Variable* VariableTable::Link(std::unique_ptr<Variable> variable) {
    // The index decides first: on a duplicate nothing is linked, and the new variable is freed on
    // return while the existing one stays.
    if (!index_.Insert(variable.get())) {
        return nullptr;
    }
    std::unique_ptr<Variable>& bucket = buckets_[BucketOf(variable->name)];
    variable->next = std::move(bucket);
    bucket = std::move(variable);
    ++count_;
    return bucket.get();
}

Variable* VariableTable::MakeUnlessExists(const char* name, int32_t type) {
    if (name == nullptr) {
        return nullptr;
    }
    auto variable = std::make_unique<Variable>();
    variable->name = name;
    variable->type = type;
    return Link(std::move(variable));
}

Variable* VariableTable::FindOrMake(const char* name, int32_t type) {
    Variable* variable = Find(name);
    if (variable == nullptr) {
        return MakeUnlessExists(name, type);
    }
    // Only the type changes here; the caller then writes the field that belongs to it.
    variable->type = type;
    return variable;
}

// One saved variable; a second variable of a name already read is dropped.
bool VariableTable::ReadVariable(ByteReader& in) {
    auto variable = std::make_unique<Variable>();
    uint32_t type = 0;
    if (!ReadScrambledText(in, variable->name) || !ReadU32(in, type) || !IsKnownType(type)) {
        return false;
    }
    variable->type = static_cast<int32_t>(type);
    if (!ReadValue(in, *variable)) {
        return false;
    }
    // The result is ignored on purpose: the first variable of a name wins, and count_ may end
    // below the saved count.
    Link(std::move(variable));
    return true;
}

void VariableTable::Swap(VariableTable& other) {
    std::swap(buckets_, other.buckets_);
    // The index pointers stay valid, because the swap moves ownership and not the variables
    // themselves.
    index_.Swap(other.index_);
    std::swap(count_, other.count_);
}

VariableTable* SettingsVariables() {
    return ProgramTable<VariableTable>().get();
}

}  // namespace velquin
