#pragma once
#include "game/pathfinding/IHeapItem.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ih {

/// An item that also offers its rank as one number: `a.heapKey() < b.heapKey()` exactly when
/// `a.CompareTo(b) > 0`, and equal keys exactly when the items rank equal. The heap then keeps the
/// keys beside the slots and sifts without reading the items.
template <class T>
concept KeyedHeapItem = requires(const T& t) {
    { t.heapKey() } -> std::same_as<int64_t>;
};

/// A fixed-capacity binary heap over items it does not own. The item that ranks highest by
/// IHeapItem::CompareTo sits in slot 0. The slot array is allocated once, at construction, so a
/// heap kept across searches and emptied with Clear() never touches the allocator again.
template <class T>
requires std::derived_from<T, IHeapItem<T>>
class Heap {
    static constexpr bool kKeyed = KeyedHeapItem<T>;

public:
    Heap() = default;
    /// Room for `maxHeapSize` items (>= 0).
    explicit Heap(int32_t maxHeapSize) : items(std::size_t(maxHeapSize > 0 ? maxHeapSize : 0), nullptr) {
        if constexpr (kKeyed) keys.assign(items.size(), 0);
    }

    /// Items currently held.
    int32_t count() const { return currentItemCount; }
    /// Most items the heap can hold.
    int32_t capacity() const { return int32_t(items.size()); }

    /// Inserts `item`; false (and nothing changes) when the heap is full.
    bool Add(T* item) {
        if (currentItemCount >= capacity()) return false;
        item->SetHeapIndex(currentItemCount);
        items[std::size_t(currentItemCount)] = item;
        if constexpr (kKeyed) keys[std::size_t(currentItemCount)] = item->heapKey();
        SortUp(item);
        currentItemCount++;
        return true;
    }

    /// Takes the highest-ranking item out; null when empty. The vacated slot keeps its stale
    /// pointer, which Contains() never reads because it checks the count first.
    T* RemoveFirst() {
        if (currentItemCount <= 0) return nullptr;
        T* first = items[0];
        currentItemCount--;
        items[0] = items[std::size_t(currentItemCount)];
        if constexpr (kKeyed) keys[0] = keys[std::size_t(currentItemCount)];
        items[0]->SetHeapIndex(0);
        SortDown(items[0]);
        return first;
    }

    /// Restores the order after `item`'s rank rose (costs only ever fall while an item is held).
    void UpdateItem(T* item) {
        if constexpr (kKeyed) keys[std::size_t(item->heapIndex())] = item->heapKey();
        SortUp(item);
    }

    /// Whether `item` is held right now. The count check keeps items left from an earlier fill of
    /// a reused heap from answering yes.
    bool Contains(const T* item) const {
        int32_t i = item->heapIndex();
        return i >= 0 && i < currentItemCount && items[std::size_t(i)] == item;
    }

    /// Forgets every item; the capacity stays.
    void Clear() { currentItemCount = 0; }

private:
    // > 0 when slot a ranks higher than slot b.
    int CompareSlots(int32_t a, int32_t b) const {
        if constexpr (kKeyed) {
            int64_t ka = keys[std::size_t(a)], kb = keys[std::size_t(b)];
            return (ka < kb) - (ka > kb);
        } else {
            return items[std::size_t(a)]->CompareTo(*items[std::size_t(b)]);
        }
    }

    void SortUp(T* item) {
        int32_t index = item->heapIndex();
        for (;;) {
            int32_t parentIndex = (index - 1) / 2;
            if (CompareSlots(index, parentIndex) <= 0) break;
            SwapSlots(index, parentIndex);
            index = parentIndex;
        }
    }

    void SortDown(T* item) {
        int32_t index = item->heapIndex();
        for (;;) {
            int32_t left = index * 2 + 1;
            int32_t right = index * 2 + 2;
            if (left >= currentItemCount) return;
            int32_t swapIndex = left;
            if (right < currentItemCount && CompareSlots(left, right) < 0) swapIndex = right;
            if (CompareSlots(index, swapIndex) >= 0) return;
            SwapSlots(index, swapIndex);
            index = swapIndex;
        }
    }

    void SwapSlots(int32_t a, int32_t b) {
        T* itemA = items[std::size_t(a)];
        T* itemB = items[std::size_t(b)];
        items[std::size_t(a)] = itemB;
        items[std::size_t(b)] = itemA;
        itemA->SetHeapIndex(b);
        itemB->SetHeapIndex(a);
        if constexpr (kKeyed) std::swap(keys[std::size_t(a)], keys[std::size_t(b)]);
    }

    std::vector<T*> items;
    std::vector<int64_t> keys; // rank of the item in the same slot, for keyed items
    int32_t currentItemCount = 0;
};

} // namespace ih
