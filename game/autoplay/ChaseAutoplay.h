#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ih {

class Button;
class EnemyHandler;
class EventHandler;
class InputHandler;
class RoadBlock;
class Rigidbody;

/// The chase's bot for --autoplay (does nothing otherwise): it confirms the task window (both
/// views), steers by tapping the move area where the ground ray lands on the road's freest lane,
/// taps enemies, helicopters and roadblock guns that show in the fire area, pulls the parking brake
/// before a closed roadblock (driving on once it opens) and backs off when it is stuck. It only
/// uses the screen, like a player.
class ChaseAutoplay final : public Component {
    IH_COMPONENT(ChaseAutoplay)
public:
    Handle<InputHandler> inputHandler;
    Handle<EnemyHandler> enemyHandler;
    Handle<EventHandler> eventHandler;
    /// What blocks a lane (barriers, props, roadblocks, enemy trucks).
    LayerMask obstacleMask;
    /// Lane centres across the road, world x, metres.
    std::array<float, 5> lanes{-6, -3, 0, 3, 6};
    /// How far ahead a lane is looked along, metres.
    float lookAhead = 60;
    /// Real seconds between two steering taps and between two target taps.
    float steerPeriod = 0.4f;
    float targetPeriod = 0.7f;
    /// Metres before a closed roadblock at which the bot pulls the parking brake.
    float brakeDistance = 70;

    /// What the bot did in this process, over every chase it played (the "autoplay" report).
    static inline int32_t okPresses = 0;
    static inline int32_t steerTaps = 0;
    static inline int32_t targetTaps = 0;
    static inline int32_t brakeTaps = 0;
    static inline int32_t backOffs = 0;

    /// The lane with the longest free run ahead of `from` (the nearest to it among equals).
    float FreestLane(const Vec3& from) const;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine ConfirmWindows();
    Routine Steer();
    Routine PickTargets();
    Routine HoldAtRoadBlocks();
    /// Backs off for a moment when the truck stands pressed against something.
    Routine BackOffWhenStuck();
    Routine Tap(int finger, Vec2 at);
    /// A point of the move area whose ground ray lands nearest to world x `laneX`.
    bool MoveAreaPointFor(float laneX, Vec2& out) const;
    /// The road event under way that is a closed roadblock, or null.
    RoadBlock* ClosedRoadBlock() const;
    /// Fills m_eventTargets with the live event's bodies that carry a condition (a helicopter, the
    /// gun points of a roadblock).
    void CollectEventTargets();
    /// The screen centre of a button that shows; false for one that does not.
    static bool CentreOf(Handle<Button> button, Vec2& out);
    /// Taps the centre of a button.
    void Press(Handle<Button> button, int finger);

    std::vector<Rigidbody*> m_eventTargets;
    bool m_braking = false;
    /// A lane given up after backing out of it, and until when (real seconds).
    float m_avoidLane = 1e9f;
    float m_avoidUntil = 0;
};

} // namespace ih
