#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/framework/MonoCached.h"

#include <memory>
#include <vector>

namespace ih {

class AudioSource;
class EntityCondition;
class FirePoint;
class RaycastWheel;
class Rigidbody;
class Transform;
class TruckData;

/// The vehicle of the player and of every enemy. It assembles itself from its TruckData (body
/// model and fire point from their pools, guns from the fire point data), drives on its raycast
/// wheels and, every frame, clamps its attitude and height so that it cannot flip, turn far from
/// the road direction (+z) or leave the road's height band.
///
/// The object carries the rigid body, the EntityCondition, the audio source and this component;
/// its first child is the mount of the body model. A body model carries its own FirePoint; its
/// children 0 and 1 are the front wheel models, 2 and 3 the rear ones and, on bodies with more
/// than five children, 4 and 5 a second rear pair.
class Truck final : public MonoCached {
    IH_COMPONENT(Truck)
public:
    /// Largest |x| and |z| of the world rotation quaternion (about 17 degrees of pitch and roll).
    static constexpr float kMaxTilt = 0.15f;
    /// Largest |y| of the world rotation quaternion (about 47 degrees of heading off +z).
    static constexpr float kMaxHeading = 0.4f;
    /// World height band of the truck's origin, metres.
    static constexpr float kMinHeight = 0, kMaxHeight = 3;
    /// Listeners per event of the truck's condition that it makes room for when created.
    static constexpr size_t kConditionListeners = 16;
    /// Linear drag of a launched truck and of the parking brake, 1/s.
    static constexpr float kLaunchDrag = 0.05f, kBrakeDrag = 10;
    /// Boosts act only below this forward / above this backward speed, km/h.
    static constexpr float kForwardBoostLimit = 90, kBackwardBoostLimit = -20;
    /// Drive input lost per degree of steering.
    static constexpr float kSteeringCost = 0.05f;

    // Authored.
    /// When set, the truck uses this data at set-up.
    std::shared_ptr<TruckData> truckDataToCopy;
    /// The steered wheels; two.
    std::vector<Handle<RaycastWheel>> frontWheels;
    /// Two, or four for six-wheeled bodies.
    std::vector<Handle<RaycastWheel>> rearWheels;
    /// Its local position becomes the body's centre of mass.
    Handle<GameObject> centerOfMass;

    // Run time.
    /// The fire point mounted on this truck.
    Handle<FirePoint> firePoint;
    /// The truck's condition component.
    Handle<EntityCondition> trucksCondition;
    /// Rebuilt from the drive type on every set-up.
    std::vector<RaycastWheel*> drivingWheels;
    /// The visible wheel models of the mounted body.
    std::vector<Transform*> frontWheelsVisual;
    std::vector<Transform*> rearWheelsVisual;
    /// Working values of the frame clamp.
    Quat clampedRotation{1, 0, 0, 0};
    Vec3 clampedPosition{0};
    AudioSource* engineSoundSource = nullptr;

    /// The data in use. Whoever creates a truck without truckDataToCopy sets it before set-up.
    const std::shared_ptr<TruckData>& truckData() const { return m_truckData; }
    void SetTruckData(std::shared_ptr<TruckData> data) { m_truckData = std::move(data); }
    Transform* CenterOfMass() const;
    Rigidbody* rigidbody() const { return _rigidbody; }

    /// Caches the parts, takes the data, resets the condition, mounts body, fire point and guns,
    /// and builds the driven-wheel list. Run once by the owner before driving.
    void SetUpTruck();
    /// Drive input (1 = full): every driven wheel gets maxMotorTorque × (input − 0.05 × |steering
    /// angle in degrees|); then the engine sound follows the speed.
    void Moving(float torqueForce);
    /// Steering input in [−1, 1]: each front wheel moves by wheelSteeringSpeed of the way from the
    /// first wheel's angle to maxSteerAngle × input; then the visible wheels follow.
    void Steering(float steeringForce);
    /// Extra acceleration along the truck's forward axis (m/s², positive forward) once per
    /// grounded driven wheel, forward only below 90 km/h, backward only above −20 km/h.
    void SetBoost(float force);
    /// Releases the brake: linear drag 0.05.
    void LaunchTruck();
    /// Parking brake: linear drag 10 and no drive force.
    void StopTruck();
    /// Linear drag `force` (1/s), for gradual braking.
    void StopTruck(float force);
    /// Takes the wheel models of a newly mounted body and moves the physics wheels onto them.
    /// Physics wheels that the body has no model for are switched off until a body uses them.
    void SetUpWheelsVisual(Transform* visual);
    /// Puts the wheel models back on their mount points, unturned, so a body given back to its
    /// pool is found as authored by its next truck.
    void ResetWheelsVisual();
    /// Places every visible wheel from its physics wheel.
    void UpdateWheelsVisual();
    /// Engine pitch = clamp(|velocity| × 0.05, 0.9, 2).
    void UpdateEngineSound();

    /// Signed speed, km/h: negative while moving toward −z.
    float CurrentSpeed() const;
    /// Degrees: the first front wheel's steering angle.
    float CurrentSteerAngle() const;
    /// Velocity along world +z, m/s.
    float RelativeVelocity() const;
    /// Velocity along world x divided by the frame time.
    float CurrentXAcceleration() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomUpdate() override;

private:
    void BuildDrivingWheels();

    std::shared_ptr<TruckData> m_truckData;
    Rigidbody* _rigidbody = nullptr;
    Transform* _transform = nullptr;
};

} // namespace ih
