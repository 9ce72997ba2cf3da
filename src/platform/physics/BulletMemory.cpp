#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace ib {
namespace {

constexpr size_t kSmallest = 16;           // [bytes]; every block keeps malloc's 16-byte alignment
constexpr size_t kClasses = 11;            // 16, 32, ... 16384 bytes
constexpr size_t kChunkBytes = 64 * 1024;  // a chunk holds blocks of one size

struct Chunk {
    char* begin;
    char* end;
    size_t sizeClass;
};

struct Pool {
    std::mutex mutex;           // Bullet objects may be made off the main thread (scene loads)
    std::vector<Chunk> chunks;  // sorted by address
    void* free[kClasses] = {};  // each free block holds the next one's address
    size_t inUse = 0;
};

// Never destroyed: Bullet may still free memory while the process exits.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

size_t BlockBytes(size_t sizeClass) {
    return kSmallest << sizeClass;
}

// The smallest class that holds `size`, or kClasses when none does.
size_t ClassOf(size_t size) {
    size_t c = 0;
    while (c < kClasses && BlockBytes(c) < size) ++c;
    return c;
}

bool Refill(Pool& pool, size_t sizeClass) {
    const size_t block = BlockBytes(sizeClass);
    const size_t count = std::max<size_t>(kChunkBytes / block, 4);
    auto* memory = static_cast<char*>(std::malloc(block * count));
    if (!memory) return false;
    const Chunk chunk{memory, memory + block * count, sizeClass};
    pool.chunks.insert(std::upper_bound(pool.chunks.begin(), pool.chunks.end(), chunk,
                                        [](const Chunk& a, const Chunk& b) {
                                            return std::less<const char*>()(a.begin, b.begin);
                                        }),
                       chunk);
    for (size_t i = count; i-- > 0;) {
        void* b = memory + i * block;
        *static_cast<void**>(b) = pool.free[sizeClass];
        pool.free[sizeClass] = b;
    }
    return true;
}

void* Allocate(size_t size) {
    const size_t c = ClassOf(size);
    if (c == kClasses) return std::malloc(size);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (!pool.free[c] && !Refill(pool, c)) return nullptr;
    void* b = pool.free[c];
    pool.free[c] = *static_cast<void**>(b);
    ++pool.inUse;
    return b;
}

void Release(void* p) {
    if (!p) return;
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        const char* at = static_cast<const char*>(p);
        auto it = std::upper_bound(
            pool.chunks.begin(), pool.chunks.end(), at,
            [](const char* a, const Chunk& c) { return std::less<const char*>()(a, c.begin); });
        if (it != pool.chunks.begin()) {
            const Chunk& c = *std::prev(it);
            if (!std::less<const char*>()(at, c.begin) && std::less<const char*>()(at, c.end)) {
                *static_cast<void**>(p) = pool.free[c.sizeClass];
                pool.free[c.sizeClass] = p;
                --pool.inUse;
                return;
            }
        }
    }
    std::free(p);  // a large block, or one from before the pool
}

// In place as soon as the physics library is loaded, before any world exists.
[[maybe_unused]] const bool kInstalled = (BulletMemory::Install(), true);

}  // namespace

void BulletMemory::Install() {
    static const bool once = (btAlignedAllocSetCustom(&Allocate, &Release), true);
    (void)once;
}

size_t BulletMemory::chunks() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.chunks.size();
}

size_t BulletMemory::blocksInUse() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.inUse;
}

}  // namespace ib
