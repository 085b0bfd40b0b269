#include "game/autoplay/ChaseAutoplay.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/EventHandler.h"
#include "game/enemies/RoadBlock.h"
#include "game/framework/TargetData.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ih {

IH_REGISTER_COMPONENT(ChaseAutoplay);

namespace {
// Finger ids of the bot, apart from the mouse and from each other.
constexpr int kSteerFinger = 50, kTargetFinger = 51, kBrakeFinger = 53, kBackFinger = 54, kBoostFinger = 55;
// Real seconds between two looks at the truck's progress.
constexpr float kWatchPeriod = 0.25f;
// Forward slower than this (m/s) the truck crawls (early in a chase steering costs more drive
// than there is, so it rolls back): the bot holds the forward boost for kBoostSeconds.
constexpr float kCrawlSpeed = 2.f;
constexpr float kBoostSeconds = 0.3f;
// Without moving on for kStuckSeconds the truck is held by something: it backs off for
// kBackOffSeconds, then pushes off along the lane the steering picks for kPushOffSeconds.
constexpr float kStuckSeconds = 2.5f;
constexpr float kBackOffSeconds = 1.2f;
constexpr float kPushOffSeconds = 0.6f;
// Real seconds a lane the truck backed out of counts as blocked.
constexpr float kAvoidSeconds = 6;
// A closed roadblock this far ahead draws all the fire: nothing else opens the road.
constexpr float kRoadBlockFocus = 120;
// Height (m) of the rays that look along a lane, and where they start relative to the truck
// (m along z): behind its middle, so that an obstacle beside the cab counts; a ray that starts
// inside an obstacle does not see it.
constexpr float kLaneRayHeight = 0.6f;
constexpr float kLaneRayStart = -2.f;
// A lane is looked along for at least this many seconds of driving at the truck's speed.
constexpr float kLookAheadSeconds = 4;
// Something in the truck's way nearer than this many seconds of driving: the bot brakes for
// kSlowDownSeconds (the steering alone would not take it round in time).
constexpr float kBrakeAhead = 1.2f;
constexpr float kSlowDownSeconds = 0.25f;
// Without moving on for this long (real seconds) backing off has not helped (the truck sits on a
// block, its wheels off the ground): the bot gives the chase up through the menu button, which
// keeps what the chase earned.
constexpr float kGiveUpSeconds = 12;
// Columns and rows of move-area points tried when looking for a lane.
constexpr int kColumns = 8, kRows = 4;
} // namespace

void ChaseAutoplay::VisitFields(FieldVisitor& v) {
    v.Field("inputHandler", inputHandler);
    v.Field("enemyHandler", enemyHandler);
    v.Field("eventHandler", eventHandler);
    v.Field("obstacleMask", obstacleMask);
    v.Field("lanes", lanes);
    v.Field("lookAhead", lookAhead);
    v.Field("laneHalfWidth", laneHalfWidth);
    v.Field("steerPeriod", steerPeriod);
    v.Field("targetPeriod", targetPeriod);
    v.Field("brakeDistance", brakeDistance);
}

void ChaseAutoplay::Start() {
    if (!RunOptions::Get().autoplay) return;
    RunReport::SetSection("autoplay", [] {
        return nlohmann::json{
            {"okPresses", okPresses}, {"steerTaps", steerTaps}, {"targetTaps", targetTaps},
            {"brakeTaps", brakeTaps}, {"backOffs", backOffs},   {"boostTaps", boostTaps},
            {"giveUps", giveUps},     {"slowDowns", slowDowns}, {"longest_stuck_s", longestStuckSeconds}};
    });
    m_eventTargets.reserve(16);
    StartCoroutine(ConfirmWindows());
    StartCoroutine(Steer());
    StartCoroutine(PickTargets());
    StartCoroutine(HoldAtRoadBlocks());
    StartCoroutine(KeepGoing());
}

Routine ChaseAutoplay::Tap(int finger, Vec2 at) {
    Input::PostPointerDown(finger, at);
    co_await NextFrame{};
    Input::PostPointerUp(finger, at);
}

Routine ChaseAutoplay::ConfirmWindows() {
    // Each view's OK once it shows (the start view's after its pause); the result's OK loads the
    // next scene.
    for (;;) {
        co_await WaitForSecondsRealtime{0.25f};
        TaskWindow* w = GeneralGameUIHolder::Instance()->windows.taskWindow.Get();
        Button* ok = w ? w->okButton.Get() : nullptr;
        if (!ok || !w->gameObject()->activeInHierarchy() || !ok->gameObject()->activeInHierarchy()) continue;
        // A real tap, so the button is pressed through the UI like a finger would.
        okPresses++;
        Press(ok, kTargetFinger + 1);
        co_await WaitForSecondsRealtime{0.5f};
    }
}

float ChaseAutoplay::FreeRun(float x, const Vec3& from, float reach) const {
    // Down the middle and along both sides of the truck, low enough to meet kerb blocks: a block
    // that only clips the truck's side can lift it off its wheels for good.
    float free = reach;
    for (float side : {-laneHalfWidth, 0.f, laneHalfWidth}) {
        RaycastHit hit;
        const Vec3 origin(x + side, kLaneRayHeight, from.z + kLaneRayStart);
        if (Physics::Raycast(origin, Vec3(0, 0, 1), hit, reach, obstacleMask.value))
            free = std::min(free, hit.distance);
    }
    return free;
}

float ChaseAutoplay::Reach(float speed) const {
    return std::max(lookAhead, speed * kLookAheadSeconds);
}

float ChaseAutoplay::FreestLane(const Vec3& from, float speed) const {
    float best = from.x, bestFree = -1;
    const float now = Time::realtimeSinceStartup();
    const float reach = Reach(speed);
    for (size_t i = 0; i < lanes.size(); ++i) {
        const float x = lanes[i];
        float free = FreeRun(x, from, reach);
        // The lane the truck just backed out of: what holds it may be too low or too close to see.
        if (now < m_avoidUntil[i]) free = 0;
        // Clearly freer wins; among equals the one that needs the least steering.
        if (free > bestFree + 0.5f ||
            (std::abs(free - bestFree) <= 0.5f && std::abs(x - from.x) < std::abs(best - from.x))) {
            best = x;
            bestFree = free;
        }
    }
    return best;
}

bool ChaseAutoplay::MoveAreaPointFor(float laneX, Vec2& out) const {
    InputHandler* input = inputHandler.Get();
    Camera* cam = PlayerHandler::Camera.Get();
    RectTransform* area = input ? input->controls.moveArea.Get() : nullptr;
    if (!cam || !area) return false;
    const UiRect r = area->screenRect();
    float bestError = 1e9f;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const Vec2 p(r.x + r.width * (float(i % kColumns) + 0.5f) / float(kColumns),
                     r.y + r.height * (float(i / kColumns) + 0.5f) / float(kRows));
        if (EventSystem::IsPointOverUI(p)) continue;
        const Ray ray = cam->ScreenPointToRay(p);
        RaycastHit hit;
        if (!Physics::Raycast(ray.origin, ray.direction, hit, InputHandler::kRayLength,
                              input->groundMask.value))
            continue;
        if (const float e = std::abs(hit.point.x - laneX); e < bestError) {
            bestError = e;
            out = p;
        }
    }
    return bestError < 1.5f;
}

Routine ChaseAutoplay::Steer() {
    for (;;) {
        co_await WaitForSecondsRealtime{steerPeriod};
        Player* p = PlayerHandler::PlayerInstance.Get();
        InputHandler* input = inputHandler.Get();
        if (!p || !input) continue;
        const Rigidbody* body = p->GetComponent<Rigidbody>();
        const float lane = FreestLane(p->transform()->position(), body ? body->velocity().z : 0.f);
        // Already heading there: no tap needed.
        if (std::abs(input->seekPointPosition.x - lane) < 0.75f) continue;
        Vec2 at;
        if (!MoveAreaPointFor(lane, at)) continue;
        steerTaps++;
        StartCoroutine(Tap(kSteerFinger, at));
    }
}

RoadBlock* ChaseAutoplay::ClosedRoadBlock() const {
    EventHandler* events = eventHandler.Get();
    Transform* last = events ? events->lastEvent.Get() : nullptr;
    RoadBlock* block = last ? last->gameObject()->GetComponent<RoadBlock>() : nullptr;
    return block && block->isActive() && block->firePoint ? block : nullptr;
}

void ChaseAutoplay::CollectEventTargets() {
    m_eventTargets.clear();
    EventHandler* events = eventHandler.Get();
    Transform* last = events ? events->lastEvent.Get() : nullptr;
    if (!last || !last->gameObject()->activeInHierarchy()) return;
    last->gameObject()->GetComponentsInChildren<Rigidbody>(m_eventTargets);
    std::erase_if(m_eventTargets, [](Rigidbody* b) {
        return !b->gameObject()->activeInHierarchy() || !b->GetComponent<EntityCondition>();
    });
}

Routine ChaseAutoplay::PickTargets() {
    for (;;) {
        co_await WaitForSecondsRealtime{targetPeriod};
        Player* p = PlayerHandler::PlayerInstance.Get();
        Camera* cam = PlayerHandler::Camera.Get();
        InputHandler* input = inputHandler.Get();
        EnemyHandler* enemies = enemyHandler.Get();
        RectTransform* fire = input ? input->controls.fireArea.Get() : nullptr;
        if (!p || !cam || !fire || !enemies) continue;
        const Rigidbody* current =
            p->FirstTrackingGroupsTarget ? p->FirstTrackingGroupsTarget->target_rigidbody.Get() : nullptr;
        const Vec3 at = p->transform()->position();
        CollectEventTargets();
        RoadBlock* block = ClosedRoadBlock();
        const bool roadBlockAhead = block && block->transform()->position().z - at.z < kRoadBlockFocus;
        float best = 1e9f;
        Vec2 tap{0};
        // Stay on a live target: spread fire destroys nothing.
        auto consider = [&](Rigidbody* body) {
            if (best < 0) return;
            if (current && body == current) {
                best = -1;
                return;
            }
            const Collider* shape = body->GetComponent<Collider>();
            const Vec3 centre = body->transform()->TransformPoint(shape ? shape->center() : Vec3(0));
            const Vec3 s = cam->WorldToScreenPoint(centre);
            const float d = Math::Magnitude(centre - at);
            // A finger on a button presses the button, not what is behind it.
            if (s.z <= 0 || d >= best || !fire->ContainsScreenPoint(Vec2(s.x, s.y)) ||
                EventSystem::IsPointOverUI(Vec2(s.x, s.y)))
                return;
            best = d;
            tap = Vec2(s.x, s.y);
        };
        for (Rigidbody* body : m_eventTargets)
            consider(body);
        if (!roadBlockAhead)
            for (const Handle<Enemy>& h : enemies->CurrentSessionEnemies()) {
                Enemy* e = h.Get();
                if (!e || !e->gameObject()->activeInHierarchy()) continue;
                if (Rigidbody* body = e->GetComponent<Rigidbody>()) consider(body);
            }
        if (best < 0 || best >= 1e9f) continue;
        targetTaps++;
        StartCoroutine(Tap(kTargetFinger, tap));
    }
}

bool ChaseAutoplay::CentreOf(Handle<Button> button, Vec2& out) {
    Button* b = button.Get();
    RectTransform* r = b ? b->GetComponent<RectTransform>() : nullptr;
    if (!r || !b->gameObject()->activeInHierarchy()) return false;
    const UiRect rect = r->screenRect();
    out = Vec2(rect.x + rect.width / 2, rect.y + rect.height / 2);
    return true;
}

void ChaseAutoplay::Press(Handle<Button> button, int finger) {
    if (Vec2 at; CentreOf(button, at)) StartCoroutine(Tap(finger, at));
}

Routine ChaseAutoplay::KeepGoing() {
    for (;;) {
        co_await WaitForSecondsRealtime{kWatchPeriod};
        Player* p = PlayerHandler::PlayerInstance.Get();
        InputHandler* input = inputHandler.Get();
        Rigidbody* body = p ? p->GetComponent<Rigidbody>() : nullptr;
        const PlayerSessionHandler* session = PlayerSessionHandler::Live();
        Vec2 back, forward;
        const bool driving = body && input && session && session->sessionRunning() && !m_braking &&
                             CentreOf(input->controls.backwardBoost, back) &&
                             CentreOf(input->controls.forwardBoost, forward);
        const float now = Time::realtimeSinceStartup();
        m_watch.Sample(body ? body->position().z : 0.f, now, driving);
        longestStuckSeconds = std::max(longestStuckSeconds, m_watch.stuckFor());
        if (!driving) continue;
        if (mayGiveUp && m_watch.stuckFor() >= kGiveUpSeconds) {
            giveUps++;
            Press(GeneralGameUIHolder::Instance()->otherUI.returnToMenuButton, kBackFinger);
            co_await WaitForSecondsRealtime{kStuckSeconds}; // the session ends meanwhile
        } else if (m_watch.stuckFor() >= kStuckSeconds) {
            backOffs++;
            // The lane it stands in is given up for a while, so the steering takes it round.
            size_t nearest = 0;
            for (size_t i = 1; i < lanes.size(); ++i)
                if (std::abs(lanes[i] - body->position().x) < std::abs(lanes[nearest] - body->position().x))
                    nearest = i;
            m_avoidUntil[nearest] = now + kAvoidSeconds;
            Input::PostPointerDown(kBackFinger, back);
            co_await WaitForSecondsRealtime{kBackOffSeconds};
            Input::PostPointerUp(kBackFinger, back);
            if (m_braking) { // a roadblock came up meanwhile: the boost let go of the brake
                Press(input->controls.parkingBrake, kBrakeFinger);
                continue;
            }
            Input::PostPointerDown(kBoostFinger, forward);
            co_await WaitForSecondsRealtime{kPushOffSeconds};
            Input::PostPointerUp(kBoostFinger, forward);
        } else if (const float vz = body->velocity().z;
                   vz > kCrawlSpeed &&
                   FreeRun(body->position().x, body->position(), Reach(vz)) < vz * kBrakeAhead) {
            // Too fast to steer round what is ahead: the backward boost brakes hard.
            slowDowns++;
            Input::PostPointerDown(kBackFinger, back);
            co_await WaitForSecondsRealtime{kSlowDownSeconds};
            Input::PostPointerUp(kBackFinger, back);
        } else if (vz < kCrawlSpeed) {
            boostTaps++;
            Input::PostPointerDown(kBoostFinger, forward);
            co_await WaitForSecondsRealtime{kBoostSeconds};
            Input::PostPointerUp(kBoostFinger, forward);
        }
    }
}

Routine ChaseAutoplay::HoldAtRoadBlocks() {
    for (;;) {
        co_await WaitForSecondsRealtime{0.1f};
        Player* p = PlayerHandler::PlayerInstance.Get();
        InputHandler* input = inputHandler.Get();
        if (!p || !input) continue;
        RoadBlock* block = ClosedRoadBlock();
        if (!m_braking && block) {
            const float ahead = block->transform()->position().z - p->transform()->position().z;
            if (ahead > 0 && ahead < brakeDistance) {
                m_braking = true;
                brakeTaps++;
                Press(input->controls.parkingBrake, kBrakeFinger);
            }
        } else if (m_braking && !block) {
            // Open: one frame of forward boost lets go of the brake.
            m_braking = false;
            Press(input->controls.forwardBoost, kBrakeFinger);
        }
    }
}

} // namespace ih
