/*
 * Replaces the C allocation functions and the global operator new and delete, so that a request
 * adds one to a shared atomic total before glibc's own allocator serves it. The C functions and
 * the operators each go straight to the `__libc_` entry points and not through one another, which
 * keeps one request from counting twice. Memory goes back through the ordinary `free`, which is
 * not replaced or counted. To measure a stretch of code, run the self-check first, then read the
 * total before and after and subtract; arming in between gives a debugger a place to stop at each
 * allocation.
 */
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C library's allocator under the names it exports beside malloc and friends (glibc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Constant-initialised, so allocations made by other static initialisers already find a valid
// counter. Relaxed order is enough, as only the total matters and no other data is published
// through it.
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_armed{false};

// Runs before the memory is requested, so a request that then fails is counted as well.
void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_armed.load(std::memory_order_relaxed)) ib::bench::AllocationWhileArmed();
}

void* New(std::size_t size) {
    // Operator new must give a non-null pointer even for size 0, hence the minimum of one byte
    // below.
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    // glibc lets a memalign block be released with plain `free`, which is what the aligned deletes
    // below rely on.
    if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // One count whether the block moves, grows in place or is new (`p` null).
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* valloc(std::size_t size) {
    Count();
    return __libc_memalign(4096, size);
}
void* pvalloc(std::size_t size) {
    Count();
    // Rounds up to whole 4096-byte pages: 1 becomes 4096, 4096 stays 4096 and 4097 becomes 8192.
    return __libc_memalign(4096, (size + 4095) & ~std::size_t{4095});
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    // The alignment must be a power of two and at least the size of a pointer. 64 & 63 is 0 and
    // passes; 48 & 47 is 32 and is refused. Zero fails the first test. Errors are the return
    // value, not errno.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    // `*out` is written only on success, so after a failure the caller's pointer keeps its old
    // value.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t size) {
    return New(size);
}
void* operator new[](std::size_t size) {
    return New(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Does not go through `New`, which throws: this form reports failure by returning null.
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1);
}
// This and all the deletes below end in `free`, since every form of new above takes its block from
// glibc. The size and alignment arguments are not needed to release it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace ib::bench {

void ArmAllocationBreak(bool armed) {
    g_armed = armed;
}

// Kept out of line and with a side effect the optimiser must keep, so a breakpoint always has a place.
[[gnu::noinline]] void AllocationWhileArmed() {
    asm volatile("");
}

long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

// Stops at the first kind that fails and returns its name. The probes themselves raise the total,
// so a caller must take its starting count after this call.
const char* MissedAllocationKinds() {
    // 64 is above the default alignment of operator new, so `new Wide` picks the `align_val_t`
    // overloads.
    struct alignas(64) Wide {
        char bytes[64];
    };
    // Each probe must add exactly one allocation; the pointers escape so no call is elided.
    auto once = [](auto&& allocate) {
        const long long before = Allocations();
        allocate();
        // Exactly one: 0 means the hook is not in place, 2 that a call was counted twice. An
        // allocation on another thread during a probe would also make it fail.
        return Allocations() - before == 1;
    };
    auto keep = [](void* p) {
        benchmark::DoNotOptimize(p);
        return p;
    };
    if (!once([&] { std::free(keep(std::malloc(24))); })) return "malloc";
    if (!once([&] { std::free(keep(std::calloc(3, 8))); })) return "calloc";
    // Allocated outside `once`, so that the probe sees the realloc alone.
    void* grown = std::malloc(8);
    keep(grown);
    if (!once([&] { grown = keep(std::realloc(grown, 4096)); })) return "realloc";
    std::free(grown);
    if (!once([&] { std::free(keep(aligned_alloc(64, 64))); })) return "aligned_alloc";
    if (!once([&] {
            void* p = nullptr;
            if (posix_memalign(&p, 64, 64) == 0) std::free(keep(p));
        }))
        return "posix_memalign";
    if (!once([&] { delete static_cast<int*>(keep(new int(1))); })) return "operator new";
    if (!once([&] { delete[] static_cast<int*>(keep(new int[3])); })) return "operator new[]";
    if (!once([&] { delete static_cast<int*>(keep(new (std::nothrow) int(1))); }))
        return "nothrow operator new";
    if (!once([&] { delete static_cast<Wide*>(keep(new Wide)); })) return "aligned operator new";
    if (!once([&] { delete[] static_cast<Wide*>(keep(new Wide[2])); })) return "aligned operator new[]";
    return "";
}

}  // namespace ib::bench
