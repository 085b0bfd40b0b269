#include "engine/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace ih {
namespace {

// Block layout: [16-byte header][payload]. The header keeps the size class (or the exact size of
// a large block) so a free needs no look-up.
struct alignas(16) Header {
    uint32_t sizeClass;
    uint32_t pad;
    std::size_t payload;
};
static_assert(sizeof(Header) == 16);

constexpr int kClasses = 8; // 64 B .. 8 KiB payloads
constexpr std::size_t kSmallest = 64;
constexpr uint32_t kLarge = 0xffffffffu;

struct FreeNode {
    FreeNode* next;
};

struct State {
    FreeNode* lists[kClasses] = {};
    std::size_t made[kClasses] = {};
    PhysicsMemoryStats stats;
};

State& S() {
    static State s;
    return s;
}

int ClassOf(std::size_t size) {
    std::size_t c = kSmallest;
    for (int i = 0; i < kClasses; ++i, c <<= 1)
        if (size <= c) return i;
    return -1;
}

// Puts `n` blocks of the class on its free list, carved from one heap block (small blocks are
// never given back to the heap, so they need not be separate).
void Grow(int cls, std::size_t n) {
    State& s = S();
    const std::size_t payload = kSmallest << cls;
    const std::size_t stride = sizeof(Header) + payload;
    auto* batch = static_cast<unsigned char*>(::operator new (n* stride, std::align_val_t{16}));
    s.stats.heapBlocks++;
    s.made[cls] += n;
    for (std::size_t i = 0; i < n; ++i) {
        auto* h = reinterpret_cast<Header*>(batch + i * stride);
        h->sizeClass = uint32_t(cls);
        h->payload = payload;
        auto* node = reinterpret_cast<FreeNode*>(h + 1);
        node->next = s.lists[cls];
        s.lists[cls] = node;
    }
}

// A class that runs dry takes as many blocks again as it has made so far: a working set larger
// than any before (a busier stretch of road) then costs a few heap allocations in a whole run.
constexpr std::size_t kFirstBatch = 8;

void* BulletAlloc(std::size_t size) {
    return PhysicsAllocator::Allocate(size);
}
void BulletFree(void* p) {
    PhysicsAllocator::Free(p);
}

} // namespace

void PhysicsAllocator::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
}

const PhysicsMemoryStats& PhysicsAllocator::stats() {
    return S().stats;
}

void* PhysicsAllocator::Allocate(std::size_t size) {
    State& s = S();
    s.stats.allocations++;
    int cls = ClassOf(size);
    std::size_t payload = cls >= 0 ? kSmallest << cls : size;
    s.stats.liveBytes += payload;
    if (cls >= 0) {
        if (!s.lists[cls]) Grow(cls, s.made[cls] < kFirstBatch ? kFirstBatch : s.made[cls]);
        FreeNode* n = s.lists[cls];
        s.lists[cls] = n->next;
        return n;
    }
    s.stats.heapBlocks++;
    auto* h = static_cast<Header*>(::operator new (sizeof(Header) + payload, std::align_val_t{16}));
    h->sizeClass = cls >= 0 ? uint32_t(cls) : kLarge;
    h->payload = payload;
    return h + 1;
}

void PhysicsAllocator::Reserve(std::size_t size, int count) {
    const int cls = ClassOf(size);
    if (cls >= 0 && count > 0) Grow(cls, std::size_t(count));
}

void PhysicsAllocator::Free(void* block) {
    if (!block) return;
    State& s = S();
    s.stats.frees++;
    Header* h = static_cast<Header*>(block) - 1;
    s.stats.liveBytes -= h->payload;
    if (h->sizeClass == kLarge) {
        ::operator delete (h, std::align_val_t{16});
        return;
    }
    auto* n = static_cast<FreeNode*>(block);
    n->next = s.lists[h->sizeClass];
    s.lists[h->sizeClass] = n;
}

// Installed at load time: Bullet must never hand a block from another allocator to these hooks.
[[maybe_unused]] static const bool s_installed = (PhysicsAllocator::Install(), true);

} // namespace ih
