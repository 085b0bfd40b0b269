// The replaced global operator new of the allocation tests: counts, then forwards to malloc.
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_plain{0};
std::atomic<long> g_aligned{0};
} // namespace

// The standard array and nothrow forms call this one by default, so they are counted too.
void* operator new(std::size_t n) {
    g_plain++;
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_aligned++;
    std::size_t al = std::size_t(a);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become 32.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace ih::test {
long HeapAllocations() { return g_plain.load() + g_aligned.load(); }
long PlainHeapAllocations() { return g_plain.load(); }
} // namespace ih::test
