#pragma once
#include "engine/physics/TriggerPair.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <vector>

namespace ih {

/// Bullet's dispatcher, with trigger pairs of boxes and spheres answered by TriggerPair instead
/// of a contact algorithm (other trigger pairs, capsules say, keep Bullet's own). Keeps the list
/// of live trigger pairs for the contact tracker.
class ContactDispatcher final : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* config);

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    /// Live trigger pairs, in no particular order.
    const std::vector<TriggerPair*>& triggerPairs() const { return m_triggers; }
    /// Counts the collision passes (one per simulation step).
    uint64_t pass() const { return m_pass; }

private:
    friend class TriggerPair;
    std::vector<TriggerPair*> m_triggers;
    uint64_t m_pass = 0;
};

} // namespace ih
