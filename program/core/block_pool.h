// Blocks of one size for the records that a world makes and frees by the
// thousand (names, variables): a freed block goes on a free list and the next
// record of that size takes it, so that loading a saved game calls the heap
// once per slab instead of once per record.
//
// Slabs are kept for the life of the program; the pool serves the game's one
// thread. Built with AddressSanitizer, every record comes from the heap, so
// that the sanitizer still sees each one.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace velquin {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolBlocks = false;
#else
inline constexpr bool kPoolBlocks = true;
#endif

template <size_t Size, size_t Alignment>
class BlockPool {
  public:
    static void* Take() { return Instance().TakeBlock(); }
    static void Give(void* block) noexcept { Instance().GiveBlock(block); }

  private:
    union Block {
        Block* next;
        alignas(Alignment) unsigned char bytes[Size];
    };
    static constexpr size_t kBlocksPerSlab = 1024;

    // Never destroyed: records may still be freed while the program's static
    // state goes.
    static BlockPool& Instance() {
        static auto* pool = new BlockPool;
        return *pool;
    }

    void* TakeBlock() {
        if (free_ == nullptr) {
            AddSlab();
        }
        Block* block = free_;
        free_ = block->next;
        return block;
    }

    void GiveBlock(void* block) noexcept {
        auto* freed = static_cast<Block*>(block);
        freed->next = free_;
        free_ = freed;
    }

    // The slab's blocks go on the list in address order.
    void AddSlab() {
        slabs_.push_back(std::make_unique<Block[]>(kBlocksPerSlab));
        Block* slab = slabs_.back().get();
        for (size_t i = kBlocksPerSlab; i-- > 0;) {
            slab[i].next = free_;
            free_ = &slab[i];
        }
    }

    Block* free_ = nullptr;
    std::vector<std::unique_ptr<Block[]>> slabs_;
};

// A base that makes `new` and `delete` of T take and give back pool blocks.
template <typename T>
struct PooledRecord {
    static void* operator new(size_t size) {
        if (kPoolBlocks && size == sizeof(T)) {
            return BlockPool<sizeof(T), alignof(T)>::Take();
        }
        return ::operator new(size);
    }
    static void operator delete(void* block, size_t size) noexcept {
        if (kPoolBlocks && size == sizeof(T)) {
            BlockPool<sizeof(T), alignof(T)>::Give(block);
        } else {
            ::operator delete(block);
        }
    }
};

}  // namespace velquin
