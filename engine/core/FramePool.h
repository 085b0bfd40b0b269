#pragma once
#include <cstddef>

namespace ih {

/// Size-classed free lists for routine frames and other small blocks that come and go during play.
/// Blocks are kept after release, so a steady state of starts and finishes never reaches the heap.
class FramePool {
public:
    /// A block of at least `size` bytes, 16-byte aligned.
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size);
    /// Blocks currently handed out (tests).
    static std::size_t outstanding();
};

} // namespace ih
