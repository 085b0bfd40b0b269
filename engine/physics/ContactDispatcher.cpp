#include "engine/physics/ContactDispatcher.h"

#include "engine/physics/BodyObject.h"
#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace ih {
namespace {
// Trigger pairs live about as long as the pair cache's pairs: room for a crowd of them up front,
// so that pairs forming in play do not reach the heap.
constexpr size_t kTriggerPairs = 4096;

bool IsTrigger(const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->getUserIndex() == kKindTrigger;
}
} // namespace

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

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    m_triggers.reserve(kTriggerPairs);
}

btCollisionAlgorithm* ContactDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
    // Queries (closest points) keep Bullet's algorithms; so do shapes the overlap test does not
    // know. A compound body reaches here once per part, through Bullet's compound algorithm.
    if (queryType != BT_CONTACT_POINT_ALGORITHMS || !(IsTrigger(a) || IsTrigger(b)) ||
        !TriggerOverlap::Supported(a->getCollisionShape()) ||
        !TriggerOverlap::Supported(b->getCollisionShape()))
        return btCollisionDispatcher::findAlgorithm(a, b, sharedManifold, queryType);
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = sharedManifold;
    void* mem = allocateCollisionAlgorithm(sizeof(TriggerPair));
    return new (mem) TriggerPair(ci, this);
}

void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    m_pass++;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

} // namespace ih
