// Values by 64-bit key in one open-addressed array, probed linearly and kept
// at most half full, so that a look-up mostly touches a single slot. A key
// stays until the table is cleared; values may move when the table grows.
//
// Keys that differ only in their lowest bits (object handles one after the
// other, buckets one below the other) get neighbouring slots: a walk over
// such keys reads the array in order instead of all over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velquin {

template <typename Value>
class FlatTable {
  public:
    Value* Find(uint64_t key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    const Value* Find(uint64_t key) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const Slot& slot = slots_[SlotOf(key)];
        return slot.made ? &slot.value : nullptr;
    }
    // The key's value, made (value-initialised) on first use.
    Value& operator[](uint64_t key) {
        if (2 * (keys_ + 1) > slots_.size()) {
            Grow();
        }
        Slot& slot = slots_[SlotOf(key)];
        if (!slot.made) {
            slot.made = true;
            slot.key = key;
            ++keys_;
        }
        return slot.value;
    }
    size_t Size() const { return keys_; }
    void Clear() {
        slots_.clear();
        keys_ = 0;
    }
    template <typename Visit>
    void ForEach(Visit&& visit) {
        for (Slot& slot : slots_) {
            if (slot.made) {
                visit(slot.value);
            }
        }
    }

  private:
    static constexpr size_t kFirstSize = 64;
    // Keys are placed in runs of 2^kRunBits neighbours; a run fills at most
    // that many slots, which is what a collision of two runs costs.
    static constexpr int kRunBits = 4;
    static_assert(kFirstSize >= size_t{2} << kRunBits);

    struct Slot {
        uint64_t key = 0;
        bool made = false;
        Value value{};
    };

    static size_t Hash(uint64_t key) {
        uint64_t run = key >> kRunBits;
        run ^= run >> 29;
        run *= 0xbf58476d1ce4e5b9ULL;
        run ^= run >> 32;
        return static_cast<size_t>(run << kRunBits | (key & ((uint64_t{1} << kRunBits) - 1)));
    }
    size_t SlotOf(uint64_t key) const {
        const size_t mask = slots_.size() - 1;
        size_t slot = Hash(key) & mask;
        while (slots_[slot].made && slots_[slot].key != key) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }
    void Grow() {
        std::vector<Slot> old(std::max(kFirstSize, 2 * slots_.size()));
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.made) {
                slots_[SlotOf(slot.key)] = std::move(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    size_t keys_ = 0;
};

}  // namespace velquin
