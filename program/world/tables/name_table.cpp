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

std::unique_ptr<char[]> ZeroedBuffer(uint32_t capacity) {
    return std::make_unique<char[]>(size_t{capacity} + 1);
}

// memcpy that takes a null source when there is nothing to copy.
void CopyText(char* destination, const char* source, uint32_t length) {
    if (length > 0) {
        std::memcpy(destination, source, length);
    }
}

}  // namespace

void NameString::TakeBuffer(std::unique_ptr<char[]> buffer, uint32_t capacity) {
    text_ = std::move(buffer);
    capacity_ = capacity;
}

void NameString::Assign(const char* text) {
    if (text == nullptr) {
        text_.reset();
        return;
    }
    const uint32_t length = LengthOf(text);
    std::unique_ptr<char[]> buffer = ZeroedBuffer(length);
    CopyText(buffer.get(), text, length);
    TakeBuffer(std::move(buffer), length);
}

bool NameString::Reserve(uint32_t capacity) {
    if (capacity > kMaxCapacity) {
        return false;
    }
    std::unique_ptr<char[]> buffer = ZeroedBuffer(capacity);
    CopyText(buffer.get(), text_.get(), std::min(GetLength(), capacity));
    TakeBuffer(std::move(buffer), capacity);
    return true;
}

bool NameString::AssignSaved(std::span<const uint8_t> saved, uint32_t capacity) {
    const auto length = static_cast<uint32_t>(saved.size());
    if (capacity < length || capacity > kMaxCapacity ||
        std::ranges::find(saved, uint8_t{0}) != saved.end()) {
        return false;
    }
    std::unique_ptr<char[]> buffer = ZeroedBuffer(capacity);
    CopyText(buffer.get(), reinterpret_cast<const char*>(saved.data()), length);
    ScrambleBytes(buffer.get(), length);
    TakeBuffer(std::move(buffer), capacity);
    return true;
}

bool NameString::Append(const char* text) {
    const uint32_t length = GetLength();
    const uint32_t added = LengthOf(text);
    if (uint64_t{length} + added > kMaxCapacity) {
        return false;
    }
    const uint32_t capacity = std::max(capacity_, length + added);
    std::unique_ptr<char[]> buffer = ZeroedBuffer(capacity);
    CopyText(buffer.get(), text_.get(), length);
    CopyText(buffer.get() + length, text, added);
    TakeBuffer(std::move(buffer), capacity);
    return true;
}

bool NameString::Equals(const char* text) const {
    return text != nullptr && text_ != nullptr && std::strcmp(text, text_.get()) == 0;
}

uint32_t NameString::GetLength() const {
    return LengthOf(text_.get());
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
    out.ScrambledText(text != nullptr ? text : "");
}

}  // namespace velquin
