// BlockPool: storage for many objects of one size that come and go in
// bursts, such as the rows of a tree made and deleted by the thousand at
// every rebuild. Freed blocks go on a list and are handed out again first;
// new blocks are cut from chunks of 256, so making a row costs no call of the
// general allocator and deleting one returns nothing to it. The chunks are
// kept while the program runs: the pool holds what its busiest moment held.
//
// A class uses it through its own operator new and delete, with the pool
// sized for the class; a derived class of another size gets the general
// allocator. Used on the user-interface thread only. Under AddressSanitizer
// every block comes from the general allocator, so a block used after its
// object was deleted is still reported.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TORVEX_BLOCK_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVEX_BLOCK_POOL_PASS_THROUGH 1
#endif
#endif

template <std::size_t Size>
class BlockPool {
  public:
    static void* Take(std::size_t size) {
#ifdef TORVEX_BLOCK_POOL_PASS_THROUGH
        return ::operator new(size);
#else
        if (size != Size)
            return ::operator new(size);
        State& s = Get();
        if (s.free == nullptr)
            s.Refill();
        Block* block = s.free;
        s.free = block->next;
        return block;
#endif
    }
    static void Give(void* pointer, std::size_t size) noexcept {
#ifdef TORVEX_BLOCK_POOL_PASS_THROUGH
        ::operator delete(pointer);
        (void)size;
#else
        if (pointer == nullptr)
            return;
        if (size != Size) {
            ::operator delete(pointer);
            return;
        }
        State& s = Get();
        auto* block = static_cast<Block*>(pointer);
        block->next = s.free;
        s.free = block;
#endif
    }

  private:
    union Block {
        Block* next;
        alignas(std::max_align_t) unsigned char bytes[Size];
    };
    static constexpr std::size_t kChunk = 256;
    struct State {
        Block* free = nullptr;
        std::vector<std::unique_ptr<Block[]>> chunks;
        void Refill() {
            chunks.push_back(std::make_unique_for_overwrite<Block[]>(kChunk));
            Block* chunk = chunks.back().get();
            for (std::size_t i = kChunk; i-- > 0;) {
                chunk[i].next = free;
                free = &chunk[i];
            }
        }
    };
    // Made on first use and never destroyed: objects deleted while the
    // program ends (after static destructors ran) still give their blocks back.
    static State& Get() {
        static State* state = new State();
        return *state;
    }
};

// An allocator for containers that mostly stay small (a tree row's children
// list most often holds one or two rows): storage of up to Bytes comes from
// the pool of that size, larger storage from the general allocator.
template <typename T, std::size_t Bytes>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() noexcept = default;
    template <typename U>
    SmallBlockAllocator(const SmallBlockAllocator<U, Bytes>&) noexcept {}
    template <typename U>
    struct rebind {
        using other = SmallBlockAllocator<U, Bytes>;
    };
    T* allocate(std::size_t n) {
        if (n * sizeof(T) <= Bytes)
            return static_cast<T*>(BlockPool<Bytes>::Take(Bytes));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* pointer, std::size_t n) noexcept {
        if (n * sizeof(T) <= Bytes)
            BlockPool<Bytes>::Give(pointer, Bytes);
        else
            std::allocator<T>().deallocate(pointer, n);
    }
    template <typename U>
    bool operator==(const SmallBlockAllocator<U, Bytes>&) const noexcept {
        return true;
    }
};
