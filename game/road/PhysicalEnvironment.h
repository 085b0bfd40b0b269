#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace ih {

class Rigidbody;

/// A road prop that a heavy enough body knocks over: it stands frozen and solid, flies off when
/// hit, lets everything pass half a second later and freezes where it lies two seconds after
/// that, until its tile is reused and the prop group puts it back.
class PhysicalEnvironment final : public Component {
    IH_COMPONENT(PhysicalEnvironment)
public:
    /// Further bodies that belong to the prop (its parts). When the list is not authored at all,
    /// every body in the prop's subtree, its own included.
    std::vector<Handle<Rigidbody>> connectedBodies;
    /// connectedBodies has a first entry and it is present.
    bool hasConnections = false;
    /// The prop's own body.
    Handle<Rigidbody> _rigidbody;
    /// From the knock-down until the next reset.
    bool isDefeated = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;

    /// Stands the prop again: not defeated, 1 kg heavier (taken off after a knock-down), solid
    /// and frozen.
    void ResetParameters();
    /// Knocks the prop over when `kicked` weighs at least as much and it still stands: the prop
    /// takes the kick's momentum shared over both masses, the kicked body keeps `kickVelocity`.
    void KnockDown(Rigidbody* kicked, const Vec3& kickVelocity);
    /// Trigger (passable) or solid, for the prop and its connected bodies.
    void TriggerControl(bool enabled);
    /// Kinematic (frozen) or simulated, for the prop and its connected bodies.
    void FreezeControl(bool enabled);

private:
    Routine KnockDownRoutine();
    template <class F> void ForEachBody(F&& f);

    bool m_connectedBodiesAuthored = false;
};

} // namespace ih
