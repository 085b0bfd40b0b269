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
    if (cls >= 0 && s.lists[cls]) {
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
