#include "engine/physics/ContactDispatcher.h"

#include "engine/physics/BodyObject.h"
#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace ih {
namespace {
// Trigger pairs live about as long as the pair cache's pairs: room for a crowd of them up front,
// so that pairs forming in play do not reach the heap.
constexpr size_t kTriggerPairs = 4096;

bool IsTrigger(const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->getUserIndex() == kKindTrigger;
}
} // namespace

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
