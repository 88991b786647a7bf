/*
 * Maps each text to an ascending list of handles, and each handle back to its map entry through a
 * slot. File and Forget change both sides together, so a slot with an entry means that the handle
 * is in that entry's list. This lets Forget find the list without knowing the old text.
 */
#include "program/world/objects/object_name_index.h"

#include <algorithm>

namespace velquin {

ObjectNameIndex::Slot& ObjectNameIndex::SlotOf(uint32_t handle) {
    if (handle >= slots_.size()) {
        slots_.resize(handle + 1);
    }
    return slots_[handle];
}

void ObjectNameIndex::File(uint32_t handle, const char* text) {
    // Makes filing a handle twice count once.
    Forget(handle);
    Slot& slot = SlotOf(handle);
    slot.filed = true;
    ++count_;
    if (text == nullptr) {
        return;
    }
    auto found = byText_.find(std::string_view(text));
    if (found == byText_.end()) {
        found = byText_.emplace(text, Handles{}).first;
    }
    Handles& handles = found->second;
    // Inserting at the lower bound keeps the order: 7 goes into {3, 9} as {3, 7, 9}.
    handles.insert(std::ranges::lower_bound(handles, handle), handle);
    slot.entry = &*found;
}

void ObjectNameIndex::Forget(uint32_t handle) {
    if (handle >= slots_.size() || !slots_[handle].filed) {
        return;
    }
    Slot& slot = slots_[handle];
    if (slot.entry != nullptr) {
        Handles& handles = slot.entry->second;
        // The emptied list stays in the map until Clear.
        handles.erase(std::ranges::lower_bound(handles, handle));
    }
    slot = {};
    --count_;
}

void ObjectNameIndex::Clear() {
    // Texts nobody carried since the last time go; the others keep their
    // lists' room, since the table refiles every object each step.
    std::erase_if(byText_, [](const auto& entry) { return entry.second.empty(); });
    for (auto& [text, handles] : byText_) {
        handles.clear();
    }
    // A slot left filed would send Forget searching a list that no longer holds its handle.
    std::ranges::fill(slots_, Slot{});
    count_ = 0;
}

bool ObjectNameIndex::IsFiledAs(uint32_t handle, const char* text) const {
    if (handle >= slots_.size() || !slots_[handle].filed) {
        return false;
    }
    const ByText::value_type* entry = slots_[handle].entry;
    // Null matches only a handle filed without text; "" is a text of its own.
    return entry != nullptr ? text != nullptr && entry->first == text : text == nullptr;
}

std::span<const uint32_t> ObjectNameIndex::FiledUnder(std::string_view text) const {
    const auto found = byText_.find(text);
    return found != byText_.end() ? std::span<const uint32_t>(found->second)
                                  : std::span<const uint32_t>();
}

}  // namespace velquin
