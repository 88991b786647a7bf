// Named variables of the game and of the settings: a name maps to a typed
// value (text, integer, bool or float). Names are case-sensitive and kept in
// 256 buckets chosen by the name's length.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/core/block_pool.h"

namespace velquin {

class ByteReader;
class SaveBuffer;

// The type of a variable, and the field that GetValue answers with.
enum VariableType : int32_t {
    kTextVariable = 0,
    kIntVariable = 1,
    kBoolVariable = 2,
    kFloatVariable = 3,
};

// Every variable holds all four fields; its type says which one it was last
// made or set with. Changing the type keeps the other fields. The records
// come from a pool: a world makes and frees thousands of them per load.
struct Variable : PooledRecord<Variable> {
    std::unique_ptr<Variable> next;
    std::string name;
    std::optional<std::string> text;
    int32_t intValue = 0;
    uint8_t boolValue = 0;
    float floatValue = 0.0f;
    int32_t type = kTextVariable;
};

// Finds a variable by its name without an allocation of its own per
// variable: open addressing over pointers to the variables, whose names are
// the keys. It owns nothing.
class VariableIndex {
  public:
    Variable* Find(std::string_view name) const;
    // False, and nothing added, when a variable of that name is in already.
    bool Insert(Variable* variable);
    void Erase(const Variable* variable);
    void Clear();
    // Room for that many variables without growing.
    void Reserve(size_t count);
    void Swap(VariableIndex& other) noexcept;

  private:
    size_t HomeOf(std::string_view name) const;
    size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
    void Rehash(size_t slotCount);

    // A power of two in size, at most half full; null marks a free slot.
    std::vector<Variable*> slots_;
    size_t count_ = 0;
};

class VariableTable {
  public:
    static constexpr size_t kBucketCount = 256;

    VariableTable() = default;
    ~VariableTable();
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    // Make the variable with that type and value unless the name exists; an
    // existing variable keeps its value and type. A null name makes nothing, a
    // null text counts as an empty one.
    void AddInt(const char* name, int32_t value);
    void AddFloat(const char* name, float value);
    void AddString(const char* name, const char* text);
    void AddBool(const char* name, uint8_t value);

    // Set the value and the type of an existing variable, or make it as the
    // matching Add does. Setting an existing variable to an empty text leaves
    // it without text.
    void SetInt(const char* name, int32_t value);
    void SetFloat(const char* name, float value);
    void SetString(const char* name, const char* text);
    void SetBool(const char* name, uint8_t value);

    // The field of the requested type, whatever the variable's own type: for
    // text the text itself (null without one), otherwise the field's address.
    // Null for a missing name or a type above 3.
    const void* GetValue(const char* name, int32_t type) const;

    void Delete(const char* name);
    void Clear();
    uint32_t Count() const { return count_; }

    // The saved form: a count, then the variables bucket by bucket, names and
    // texts passed through the string substitution. Load reads from the
    // file's current position and replaces the table's contents only when the
    // whole table reads back sound; otherwise the table stays as it was.
    void Save(SaveBuffer& out) const;
    bool Load(ByteReader& in);
    // Exchanges the contents of the two tables.
    void Swap(VariableTable& other);

  private:
    Variable* Find(const char* name) const;
    // Puts the variable at the front of its bucket; drops it and answers null
    // when its name exists already.
    Variable* Link(std::unique_ptr<Variable> variable);
    Variable* MakeUnlessExists(const char* name, int32_t type);
    Variable* FindOrMake(const char* name, int32_t type);
    bool ReadVariable(ByteReader& in);

    // The buckets own the variables and give the saved order; the index finds a
    // name without walking a chain, so that many names of one length (a long
    // chain) stay quick to load and look up.
    std::array<std::unique_ptr<Variable>, kBucketCount> buckets_;
    VariableIndex index_;
    uint32_t count_ = 0;
};

// The settings variables (scope 1), one table for the whole program; null
// before start-up and after shut-down.
VariableTable* SettingsVariables();

}  // namespace velquin
