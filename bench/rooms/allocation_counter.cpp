/*
 * Replaces the program's global new and delete with malloc and free, and counts each successful or
 * failed call to new in one relaxed atomic.
 */
#include "bench/rooms/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> count{0};
}

namespace rooms::bench {
uint64_t allocations() {
    return count.load(std::memory_order_relaxed);
}
}  // namespace rooms::bench

void* operator new(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
