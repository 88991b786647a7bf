// Blocks of one size for the records that a world makes and frees by the
// thousand (names, variables): a freed block goes on a free stack and the next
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
    struct Block {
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
        if (free_.empty()) {
            AddSlab();
        }
        void* block = free_.back();
        free_.pop_back();
        return block;
    }

    // Room for every block was reserved with its slab: this never allocates.
    void GiveBlock(void* block) noexcept { free_.push_back(block); }

    // The free blocks are a stack of addresses beside the blocks rather than
    // a list through them: taking one reads no freed block, which after a
    // few loads lie scattered and are rarely in the cache. A new slab's
    // blocks are taken in address order.
    void AddSlab() {
        slabs_.push_back(std::make_unique<Block[]>(kBlocksPerSlab));
        free_.reserve(slabs_.size() * kBlocksPerSlab);
        Block* slab = slabs_.back().get();
        for (size_t i = kBlocksPerSlab; i-- > 0;) {
            free_.push_back(&slab[i]);
        }
    }

    std::vector<void*> free_;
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
