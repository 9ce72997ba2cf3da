#pragma once
// Bullet's heap memory through a pool of its own: blocks of a few sizes (16 bytes to 16 KB) cut from
// large chunks and kept on free lists when Bullet lets them go. Bodies that start touching during
// play make Bullet build a collision algorithm and its caches for the pair; with the pool, that
// reuses the memory of pairs that parted instead of asking the heap, so steady play allocates
// nothing. Larger blocks, and any block Bullet took before the pool was in place, go to the C
// library's allocator as before. The pool is installed when the physics library loads.

#include <cstddef>

namespace ib {

class BulletMemory {
public:
    /// Routes Bullet's allocations through the pool (once; later calls do nothing).
    static void Install();
    /// Chunks the pool has taken from the heap so far.
    static size_t chunks();
    /// Pool blocks Bullet holds now.
    static size_t blocksInUse();
};

}  // namespace ib
