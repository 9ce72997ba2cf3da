#pragma once
// Counts the heap allocations a test binary makes through operator new while counting is on, for
// checks that a path allocates nothing. It replaces the global operator new and delete, so include it
// in exactly one source file of a test binary.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace ib::test {

struct CountingAllocator {
    static inline bool counting = false;
    static inline long allocations = 0;
    static void* Allocate(std::size_t size) noexcept {
        if (counting) ++allocations;
        return std::malloc(size ? size : 1);
    }
};

/// Counts the allocations made during its lifetime.
class AllocationCount {
public:
    AllocationCount() {
        CountingAllocator::allocations = 0;
        CountingAllocator::counting = true;
    }
    ~AllocationCount() { CountingAllocator::counting = false; }
    long sofar() const { return CountingAllocator::allocations; }
};

}  // namespace ib::test

void* operator new(std::size_t size) {
    if (void* p = ib::test::CountingAllocator::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = ib::test::CountingAllocator::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return ib::test::CountingAllocator::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ib::test::CountingAllocator::Allocate(size);
}
// These deletes pair with the mallocs above; GCC's optimiser sees free() meet an operator new and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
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
#pragma GCC diagnostic pop
