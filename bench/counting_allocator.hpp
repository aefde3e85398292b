#pragma once
// Counts heap allocations so a benchmark can show that a steady-state frame allocates nothing (or how
// much it does). It replaces the global allocator: include it in exactly one file of a benchmark
// executable, and read the count through AllocationCount().
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace bench {
inline std::atomic<std::uint64_t> gAllocations{0};
// While above zero, each allocation prints its call stack to stderr (and counts one down), to find
// what a frame that should allocate nothing still allocates.
inline std::atomic<int> gTraceAllocations{0};
inline std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
inline void TraceAllocations(int count) {
    gTraceAllocations.store(count, std::memory_order_relaxed);
}
inline void PrintAllocationStack() {
    static thread_local bool inside = false;  // backtrace itself may allocate once
    if (inside) return;
    inside = true;
    void* frames[24];
    const int n = ::backtrace(frames, 24);
    static const char kRule[] = "---- allocation\n";
    [[maybe_unused]] const auto w = ::write(2, kRule, sizeof kRule - 1);
    ::backtrace_symbols_fd(frames, n, 2);
    inside = false;
}
}  // namespace bench

// Kept out of line: once inlined, GCC pairs malloc with the library's delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::gTraceAllocations.load(std::memory_order_relaxed) > 0) {
        bench::gTraceAllocations.fetch_sub(1, std::memory_order_relaxed);
        bench::PrintAllocationStack();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
