/*
 * Keeps each text in a zero-terminated buffer, inside the record when short and on the heap
 * otherwise, and saves and loads such records as table entries. Changes that leave a text go
 * through Rebuild, which fills a new buffer before giving up the old one. The length is measured
 * up to the first zero byte, while the capacity is stored apart and may be larger.
 */
#include "program/world/tables/name_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "plugins/include/scramble.h"
#include "program/core/saved_file.h"

namespace velquin {
namespace {

uint32_t LengthOf(const char* text) {
    return text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

// Copies the text to `destination` and answers the byte after it; an empty
// text may have a null address.
char* Put(char* destination, std::string_view text) {
    if (!text.empty()) {
        std::memcpy(destination, text.data(), text.size());
    }
    return destination + text.size();
}

}  // namespace

void NameString::Rebuild(uint32_t capacity, std::string_view first, std::string_view second) {
    // Capacity 23 still fits the 24 bytes of inline_ with its closing zero; 24 goes to the heap.
    if (capacity <= kInlineCapacity) {
        // Built aside first: the texts may lie in the inline buffer itself.
        char built[kInlineCapacity + 1] = {};
        Put(Put(built, first), second);
        std::memcpy(inline_, built, sizeof built);
        heap_.reset();
        text_ = inline_;
    } else {
        // heap_ keeps the old buffer until both texts are copied, since either may point into it.
        auto buffer = std::make_unique<char[]>(size_t{capacity} + 1);
        Put(Put(buffer.get(), first), second);
        heap_ = std::move(buffer);
        text_ = heap_.get();
    }
    capacity_ = capacity;
}

void NameString::Assign(const char* text) {
    if (text == nullptr) {
        heap_.reset();
        text_ = nullptr;
        return;
    }
    const uint32_t length = LengthOf(text);
    Rebuild(length, {text, length});
}

bool NameString::Reserve(uint32_t capacity) {
    if (capacity > kMaxCapacity) {
        return false;
    }
    // A name without text becomes an empty text here. For "abcdef" and capacity 3 the length
    // passed is min(6, 3) = 3, leaving "abc".
    Rebuild(capacity, {text_, std::min(GetLength(), capacity)});
    return true;
}

bool NameString::AssignSaved(std::span<const uint8_t> saved, uint32_t capacity) {
    const auto length = static_cast<uint32_t>(saved.size());
    if (capacity < length || capacity > kMaxCapacity ||
        std::ranges::find(saved, uint8_t{0}) != saved.end()) {
        return false;
    }
    Rebuild(capacity, {reinterpret_cast<const char*>(saved.data()), length});
    // The substitution runs in place over the copied bytes only, so the zero fill after them
    // stays.
    ScrambleBytes(text_, length);
    return true;
}

bool NameString::Append(const char* text) {
    const uint32_t length = GetLength();
    const uint32_t added = LengthOf(text);
    if (uint64_t{length} + added > kMaxCapacity) {
        return false;
    }
    // A larger capacity is kept: 3 bytes plus 2 leave a capacity of 10 alone but raise one of 3 to
    // 5.
    Rebuild(std::max(capacity_, length + added), {text_, length}, {text, added});
    return true;
}

bool NameString::Equals(const char* text) const {
    return text != nullptr && text_ != nullptr && std::strcmp(text, text_) == 0;
}

uint32_t NameString::GetLength() const {
    return LengthOf(text_);
}

uint32_t NameTable::AddText(const char* text) {
    auto name = std::make_unique<NameString>();
    name->Assign(text);
    return Add(std::move(name));
}

const char* NameTable::TextOf(uint32_t handle) const {
    const NameString* name = Get(handle);
    return name != nullptr ? name->Text() : nullptr;
}

bool NameTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<NameString>& entry) {
    uint32_t capacity = 0;
    uint32_t length = 0;
    if (!ReadU32(in, capacity) || !ReadU32(in, length)) {
        return false;
    }
    const std::span<const uint8_t> saved = in.Bytes(length);
    auto name = std::make_unique<NameString>();
    if (!in.Ok() || !name->AssignSaved(saved, capacity)) {
        return false;
    }
    entry = std::move(name);
    return true;
}

void NameTable::SaveEntry(const NameString& entry, SaveBuffer& out) const {
    const char* text = entry.Text();
    out.U32(entry.GetCapacity());
    // A name without text is written as an empty one, so it loads with an empty text instead of
    // none.
    out.ScrambledText(text != nullptr ? text : "");
}

}  // namespace velquin
