/*
 * Runs a prop through standing, knocked down and lying still. Awake gathers the bodies and stands
 * the prop; a hard enough collision goes through KnockDown, which frees the bodies, sets the
 * velocities and leaves the timed steps to a routine. Solidity and freezing are applied through
 * ForEachBody, so the connected parts change along with the prop's own body.
 */
#include "game/road/PhysicalEnvironment.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/RunStatistics.h"
#include "game/road/PropKnockDown.h"

namespace ih {

IH_REGISTER_COMPONENT(PhysicalEnvironment);

void PhysicalEnvironment::VisitFields(FieldVisitor& v) {
    // Remembers that the key was present, so an authored empty list is not filled from the
    // subtree, and a list found by Awake is not written out as authored.
    if (v.reading()) m_connectedBodiesAuthored |= v.node().contains("connectedBodies");
    if (v.reading() || m_connectedBodiesAuthored) v.Field("connectedBodies", connectedBodies);
}

void PhysicalEnvironment::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    if (!_rigidbody)
        Debug::LogError("PhysicalEnvironment on '" + gameObject()->name() +
                        "' has no Rigidbody; it cannot be knocked down");
    if (!m_connectedBodiesAuthored) {
        std::vector<Rigidbody*> bodies;
        gameObject()->GetComponentsInChildren<Rigidbody>(bodies);
        connectedBodies.assign(bodies.begin(), bodies.end());
    }
    // The first entry decides for the whole list: if it is missing, ForEachBody skips the later
    // ones too.
    hasConnections = !connectedBodies.empty() && connectedBodies.front();
    ResetParameters();
}

// A list gathered from the subtree holds the prop's own body as well, which is then visited twice,
// so f must be harmless when repeated.
template <class F> void PhysicalEnvironment::ForEachBody(F&& f) {
    if (Rigidbody* own = _rigidbody.Get()) f(own);
    if (!hasConnections) return;
    for (auto& body : connectedBodies)
        if (Rigidbody* b = body.Get()) f(b);
}

void PhysicalEnvironment::ResetParameters() {
    isDefeated = false;
    if (Rigidbody* own = _rigidbody.Get()) own->SetMass(own->mass() + PropKnockDown::kStandingExtraMass);
    TriggerControl(false);
    FreezeControl(true);
}

void PhysicalEnvironment::TriggerControl(bool enabled) {
    ForEachBody([enabled](Rigidbody* body) {
        if (auto* collider = body->GetComponent<Collider>()) collider->SetTrigger(enabled);
    });
}

void PhysicalEnvironment::FreezeControl(bool enabled) {
    ForEachBody([enabled](Rigidbody* body) { body->SetKinematic(enabled); });
}

void PhysicalEnvironment::OnCollisionEnter(const Collision& c) {
    if (c.rigidbody && PropKnockDown::IsHit(c.relativeVelocity)) KnockDown(c.rigidbody, c.relativeVelocity);
}

void PhysicalEnvironment::KnockDown(Rigidbody* kicked, const Vec3& kickVelocity) {
    Rigidbody* own = _rigidbody.Get();
    // The standing extra mass still counts here, as the routine takes it off later: a 5 kg prop is
    // weighed as 6 kg.
    if (!own || !kicked || !PropKnockDown::KnocksDown(kicked->mass(), own->mass(), isDefeated)) return;
    // The bodies must be simulated again before the prop can fly off.
    FreezeControl(false);
    own->SetVelocity(PropKnockDown::PropVelocity(kicked->mass(), own->mass(), kickVelocity));
    kicked->SetVelocity(kickVelocity);
    RunStatistics::road.propsKnocked++;
    StartCoroutine(KnockDownRoutine());
}

Routine PhysicalEnvironment::KnockDownRoutine() {
    isDefeated = true;
    co_await WaitForEndOfFrame{};
    if (Rigidbody* own = _rigidbody.Get()) own->SetMass(own->mass() - PropKnockDown::kStandingExtraMass);
    co_await WaitForSecondsRealtime{PropKnockDown::kPassableAfter};
    TriggerControl(true);
    // Counted from the switch to trigger, not from the hit.
    co_await WaitForSecondsRealtime{PropKnockDown::kFrozenAfter};
    FreezeControl(true);
}

} // namespace ih
