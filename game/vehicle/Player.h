#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/framework/MonoCached.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ih {

class EntityCondition;
class Rigidbody;
class Slider;
class Truck;
struct TargetData;

/// The player's truck controller: turns the player's intentions into truck commands and keeps the
/// player's targets. It steers toward a seek point that the touch input moves sideways, drives
/// with an input that grows slowly over the whole chase, fires the first tracking group at its
/// target every frame and listens to the condition of targeted and rammed enemies: one destroyed
/// counts as defeated and heals the player by a share of its maximum condition.
///
/// Created on the player truck template; its creation sets the truck up from
/// PlayerStaticRunTimeData::playerTruckData. Takes part in the frame tick only.
class Player final : public MonoCached {
    IH_COMPONENT(Player)
public:
    /// Object tag of enemy vehicles.
    static constexpr const char* kEnemyTag = "Enemy";
    /// Drive input gained per MovingForce() call, and its cap.
    static constexpr float kMovingForceStep = 0.0001f, kMaxMovingForce = 2;
    /// Boost accelerations, m/s² along the truck's forward axis.
    static constexpr float kForwardBoost = 25, kBackwardBoost = -10;

    /// The truck on the same object, taken at creation.
    Handle<Truck> truck;
    /// The steering target marker (set by the player spawner, moved by the input handler).
    Handle<GameObject> seekPoint;
    /// The marker shown on the first group's target; it carries the target condition slider.
    Handle<GameObject> targetPoint;

    /// One record per tracking group, changed in place and never replaced, so guns that hold a
    /// record see every new target at once.
    std::shared_ptr<TargetData> FirstTrackingGroupsTarget;
    std::shared_ptr<TargetData> SecondTrackingGroupTarget;
    /// FirstTrackingGroup and SecondTrackingGroup to their records; StaticGroup has none.
    std::map<GameEnums::TrackingGroup, std::shared_ptr<TargetData>> TrackingGroupsTargetsDictionary;

    /// The seek point in the truck's local space, metres, as of the last steering computation.
    Vec3 relativeToSeekPoint{0};
    /// The last steering input, −1..1 (positive: to the truck's right).
    float steeringForce = 0;
    /// The drive input, 0 at creation, at most 2.
    float movingForce = 0;
    /// A rammed enemy whose destruction is listened to, with the ids of the three handlers.
    struct BumpedEnemy {
        Handle<EntityCondition> condition;
        std::array<uint64_t, 3> ids{};
    };
    /// Enemies in contact whose destruction is listened to (room for 10 up front).
    std::vector<BumpedEnemy> bumpedEnemies;

    /// Condition of the player's truck for a fire point type (0 when the type has none):
    /// base + truck type number × base / 10, whole numbers.
    static int32_t BaseCondition(GameEnums::FirePointType type, GameEnums::Truck truckType);
    /// Share of a destroyed enemy's maximum condition the player regains at a complexity.
    static float HealingFactor(GameEnums::SessionComplexity complexity);

    /// One driving step: boost by the drive input, drive, steer (drive input +0.0002 per step).
    void MovePlayerTruck();
    /// Advances the drive input by 0.0001 (capped at 2) and returns it.
    float MovingForce();
    /// −1..1: the sideways share of the unit direction from the truck to the seek point.
    float SteeringForce();
    /// One frame of boost while the control is held (releases the parking brake).
    void ForwardBoost();
    void BackwardBoost();
    /// Parking brake.
    void StopPlayerTruck();

    /// Makes the body (and the condition on its object, if any) the group's target and listens to it.
    void SetUpTargets(Rigidbody* targetRigidbody, GameEnums::TrackingGroup trackingGroup);
    /// Attaches the listeners on the group's target (once) and shows the marker.
    void StartListenTarget(GameEnums::TrackingGroup trackingGroup);
    /// Detaches them and hides the marker.
    void StopListenTargetCondition(GameEnums::TrackingGroup trackingGroup);
    /// Listens to a rammed enemy's destruction (once per enemy).
    void StartListenBumpedEnemy(EntityCondition* condition);
    void StopListenBumpedEnemy(EntityCondition* condition);
    /// Heals the truck by the current complexity's share of `targetConditionMaxValue`.
    void AddHealthForEnemyDestroy(float targetConditionMaxValue);

    /// The record of a tracking group (null for StaticGroup).
    TargetData* TargetOf(GameEnums::TrackingGroup trackingGroup) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CustomUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

private:
    /// What StartListenTarget attached, so that exactly those come off again.
    struct Listening {
        Handle<EntityCondition> condition;
        std::array<uint64_t, 4> ids{};
        bool active = false;
    };
    EntityCondition* RammedEnemy(const Collision& c) const;
    void SetMarkerShown(bool shown);
    Slider* TargetSlider();

    std::array<Listening, 2> m_listening;
    Handle<Slider> m_targetSlider;
};

} // namespace ih
