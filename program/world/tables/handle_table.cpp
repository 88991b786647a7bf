#include "program/world/tables/handle_table.h"

#include "os/system/debug_log.h"
#include "program/core/saved_file.h"

namespace velquin {

HandleTable::HandleTable() {
    Resize(kInitialCapacity);
}

uint32_t HandleTable::AddEntry(void* entry) {
    if (entry == nullptr) {
        return 0;
    }
    if (freeCount_ < 2) {
        if (capacity_ > kMaxCapacity / 2) {
            return 0;
        }
        Resize(capacity_ * 2);
    }
    const uint32_t handle = free_[--freeCount_];
    if (entries_[handle] != nullptr) {
        return 0;
    }
    entries_[handle] = entry;
    ++live_;
    return handle;
}

void HandleTable::Remove(uint32_t handle) {
    void* entry = EntryAt(handle);
    if (entry == nullptr) {
        return;
    }
    // Emptied first: destroying an entry may call back into the table (a kind's
    // Destroy removes or makes other objects, or asks to remove itself again).
    entries_[handle] = nullptr;
    --live_;
    const uint64_t rebuilds = rebuilds_;
    DeleteEntry(entry);
    // A rebuild during the destruction has listed the handle already.
    if (rebuilds == rebuilds_ && entries_[handle] == nullptr) {
        FreeHandle(handle);
    }
}

void HandleTable::FreeHandle(uint32_t handle) {
    if (freeCount_ < capacity_) {
        free_[freeCount_++] = handle;
    }
}

bool HandleTable::Clear() {
    for (int pass = 0; pass < kMaxClearPasses; ++pass) {
        // The capacity is read anew: entries made while others are destroyed,
        // above the current handle, go in the same pass.
        for (uint32_t handle = 1; handle < capacity_ && live_ > 0; ++handle) {
            Remove(handle);
        }
        if (live_ == 0) {
            return true;
        }
    }
    os::DebugLog("Handle table not emptied: its entries make new ones as they are destroyed\n");
    return false;
}

void HandleTable::Resize(uint32_t capacity) {
    entries_.resize(capacity, nullptr);
    free_.resize(capacity);
    capacity_ = capacity;
    RebuildFreeList();
}

void HandleTable::RebuildFreeList() {
    freeCount_ = 0;
    for (uint32_t handle = 1; handle < capacity_; ++handle) {
        if (entries_[handle] == nullptr) {
            free_[freeCount_++] = handle;
        }
    }
    live_ = capacity_ - 1 - freeCount_;
    ++rebuilds_;
}

void HandleTable::Save(SaveBuffer& out) const {
    out.U32(capacity_);
    out.U32(LiveCount());
    uint32_t written = 0;
    for (uint32_t handle = 1; handle < capacity_ && written < live_; ++handle) {
        if (entries_[handle] == nullptr) {
            continue;
        }
        out.U32(handle);
        WriteEntry(entries_[handle], out);
        ++written;
    }
}

bool HandleTable::Load(ByteReader& in) {
    uint32_t capacity = 0;
    uint32_t count = 0;
    if (!ReadU32(in, capacity) || !ReadU32(in, count) || capacity < kInitialCapacity ||
        capacity > kMaxCapacity || count >= capacity) {
        return false;
    }
    std::vector<void*> loaded(capacity, nullptr);
    // Live entries that the loaded ones replaced would be lost without their
    // Destroy: a table that does not empty is not loaded.
    if (!ReadEntries(in, count, loaded) || !Clear()) {
        for (void* entry : loaded) {
            if (entry != nullptr) {
                DiscardEntry(entry);
            }
        }
        return false;
    }
    Install(std::move(loaded));
    return true;
}

bool HandleTable::TakeEntries(HandleTable& from) {
    if (!Clear()) {
        return false;
    }
    Install(std::move(from.entries_));
    from.entries_.clear();
    from.Resize(kInitialCapacity);
    return true;
}

void HandleTable::Install(std::vector<void*> entries) {
    entries_ = std::move(entries);
    capacity_ = static_cast<uint32_t>(entries_.size());
    free_.assign(capacity_, 0);
    RebuildFreeList();
}

bool HandleTable::ReadEntries(ByteReader& in, uint32_t count, std::vector<void*>& loaded) {
    const uint32_t capacity = static_cast<uint32_t>(loaded.size());
    std::vector<bool> seen(capacity, false);
    StartLoad();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t handle = 0;
        if (!ReadU32(in, handle) || handle == 0 || handle >= capacity || seen[handle]) {
            return false;
        }
        seen[handle] = true;
        if (!ReadEntry(in, handle, loaded[handle])) {
            return false;
        }
    }
    return true;
}

}  // namespace velquin
