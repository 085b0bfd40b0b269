#pragma once
#include <cstdint>

namespace ih {

/// An item a Heap<T> can order: it ranks itself against another item of its type and remembers
/// the heap slot it sits in.
template <class T> class IHeapItem {
public:
    virtual ~IHeapItem() = default;
    /// Positive when this item ranks higher than `other` (comes out of the heap first), negative
    /// when lower, 0 when they rank equal.
    virtual int CompareTo(const T& other) const = 0;
    /// Slot of the item in the heap that holds it (0 = top).
    virtual int32_t heapIndex() const = 0;
    virtual void SetHeapIndex(int32_t index) = 0;

protected:
    IHeapItem() = default;
    IHeapItem(const IHeapItem&) = default;
    IHeapItem& operator=(const IHeapItem&) = default;
};

} // namespace ih
