#pragma once
#include <cstddef>
#include <cstdint>

namespace ih {

/// What Bullet has taken through the engine's allocation hooks since start-up.
struct PhysicsMemoryStats {
    /// Allocation and free calls made by Bullet.
    uint64_t allocations = 0, frees = 0;
    /// Requests made to the heap (small blocks come in batches, each batch counts once); every
    /// other allocation reused a freed or reserved block.
    uint64_t heapBlocks = 0;
    /// Bytes currently handed out to Bullet.
    uint64_t liveBytes = 0;
};

/// Every allocation Bullet makes goes through these hooks (installed when the physics library
/// loads, before any Bullet object exists). Freed blocks of up to 8 KiB stay on per-size free
/// lists and are handed out again, so bodies enabled and disabled in play, contact pairs coming
/// and going, and broad-phase proxies being re-created do not reach the heap once the largest
/// working set has been seen; a list that runs dry grows by as many blocks as it holds. Fresh blocks come
/// from the global operator new, so a test that counts heap allocations sees Bullet's too. Main thread only,
/// like the rest of the physics.
class PhysicsAllocator {
public:
    /// Installs the hooks; idempotent.
    static void Install();
    static const PhysicsMemoryStats& stats();
    /// 16-byte aligned block of `size` bytes.
    static void* Allocate(std::size_t size);
    static void Free(void* block);
    /// Puts `count` fresh blocks that can hold `size` bytes on the free list now (sizes above
    /// 8 KiB are not kept and are ignored), so that the allocations they stand for come later
    /// without reaching the heap.
    static void Reserve(std::size_t size, int count);
};

} // namespace ih
