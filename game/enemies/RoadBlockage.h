#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/IPoolReturner.h"
#include "game/framework/IRoadEvent.h"
#include "game/framework/MonoCached.h"

#include <array>

namespace ih {

class Collider;
class GameObject;

/// A stone fallen on the road 150 m ahead of the player. It clears the road's own obstacles
/// around it so that there is always a way past, and is taken away once the player has left it
/// behind, which lets the next road event come.
class RoadBlockage final : public MonoCached, public IRoadEvent, public IPoolReturner {
    IH_COMPONENT(RoadBlockage)
public:
    /// Metres ahead of the player along the road at which the stone lands.
    static constexpr float kSpawnAhead = 150;
    /// Radius of the obstacle clearing, metres; its layer (Obstacle) as a mask.
    static constexpr float kClearRadius = 40;
    static constexpr uint32_t kObstacleMask = 1u << 10;

    // Authored.
    /// Metres the player must be past the stone (along z) before it is taken away.
    float retireBehindDistance = 40;
    /// Real seconds between two looks at how far the player has got.
    float retireCheckPeriod = 1;

    // Run time.
    /// The stone from the stone blockage pool.
    Handle<GameObject> concreteBlockage;

    bool isActive() const override;
    void SetIsActive(bool) override {}
    void AwakeEvent(const Vec3& playerPosition) override;
    void DisableNearestObstacles();
    /// The stone back to its pool, the blockage back to the event pool.
    void ReturnObjectsToPool() override;
    /// Takes the blockage away once the player is retireBehindDistance past it.
    Routine CheckPlayerPassed();

    void VisitFields(FieldVisitor& v) override;

private:
    std::array<Collider*, 64> m_found{};
};

} // namespace ih
