#include "engine/physics/TriggerPair.h"

#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace ih {

TriggerPair::TriggerPair(const btCollisionAlgorithmConstructionInfo& ci, ContactDispatcher* owner)
    : btCollisionAlgorithm(ci), m_owner(owner) {
    m_slot = int(owner->m_triggers.size());
    owner->m_triggers.push_back(this);
}

TriggerPair::~TriggerPair() {
    std::vector<TriggerPair*>& list = m_owner->m_triggers;
    TriggerPair* last = list.back();
    list[size_t(m_slot)] = last;
    last->m_slot = m_slot;
    list.pop_back();
}

void TriggerPair::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                   const btDispatcherInfo&, btManifoldResult*) {
    m_objects[0] = a->getCollisionObject();
    m_objects[1] = b->getCollisionObject();
    m_index[0] = a->m_index;
    m_index[1] = b->m_index;
    m_testedAt = m_owner->pass();
    // Once overlapping, a pair holds until the shapes are further apart than a solid contact's
    // points last, so that a body sliding along the trigger's face does not flicker in and out.
    m_touching = TriggerOverlap::Test(a->getCollisionShape(), a->getWorldTransform(), b->getCollisionShape(),
                                      b->getWorldTransform(), m_touching ? gContactBreakingThreshold : 0);
}

bool TriggerPair::Touching() const {
    if (!m_touching) return false;
    if (m_testedAt == m_owner->pass()) return true;
    // Not tested in the last pass: Bullet skips a pair whose sides are both asleep, and then it
    // still stands; otherwise a compound left this part out, its bounds apart from the trigger.
    return !m_objects[0]->isActive() && !m_objects[1]->isActive();
}

} // namespace ih
