#include "engine/core/FramePool.h"

#include <cstdlib>
#include <new>

namespace ih {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64; // pooled up to 4 KiB; larger frames go to the heap
struct FreeBlock {
    FreeBlock* next;
};
// A class that runs dry takes as many blocks again as it has made so far, in one heap block:
// a peak of routines (a pool's objects all busy at once) then costs a few allocations in a
// whole run, not one per routine beyond the last peak.
constexpr std::size_t kFirstBatch = 32;
struct Pool {
    FreeBlock* heads[kClasses] = {};
    std::size_t made[kClasses] = {};
    std::size_t outstanding = 0;
};
Pool& P() {
    static Pool p;
    return p;
}
} // namespace

void* FramePool::Allocate(std::size_t size) {
    std::size_t c = (size + kGranule - 1) / kGranule;
    P().outstanding++;
    if (c >= kClasses) return ::operator new(size, std::align_val_t(16));
    if (FreeBlock* b = P().heads[c]) {
        P().heads[c] = b->next;
        return b;
    }
    // Blocks are never given back to the heap (Release keeps them), so carving them from one
    // batch is safe.
    const std::size_t n = P().made[c] < kFirstBatch ? kFirstBatch : P().made[c];
    auto* batch = static_cast<unsigned char*>(::operator new(n* c* kGranule, std::align_val_t(16)));
    P().made[c] += n;
    for (std::size_t i = 1; i < n; ++i) {
        auto* b = reinterpret_cast<FreeBlock*>(batch + i * c * kGranule);
        b->next = P().heads[c];
        P().heads[c] = b;
    }
    return batch;
}

void FramePool::Release(void* p, std::size_t size) {
    if (!p) return;
    std::size_t c = (size + kGranule - 1) / kGranule;
    P().outstanding--;
    if (c >= kClasses) {
        ::operator delete(p, std::align_val_t(16));
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = P().heads[c];
    P().heads[c] = b;
}

std::size_t FramePool::outstanding() {
    return P().outstanding;
}

} // namespace ih
