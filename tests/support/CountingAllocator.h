#pragma once

namespace ih::test {

/// Heap allocations made through the global operator new since start-up, for the allocation
/// tests. Link tests/support/CountingAllocator.cpp into the test binary (it replaces the global
/// operator new, so one binary holds only allocation tests).
long HeapAllocations();
/// Only the plain form, leaving out over-aligned blocks (the physics allocator's contact pools).
long PlainHeapAllocations();

} // namespace ih::test
