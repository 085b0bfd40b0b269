#pragma once
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace ih {

class ContactDispatcher;

/// A trigger and a box or sphere (a lone shape or one part of a compound body): whether they
/// overlap, and nothing else: no manifold, no contact points. A pair that overlapped holds until
/// the shapes are more than 2 cm apart (Bullet's contact breaking distance) or, for a compound's
/// part, until the part's bounds leave the trigger's.
class TriggerPair final : public btCollisionAlgorithm {
public:
    TriggerPair(const btCollisionAlgorithmConstructionInfo& ci, ContactDispatcher* owner);
    ~TriggerPair() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    /// Overlapping after the last simulation step. A pair Bullet did not test in that step (both
    /// sides asleep) keeps its state, as a solid pair keeps its contact points; a compound's part
    /// that was not tested (its bounds apart from the trigger's) does not overlap.
    bool Touching() const;
    /// The Bullet objects of the last test and, for a compound body's part, its child index (else -1).
    const btCollisionObject* object(int side) const { return m_objects[side]; }
    int childIndex(int side) const { return m_index[side]; }

private:
    friend class ContactDispatcher;
    ContactDispatcher* m_owner;
    const btCollisionObject* m_objects[2] = {nullptr, nullptr};
    int m_index[2] = {-1, -1};
    uint64_t m_testedAt = 0; // the dispatcher's pass of the last test
    bool m_touching = false;
    int m_slot = -1; // place in the dispatcher's list
};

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
