#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/framework/INeedTarget.h"
#include "game/framework/IPoolReturner.h"
#include "game/framework/IRoadEvent.h"
#include "game/framework/MonoCached.h"

#include <memory>

namespace ih {

class EntityCondition;
class FirePoint;
class HelicopterData;
class Rigidbody;
class Transform;

/// A road event: a helicopter that appears behind the player, then keeps a fixed height and
/// distance from him (the authored data puts it ahead, where the chase camera shows it), banks and
/// pitches towards him, spins its rotors and fires its first tracking group while he drives
/// forward faster than 5 m/s. It goes back to its pools when its own condition or the player's
/// runs out. Takes part in the frame tick only.
class Helicopter final : public MonoCached, public INeedTarget, public IRoadEvent, public IPoolReturner {
    IH_COMPONENT(Helicopter)
public:
    /// The guns fire only while the target drives along +z faster than this, m/s.
    static constexpr float kAttackSpeed = 5;
    /// Rotor step per frame, degrees, whatever the frame rate.
    static constexpr float kRotorStep = 25;
    /// Pitch per metre of lead while attacking / while holding fire, degrees.
    static constexpr float kAttackPitchPerMetre = -0.1f, kHoldPitchPerMetre = 0.4f;
    /// Roll per metre of the target's sideways offset, degrees (negative: towards the target).
    static constexpr float kRollPerMetre = -3;

    // Authored.
    /// Replaced by a run-time copy at the first arming, so the draws never reach the shared asset.
    std::shared_ptr<HelicopterData> helicopterData;
    /// Spun about its local y axis.
    Handle<Transform> mainRotor;
    /// Spun about its local x axis.
    Handle<Transform> backRotor;

    // Run time.
    /// The fire point of the current arming, or none.
    Handle<FirePoint> firePoint;
    /// The helicopter's own condition, taken at arming.
    Handle<EntityCondition> condition;
    /// Own transform, cached at arming.
    Transform* _transform = nullptr;
    /// Scratch: the follow position (metres), then the wanted orientation angles (degrees).
    Vec3 followingVector{0};
    /// Scratch: the rotor step of the current frame, degrees.
    Vec3 rotorRotation{0};
    /// The target's velocity along world z, m/s.
    float targetForwardVelocity = 0;
    /// The target's z one second ahead at its current speed minus the helicopter's z, metres.
    float zOffset_withVelocity = 0;
    /// The target's x minus the helicopter's x, metres.
    float xOffset = 0;
    /// Whether the guns may fire this frame.
    bool canAttack = false;

    // Road event.
    /// Whether the helicopter's object is active.
    bool isActive() const override;
    /// Has no effect: only arming and returning change the activity.
    void SetIsActive(bool) override {}
    /// Arms the helicopter `zSpawnOffset` metres behind `playerPosition`: draws its fire point and
    /// guns, mounts them, aims them at the player's truck and sets its condition from the
    /// difficulty rules. Without data or a player truck it goes straight back to its pool.
    void AwakeEvent(const Vec3& playerPosition) override;

    // Target.
    std::shared_ptr<TargetData> targetData() const override { return m_targetData; }
    void SetTargetData(std::shared_ptr<TargetData> data) override { m_targetData = std::move(data); }
    /// Points the helicopter's one record at `targetRigidbody` and the condition on its object,
    /// leaves when that condition runs out, and gives the record to the first tracking group.
    void InjectNewTargetData(Rigidbody* targetRigidbody) override;

    /// Draws the fire point type and, per gun configuration, a gun (never None) and a gun data code
    /// allowed by the session complexity.
    void RandomizeData();
    /// Blends the position towards (target x, flying height, target z − distance + the lead of
    /// HelicopterData::followLeadSeconds) by the frame time.
    void UpdatePosition();
    /// Turns the back rotor −25 degrees about its x axis and the main rotor −25 about its y axis.
    void RotateRotors();
    /// Blends the rotation towards facing +z, pitched by the target's lead and rolled towards its
    /// side; decides canAttack.
    void UpdateRotation();
    /// Fires the first tracking group when canAttack.
    void Attack();
    /// Stops listening to both conditions and gives guns, fire point and the helicopter back to
    /// their pools. Does nothing when the current arming was already given back.
    void ReturnObjectsToPool() override;

    /// Armed and not yet given back.
    bool armed() const { return m_armed; }
    /// The chased body, or null.
    Rigidbody* targetRigidbody() const;

    void VisitFields(FieldVisitor& v) override;
    void CustomUpdate() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UseOwnData();
    void ListenToTarget(EntityCondition* target);
    void StopListening();

    std::shared_ptr<TargetData> m_targetData;
    /// The run-time copy helicopterData points at once it is this helicopter's own.
    const HelicopterData* m_ownData = nullptr;
    Handle<EntityCondition> m_listenedTarget;
    Handle<EntityCondition> m_listenedOwn;
    bool m_armed = false;
};

} // namespace ih
