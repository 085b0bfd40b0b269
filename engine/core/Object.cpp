/*
 * Gives each Object a slot in one shared table, reusing the most recently freed slot first, and
 * republishes the table's storage through s_slots and s_slotCount whenever it grows, because
 * push_back may move it.
 */
#include "engine/core/Object.h"

#include <vector>

namespace ih {

Object::Slot* Object::s_slots = nullptr;
uint32_t Object::s_slotCount = 0;

struct SlotTable {
    std::vector<Object::Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

namespace {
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
        s_slots = t.slots.data();
        s_slotCount = uint32_t(t.slots.size());
    }
    t.slots[m_slot].object = this;
    m_generation = t.slots[m_slot].generation;
    t.live++;
}

Object::~Object() {
    SlotTable& t = Table();
    t.slots[m_slot].object = nullptr;
    // A handle holding slot 5, generation 1 stops matching here, since the slot's next owner takes
    // generation 2.
    t.slots[m_slot].generation++;
    t.freeSlots.push_back(m_slot);
    t.live--;
}

size_t Object::liveCount() {
    return Table().live;
}

} // namespace ih
