#pragma once
#include "game/pathfinding/IHeapItem.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ih {

/// A fixed-capacity binary heap over items it does not own. The item that ranks highest by
/// IHeapItem::CompareTo sits in slot 0. The slot array is allocated once, at construction, so a
/// heap kept across searches and emptied with Clear() never touches the allocator again.
template <class T>
requires std::derived_from<T, IHeapItem<T>>
class Heap {
public:
    Heap() = default;
    /// Room for `maxHeapSize` items (>= 0).
    explicit Heap(int32_t maxHeapSize) : items(std::size_t(maxHeapSize > 0 ? maxHeapSize : 0), nullptr) {}

    /// Items currently held.
    int32_t count() const { return currentItemCount; }
    /// Most items the heap can hold.
    int32_t capacity() const { return int32_t(items.size()); }

    /// Inserts `item`; false (and nothing changes) when the heap is full.
    bool Add(T* item) {
        if (currentItemCount >= capacity()) return false;
        item->SetHeapIndex(currentItemCount);
        items[std::size_t(currentItemCount)] = item;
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
        items[0]->SetHeapIndex(0);
        SortDown(items[0]);
        return first;
    }

    /// Restores the order after `item`'s rank rose (costs only ever fall while an item is held).
    void UpdateItem(T* item) { SortUp(item); }

    /// Whether `item` is held right now. The count check keeps items left from an earlier fill of
    /// a reused heap from answering yes.
    bool Contains(const T* item) const {
        int32_t i = item->heapIndex();
        return i >= 0 && i < currentItemCount && items[std::size_t(i)] == item;
    }

    /// Forgets every item; the capacity stays.
    void Clear() { currentItemCount = 0; }

private:
    void SortUp(T* item) {
        for (;;) {
            int32_t parentIndex = (item->heapIndex() - 1) / 2;
            T* parent = items[std::size_t(parentIndex)];
            if (item->CompareTo(*parent) > 0)
                Swap(item, parent);
            else
                break;
        }
    }

    void SortDown(T* item) {
        for (;;) {
            int32_t left = item->heapIndex() * 2 + 1;
            int32_t right = item->heapIndex() * 2 + 2;
            if (left >= currentItemCount) return;
            int32_t swapIndex = left;
            if (right < currentItemCount &&
                items[std::size_t(left)]->CompareTo(*items[std::size_t(right)]) < 0)
                swapIndex = right;
            if (item->CompareTo(*items[std::size_t(swapIndex)]) < 0)
                Swap(item, items[std::size_t(swapIndex)]);
            else
                return;
        }
    }

    void Swap(T* a, T* b) {
        int32_t ia = a->heapIndex(), ib = b->heapIndex();
        items[std::size_t(ia)] = b;
        items[std::size_t(ib)] = a;
        a->SetHeapIndex(ib);
        b->SetHeapIndex(ia);
    }

    std::vector<T*> items;
    int32_t currentItemCount = 0;
};

} // namespace ih
