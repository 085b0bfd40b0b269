#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/autoplay/StuckWatch.h"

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
/// before a closed roadblock (driving on once it opens), boosts when the truck crawls and, when it
/// has not moved on for a while, backs off and takes another lane (giving the chase up through the
/// menu button when even that fails). It only uses the screen, like a player.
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
    /// Half the width (m) of the strip a lane must keep free: half a truck and a margin.
    float laneHalfWidth = 1.3f;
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
    static inline int32_t boostTaps = 0;
    static inline int32_t giveUps = 0;
    static inline int32_t slowDowns = 0;
    /// Whether the bot leaves a chase it cannot free its truck from (off for runs that must stay
    /// in one chase, such as the allocation checks).
    static inline bool mayGiveUp = true;
    /// The longest time (real seconds) the truck went without moving on while it was meant to.
    static inline float longestStuckSeconds = 0;

    /// The lane with the longest free run ahead of `from` (the nearest to it among equals), looking
    /// further ahead the faster the truck goes (`speed`, m/s along +z).
    float FreestLane(const Vec3& from, float speed = 0) const;
    /// Metres free of obstacles along +z for a truck at world x `x` level with `from`, up to `reach`.
    float FreeRun(float x, const Vec3& from, float reach) const;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine ConfirmWindows();
    Routine Steer();
    Routine PickTargets();
    Routine HoldAtRoadBlocks();
    /// Boosts a crawling truck; backs a stuck one off and gives up its lane for a while.
    Routine KeepGoing();
    Routine Tap(int finger, Vec2 at);
    /// How far ahead (m) the lanes are looked along at `speed` (m/s).
    float Reach(float speed) const;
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
    /// Until when (real seconds) each lane counts as blocked after the truck backed out of it.
    std::array<float, 5> m_avoidUntil{};
    StuckWatch m_watch;
};

} // namespace ih
