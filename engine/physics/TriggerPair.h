#pragma once
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

#include <cstdint>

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
    ContactDispatcher* m_owner;
    const btCollisionObject* m_objects[2] = {nullptr, nullptr};
    int m_index[2] = {-1, -1};
    uint64_t m_testedAt = 0; // the dispatcher's pass of the last test
    bool m_touching = false;
    int m_slot = -1; // place in the dispatcher's list
};

} // namespace ih
