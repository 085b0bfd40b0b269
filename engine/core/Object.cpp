#include "engine/core/Object.h"

#include <vector>

namespace ih {
namespace {
struct Slot {
    Object* object;
    uint32_t generation;
};
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};
SlotTable& Table() {
    static SlotTable t;
    return t;
}
} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        m_slot = uint32_t(t.slots.size());
        t.slots.push_back({nullptr, 1});
    }
    t.slots[m_slot].object = this;
    m_generation = t.slots[m_slot].generation;
    t.live++;
}

Object::~Object() {
    SlotTable& t = Table();
    t.slots[m_slot].object = nullptr;
    t.slots[m_slot].generation++;
    t.freeSlots.push_back(m_slot);
    t.live--;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::liveCount() { return Table().live; }

} // namespace ih
