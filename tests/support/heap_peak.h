// Counts every allocation of the test program that includes this header, so a
// test can see the most heap a call held at one moment. It replaces the global
// operator new and delete (their nothrow forms too): include it in exactly one
// source file of a program.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace torvex::test {

inline std::atomic<std::size_t> gHeapLive{0};
inline std::atomic<std::size_t> gHeapPeak{0};

// Measures the heap a scope takes beyond what was held when it began.
class HeapPeak {
  public:
    HeapPeak() : base_(gHeapLive.load()) { gHeapPeak = base_; }
    // The most held at one moment since construction, less what was held before.
    std::size_t Bytes() const { return gHeapPeak.load() - base_; }

  private:
    std::size_t base_;
};

}  // namespace torvex::test

void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t live = torvex::test::gHeapLive += malloc_usable_size(p);
    std::size_t peak = torvex::test::gHeapPeak.load();
    while (live > peak && !torvex::test::gHeapPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}
// The new above allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        torvex::test::gHeapLive -= malloc_usable_size(p);
        std::free(p);
    }
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
// The nothrow forms go through the same pair, so that every object the program
// makes with new (std::nothrow) is released by the delete above, and a sanitizer
// sees matching allocation and release.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
