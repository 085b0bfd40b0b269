/*
 * Turns a set of raycast wheels, a rigid body and a truck data object into a drivable vehicle.
 * SetUpTruck has to come first, because it caches the body and fills the list of driven wheels
 * that the driving calls work on. Moving and Steering only store torque and angle on the wheels,
 * which turn them into forces in their own physics tick, while boosts and drag go straight to the
 * body. Independently of the driving calls, each frame update limits the truck's rotation and
 * height.
 */
#include "game/vehicle/Truck.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/RaycastWheel.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Truck);

void Truck::VisitFields(FieldVisitor& v) {
    v.Field("truckDataToCopy", truckDataToCopy);
    v.Field("frontWheels", frontWheels);
    v.Field("rearWheels", rearWheels);
    v.Field("centerOfMass", centerOfMass);
}

void Truck::Awake() {
    // Room for the largest body up front: set-ups during play then allocate nothing.
    drivingWheels.reserve(8);
    frontWheelsVisual.reserve(2);
    rearWheelsVisual.reserve(4);
    // A fire point is mounted on the truck and a body model on its first child at each set-up.
    transform()->ReserveChildren(transform()->childCount() + 1);
    if (transform()->childCount() > 0)
        transform()->GetChild(0)->ReserveChildren(transform()->GetChild(0)->childCount() + 1);
    // Its condition's listeners arrive with each launch (the enemy's retirement, the player's
    // target and ram handlers); a pooled truck makes their room now.
    if (auto* condition = gameObject()->GetComponent<EntityCondition>()) {
        condition->OnZeroCondition.Reserve(kConditionListeners);
        condition->OnCurrentConditionChanged.Reserve(kConditionListeners);
    }
}

// Null when no marker object is assigned or it is gone; set-up then leaves the body's centre of
// mass untouched.
Transform* Truck::CenterOfMass() const {
    GameObject* go = centerOfMass.Get();
    return go ? go->transform() : nullptr;
}

// The order matters: the body and the condition are looked up before they are used, and the data
// must be chosen before the condition is reset, the parts are mounted and the drive type is read.
void Truck::SetUpTruck() {
    // The truck's own components, looked up once.
    _transform = transform();
    _rigidbody = gameObject()->GetComponent<Rigidbody>();
    if (_rigidbody && CenterOfMass()) _rigidbody->SetCenterOfMass(CenterOfMass()->localPosition());
    trucksCondition = gameObject()->GetComponent<EntityCondition>();
    engineSoundSource = gameObject()->GetComponent<AudioSource>();

    // Data, condition, body model, fire point and guns.
    if (truckDataToCopy) m_truckData = truckDataToCopy;
    // Leaving here skips the wheel hand-over below, and a wheel that has never been given a body
    // applies no force.
    if (!m_truckData) {
        Debug::LogError(gameObject()->name() + " has no truck data to set up from");
        return;
    }
    if (EntityCondition* condition = trucksCondition.Get())
        condition->ResetCondition(m_truckData->maxTrucksCondition);
    m_truckData->PermanentSetUpTruck(*this);
    m_truckData->PermanentSetUpFirePoint(*this);
    // The search through the children is only a fallback for when the data's set-up has left no
    // live fire point on the truck.
    if (!firePoint) firePoint = gameObject()->GetComponentInChildren<FirePoint>();

    // Wheels.
    BuildDrivingWheels();
    // Undriven wheels need the body too, since every wheel carries, damps and grips through it.
    for (auto* list : {&frontWheels, &rearWheels})
        for (Handle<RaycastWheel>& w : *list)
            if (RaycastWheel* wheel = w.Get()) wheel->parentRigidbody = _rigidbody;
}

// Needs m_truckData to be set. The list is cleared first, so repeated set-ups do not enter a wheel
// twice, which would double its share of a boost.
void Truck::BuildDrivingWheels() {
    drivingWheels.clear();
    const GameEnums::DriveType drive = m_truckData->driveType;
    auto add = [this](const std::vector<Handle<RaycastWheel>>& list, size_t count) {
        for (size_t i = 0; i < count && i < list.size(); ++i)
            if (RaycastWheel* w = list[i].Get()) drivingWheels.push_back(w);
    };
    switch (drive) {
    case GameEnums::DriveType::FrontWheelDrive:
        add(frontWheels, frontWheels.size());
        break;
    case GameEnums::DriveType::RearWheelDrive:
        add(rearWheels, rearWheels.size());
        break;
    case GameEnums::DriveType::AllWheelDrive:
        add(frontWheels, frontWheels.size());
        add(rearWheels, rearWheels.size());
        break;
    // The list stays empty here, so Moving sets no torque and SetBoost adds nothing, while the
    // wheels still carry the truck.
    default:
        Debug::LogError(gameObject()->name() + ": drive type " + std::to_string(int(drive)) +
                        " drives no wheels");
        break;
    }
}

// Steering reduces the drive: with a maximum torque of 1000 and full input, 10 degrees of steering
// leave 1000 × (1 − 0.5) = 500, and 20 degrees leave nothing.
void Truck::Moving(float torqueForce) {
    if (!m_truckData) return;
    const float force =
        m_truckData->maxMotorTorque * (torqueForce - kSteeringCost * std::abs(CurrentSteerAngle()));
    for (RaycastWheel* w : drivingWheels)
        w->motorTorque = force;
    UpdateEngineSound();
}

// The step is a share of the remaining angle per call, not per second, so the turning rate depends
// on how often this is called. With a maximum of 30 degrees, full input and a share of 0.5, the
// first wheel goes from 0 to 15 and the second from 15 to 22.5.
void Truck::Steering(float steeringForce) {
    if (!m_truckData) return;
    const float target = m_truckData->maxSteerAngle * steeringForce;
    // Each wheel starts from the first wheel's angle as it is at that moment, so the second one
    // ends closer to the target than the first.
    for (Handle<RaycastWheel>& h : frontWheels)
        if (RaycastWheel* w = h.Get())
            w->steerAngle = Math::Lerp(CurrentSteerAngle(), target, m_truckData->wheelSteeringSpeed);
    UpdateWheelsVisual();
}

// The boost grows with the number of driven wheels on the ground: a force of 5 with two of them
// grounded asks for 10 m/s² in total, and a truck in the air gets none.
void Truck::SetBoost(float force) {
    if (!_rigidbody || force == 0) return;
    for (RaycastWheel* w : drivingWheels) {
        if (!w->IsGrounded()) continue;
        const float speed = CurrentSpeed();
        // The limits compare signed speed, so a truck rolling backward can still be boosted
        // forward, and one driving forward can be boosted backward.
        if ((force > 0 && speed < kForwardBoostLimit) || (force < 0 && speed > kBackwardBoostLimit))
            _rigidbody->AddForce(_transform->forward() * force, ForceMode::Acceleration);
    }
}

void Truck::LaunchTruck() {
    if (_rigidbody) _rigidbody->SetDrag(kLaunchDrag);
}

// Wheels keep their last torque until it is overwritten, so it is zeroed here; otherwise they
// would go on pushing against the brake. LaunchTruck lowers the drag again, but drive returns only
// with the next Moving.
void Truck::StopTruck() {
    if (_rigidbody) _rigidbody->SetDrag(kBrakeDrag);
    for (RaycastWheel* w : drivingWheels)
        w->motorTorque = 0;
}

// Changes the drag alone; the wheels keep the torque they were last given.
void Truck::StopTruck(float force) {
    if (_rigidbody) _rigidbody->SetDrag(force);
}

void Truck::SetUpWheelsVisual(Transform* visual) {
    frontWheelsVisual.clear();
    rearWheelsVisual.clear();
    // Both lists are already empty at this point, so after a rejected body no model of the
    // previous one is moved any more, and the physics wheels keep their places.
    if (!visual || visual->childCount() < 4) {
        Debug::LogError((visual ? visual->gameObject()->name() : std::string("A truck body")) +
                        " needs four wheel models as its first children");
        return;
    }
    frontWheelsVisual.push_back(visual->GetChild(0));
    frontWheelsVisual.push_back(visual->GetChild(1));
    rearWheelsVisual.push_back(visual->GetChild(2));
    rearWheelsVisual.push_back(visual->GetChild(3));
    // The second rear pair is taken only as a whole: with exactly five children the fifth is not
    // treated as a wheel.
    if (visual->childCount() > 5) {
        rearWheelsVisual.push_back(visual->GetChild(4));
        rearWheelsVisual.push_back(visual->GetChild(5));
    }
    // A physics wheel's position is the start of its suspension ray, so the model's authored place
    // becomes the mount point from which the model is later offset downward.
    for (size_t i = 0; i < frontWheels.size(); ++i)
        if (RaycastWheel* w = frontWheels[i].Get())
            if (i < frontWheelsVisual.size()) w->transform()->SetPosition(frontWheelsVisual[i]->position());
    // A rear pair without models (a four-wheeled body) stays where it is and keeps carrying and
    // driving the truck.
    for (size_t i = 0; i < rearWheels.size() && i < rearWheelsVisual.size(); ++i)
        if (RaycastWheel* w = rearWheels[i].Get())
            w->transform()->SetPosition(rearWheelsVisual[i]->position());
}

// Relies on the lists still holding the old body's models, so it has to run before
// SetUpWheelsVisual replaces them. The physics wheels serve as the record of where the models were
// authored.
void Truck::ResetWheelsVisual() {
    auto reset = [](const std::vector<Handle<RaycastWheel>>& wheels, const std::vector<Transform*>& models) {
        for (size_t i = 0; i < models.size() && i < wheels.size(); ++i) {
            if (RaycastWheel* w = wheels[i].Get()) models[i]->SetPosition(w->transform()->position());
            models[i]->SetLocalRotation(Quat(1, 0, 0, 0));
        }
    };
    reset(frontWheels, frontWheelsVisual);
    reset(rearWheels, rearWheelsVisual);
}

// Wheels and models are paired by index, and a physics wheel without a model is passed over.
void Truck::UpdateWheelsVisual() {
    for (size_t i = 0; i < frontWheelsVisual.size() && i < frontWheels.size(); ++i)
        if (RaycastWheel* w = frontWheels[i].Get()) w->VisualWheelSync(frontWheelsVisual[i]);
    for (size_t i = 0; i < rearWheelsVisual.size() && i < rearWheels.size(); ++i)
        if (RaycastWheel* w = rearWheels[i].Get()) w->VisualWheelSync(rearWheelsVisual[i]);
}

void Truck::UpdateEngineSound() {
    if (!engineSoundSource || !_rigidbody) return;
    // The pitch rests at 0.9 up to 18 m/s, is 1.5 at 30 m/s and stops rising at 40 m/s.
    engineSoundSource->pitch = Math::Clamp(Math::Magnitude(_rigidbody->velocity()) * 0.05f, 0.9f, 2.f);
}

// The size counts movement along all axes, while the sign comes from world z and not from the
// truck's own heading: a velocity of (3, 0, −4) is 5 m/s and gives −18 km/h.
float Truck::CurrentSpeed() const {
    if (!_rigidbody) return 0;
    const Vec3 v = _rigidbody->velocity();
    return Math::Magnitude(v) * 3.6f * (v.z < 0 ? -1.f : 1.f);
}

// The first front wheel stands for the whole steering; without it the angle reads 0, so Moving
// then subtracts nothing.
float Truck::CurrentSteerAngle() const {
    RaycastWheel* w = frontWheels.empty() ? nullptr : frontWheels[0].Get();
    return w ? w->steerAngle : 0.f;
}

float Truck::RelativeVelocity() const {
    return _rigidbody ? _rigidbody->velocity().z : 0.f;
}

float Truck::CurrentXAcceleration() const {
    const float dt = Time::deltaTime();
    return _rigidbody && dt > 0 ? _rigidbody->velocity().x / dt : 0.f;
}

void Truck::CustomUpdate() {
    Transform* t = transform();
    // The quaternion's parts are clamped one by one; the transform normalises what comes out.
    const Quat rotation = t->rotation();
    const Vec3 position = t->position();
    // w is left as it is, so normalising raises the clamped parts a little. A pure heading of 60
    // degrees has y = 0.5 and w = 0.866; y is cut to 0.4 and becomes about 0.42, roughly 50
    // degrees, and later frames bring it closer to the limit.
    clampedRotation = rotation;
    clampedRotation.x = Math::Clamp(clampedRotation.x, -kMaxTilt, kMaxTilt);
    clampedRotation.y = Math::Clamp(clampedRotation.y, -kMaxHeading, kMaxHeading);
    clampedRotation.z = Math::Clamp(clampedRotation.z, -kMaxTilt, kMaxTilt);
    clampedPosition = position;
    // Only the height is limited; x and z pass through unchanged.
    clampedPosition.y = Math::Clamp(clampedPosition.y, kMinHeight, kMaxHeight);
    // Written only when something was clamped: each write moves the body by hand.
    if (clampedRotation != rotation || clampedPosition != position)
        t->SetPositionAndRotation(clampedPosition, clampedRotation);
}

} // namespace ih
