#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace ih {

/// Base of everything a weak handle can point at (game objects, components). Each live object owns
/// one slot of a process-wide table; destroying it bumps the slot's generation, so every handle to
/// it reads as null from then on, even if the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return m_slot; }
    uint32_t slotGeneration() const { return m_generation; }
    /// Unique per object for the whole process (slot and generation packed).
    uint64_t instanceId() const { return (uint64_t(m_generation) << 32) | m_slot; }

    /// The live object in that slot with that generation, or null.
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        // Inline: every handle read comes through here.
        if (slot >= s_slotCount) return nullptr;
        const Slot& s = s_slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t liveCount();

private:
    struct Slot {
        Object* object;
        uint32_t generation;
    };
    friend struct SlotTable;
    // The process-wide table's storage as it was last grown (the table itself is in Object.cpp).
    static Slot* s_slots;
    static uint32_t s_slotCount;

    uint32_t m_slot;
    uint32_t m_generation;
};

/// A weak reference: reads as null once its target is destroyed. Cheap to copy, safe to keep in
/// statics and across scene loads.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {
        if (p) {
            m_slot = p->slotIndex();
            m_gen = p->slotGeneration();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Lookup(m_slot, m_gen)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_slot = ~0u; }

private:
    uint32_t m_slot = ~0u;
    uint32_t m_gen = 0;
};

} // namespace ih
