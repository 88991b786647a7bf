// Names: texts that the program keeps for plug-ins and hands out as handles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "program/core/block_pool.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

// A text with a buffer of capacity + 1 bytes, or no text at all. A world
// makes and frees thousands of them per load: the records come from a pool.
class NameString : public PooledRecord<NameString> {
  public:
    // The largest capacity a name takes: larger requests and saved names are refused.
    static constexpr uint32_t kMaxCapacity = uint32_t{1} << 24;

    NameString() = default;
    // Short texts live in the record itself (see inline_).
    NameString(const NameString&) = delete;
    NameString& operator=(const NameString&) = delete;

    // A copy of the text, the capacity its length; null leaves the name
    // without text and the capacity as it was.
    void Assign(const char* text);
    // A zero-filled buffer of n + 1 bytes holding the text, cut to n bytes;
    // false (and nothing changed) above kMaxCapacity.
    bool Reserve(uint32_t capacity);
    // The text that the string substitution turned into `saved`, in a
    // zero-filled buffer of capacity + 1 bytes; false (and nothing changed)
    // when the text would hold a zero byte or the capacity is below its
    // length or above kMaxCapacity.
    bool AssignSaved(std::span<const uint8_t> saved, uint32_t capacity);
    // The text followed by the added one, the capacity raised to fit both;
    // false (and nothing changed) when that would pass kMaxCapacity.
    bool Append(const char* text);
    // Both texts exist and are equal byte for byte.
    bool Equals(const char* text) const;

    const char* Text() const { return text_; }
    uint32_t GetCapacity() const { return capacity_; }
    uint32_t GetLength() const;

  private:
    static constexpr uint32_t kInlineCapacity = 23;

    // Makes the buffer a zero-filled one of capacity + 1 bytes that begins
    // with `first` and then `second`; either may lie in the current buffer.
    void Rebuild(uint32_t capacity, std::string_view first, std::string_view second = {});

    // What reading a short name touches comes first, side by side: the
    // collision tests read the class names of thousands of objects per step.
    char* text_ = nullptr;
    // Names up to kInlineCapacity use this buffer and no allocation of their
    // own: a world holds thousands of short names.
    char inline_[kInlineCapacity + 1] = {};
    uint32_t capacity_ = 0;
    std::unique_ptr<char[]> heap_;
};

// Saved form of a name: u32 capacity, u32 length, the text's bytes through
// the string substitution. A capacity below the length, or a text holding a
// zero byte, marks a damaged entry.
class NameTable : public HandleTableOf<NameString> {
  public:
    // A name holding a copy of the text (no text for null).
    uint32_t AddText(const char* text);
    // The text of the handle; null without entry or text.
    const char* TextOf(uint32_t handle) const;

  protected:
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<NameString>& entry) override;
    void SaveEntry(const NameString& entry, SaveBuffer& out) const override;
};

}  // namespace velquin
