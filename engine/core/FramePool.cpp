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
struct Pool {
    FreeBlock* heads[kClasses] = {};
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
    return ::operator new(c * kGranule, std::align_val_t(16));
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

std::size_t FramePool::outstanding() { return P().outstanding; }

} // namespace ih
