#pragma once
// Counts heap allocations so a benchmark can show that a steady-state frame allocates nothing (or how
// much it does). It replaces the global allocator: include it in exactly one file of a benchmark
// executable, and read the count through AllocationCount().
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<std::uint64_t> gAllocations{0};
inline std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// Kept out of line: once inlined, GCC pairs malloc with the library's delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
