#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/MathUtil.h"

#include <memory>
#include <string>

namespace ih {

class ObjectPoolerBase;

/// Listeners of a condition: no arguments. A firing calls exactly the listeners subscribed when it
/// began, in subscription order.
using EntityConditionEvent = Event<>;

/// The health of everything that can be destroyed (trucks, helicopters, roadblock guns). Below 10
/// the owner dies: zero event, explosions from the effect pool, object switched off.
class EntityCondition final : public Component {
    IH_COMPONENT(EntityCondition)
public:
    /// Below this the entity is dead; exactly this is still alive.
    static constexpr float kDeathThreshold = 10.f;
    /// Listeners each event has room for from creation on.
    static constexpr size_t kListenerRoom = 12;

    /// Explosion effects on death, authored 1..10.
    int explosionCount = 1;
    /// Seconds of real time the entity ignores damage after being switched on, authored 0..5.
    int onEnableInvincibleTime = 0;
    /// While true damage is ignored; healing is not.
    bool invincible = false;
    /// The effect pool, taken each time the component is switched on (null without pools).
    std::shared_ptr<ObjectPoolerBase> effectPooler;
    /// Fired when the condition is found below 10 (before the death sequence).
    EntityConditionEvent OnZeroCondition;
    /// Fired at every health check, before the clamp to the maximum.
    EntityConditionEvent OnCurrentConditionChanged;
    /// Effect pool tag used on death.
    std::string bigExplosionName = "BigExplosion";
    /// Offset of the last explosion from the entity's position (scratch).
    Vec3 randomExplosionPosition{0};

    /// Condition points now; may exceed the maximum only during a change event.
    float currentCondition() const { return m_currentCondition; }
    /// Upper bound of the condition.
    float maxCondition() const { return m_maxCondition; }

    /// Sets both the current and the maximum condition; fires nothing.
    void ResetCondition(float value);
    /// Takes `amount` condition points unless invincible, then checks the health.
    void AddDamage(float amount);
    /// Gives `amount` condition points (also while invincible), then checks the health.
    void AddHealth(float amount);
    /// Fires the zero event, then blows the owner up and switches it off.
    void ZeroConditionInvoke();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void CheckMyHealth();
    void DeathSequence();
    Routine InvincibleRoutine();

    float m_currentCondition = 100.f;
    float m_maxCondition = 100.f;
    /// Layers of the road bed and the terrain beside it: touching them never counts.
    uint32_t m_groundLayers = 0;
};

} // namespace ih
