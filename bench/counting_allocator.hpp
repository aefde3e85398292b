#pragma once
// Counts heap allocations so a benchmark can show that a steady-state frame allocates nothing (or how
// much it does). It replaces the global allocator and hands Bullet, Recast and Detour counting
// allocators too (they allocate through their own hooks, not through operator new): include it in
// exactly one file of a benchmark executable, and read the count through AllocationCount().
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>
#include <execinfo.h>
#include <unistd.h>

namespace bench {
inline std::atomic<std::uint64_t> gAllocations{0};  // through operator new: our code and the standard library
inline std::atomic<std::uint64_t> gLibraryAllocations{
    0};  // through Bullet's, Recast's and Detour's own hooks
// While above zero, each allocation through operator new (or, with gTraceLibrary, through the
// libraries' hooks) prints its call stack to stderr and counts one down, to find what a frame that
// should allocate nothing still allocates.
inline std::atomic<int> gTraceAllocations{0};
inline std::atomic<bool> gTraceLibrary{false};
inline std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
inline std::uint64_t LibraryAllocationCount() {
    return gLibraryAllocations.load(std::memory_order_relaxed);
}
inline void TraceAllocations(int count, bool library = false) {
    gTraceLibrary.store(library, std::memory_order_relaxed);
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

// Counts (and traces) one allocation; allocates it too unless the caller does (the aligned forms).
inline void* CountedMalloc(std::atomic<std::uint64_t>& counter, std::size_t size, bool allocate = true) {
    counter.fetch_add(1, std::memory_order_relaxed);
    const bool traced = (&counter == &gLibraryAllocations) == gTraceLibrary.load(std::memory_order_relaxed);
    if (traced && gTraceAllocations.load(std::memory_order_relaxed) > 0) {
        gTraceAllocations.fetch_sub(1, std::memory_order_relaxed);
        PrintAllocationStack();
    }
    return allocate ? std::malloc(size ? size : 1) : nullptr;
}
inline void* CountedBulletAlloc(std::size_t size) {
    return CountedMalloc(gLibraryAllocations, size);
}
inline void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
    return CountedMalloc(gLibraryAllocations, size);
}
inline void* CountedRecastAlloc(std::size_t size, rcAllocHint) {
    return CountedMalloc(gLibraryAllocations, size);
}
// Installed before main, ahead of any library allocation; both sides free with std::free.
inline const bool gLibraryAllocatorsCounted = [] {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
    dtAllocSetCustom(&CountedDetourAlloc, &std::free);
    rcAllocSetCustom(&CountedRecastAlloc, &std::free);
    return true;
}();
}  // namespace bench

// Kept out of line: once inlined, GCC pairs malloc with the library's delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = bench::CountedMalloc(bench::gAllocations, size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Over-aligned types (records laid out on cache lines) come through the aligned forms: counted alike.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    bench::CountedMalloc(bench::gAllocations, 0, /*allocate=*/false);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
