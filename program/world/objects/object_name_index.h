// Which objects carry each name, for one of a record's two names (its class
// or its instance): the table's searches by name read a short list instead
// of every record. It is a cache of what the records said when they were
// filed; the table keeps it up to date and checks what it hands out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquin {

class ObjectNameIndex {
  public:
    // Files the handle under the text (under none for null), taking it out
    // of where it was filed before.
    void File(uint32_t handle, const char* text);
    void Forget(uint32_t handle);
    void Clear();

    // Whether the handle is filed under that text. Texts, not name handles:
    // a released name's handle comes back with another text.
    bool IsFiledAs(uint32_t handle, const char* text) const;
    // The handles filed under the text, ascending.
    std::span<const uint32_t> FiledUnder(std::string_view text) const;
    // How many handles are filed, with a text or without.
    uint32_t Count() const { return count_; }

  private:
    using Handles = std::vector<uint32_t>;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // Node-based, so the entries the slots point to stay where they are.
    using ByText = std::unordered_map<std::string, Handles, TextHash, std::equal_to<>>;
    struct Slot {
        bool filed = false;
        ByText::value_type* entry = nullptr;  // null: filed under no text
    };

    Slot& SlotOf(uint32_t handle);

    ByText byText_;
    std::vector<Slot> slots_;
    uint32_t count_ = 0;
};

}  // namespace velquin
