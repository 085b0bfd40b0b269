/*
 * Plays the chase unattended by posting pointer events, so its input arrives as finger taps. Start
 * launches three endless routines that confirm windows, steer and pick targets, each on a
 * real-time wait. Steering asks FreestLane for a lane, then MoveAreaPointFor for a screen point
 * whose ground ray lands near it, and taps there. Targeting projects the enemies onto the screen
 * and taps the nearest one inside the fire area. The routines look their objects up again each
 * round and skip the round when one is absent.
 */
#include "game/session/ChaseAutoplay.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/framework/TargetData.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ih {

IH_REGISTER_COMPONENT(ChaseAutoplay);

namespace {
// Finger ids of the bot, apart from the mouse and from each other.
constexpr int kSteerFinger = 50, kTargetFinger = 51;
// Columns and rows of move-area points tried when looking for a lane.
constexpr int kColumns = 8, kRows = 4;
} // namespace

void ChaseAutoplay::VisitFields(FieldVisitor& v) {
    v.Field("inputHandler", inputHandler);
    v.Field("enemyHandler", enemyHandler);
    v.Field("obstacleMask", obstacleMask);
    v.Field("lanes", lanes);
    v.Field("lookAhead", lookAhead);
    v.Field("steerPeriod", steerPeriod);
    v.Field("targetPeriod", targetPeriod);
}

void ChaseAutoplay::Start() {
    if (!RunOptions::Get().autoplay) return;
    RunReport::SetSection("autoplay", [] {
        // The lambda captures nothing, so it does not depend on this component still existing when
        // the report is built.
        return nlohmann::json{{"okPresses", okPresses}, {"steerTaps", steerTaps}, {"targetTaps", targetTaps}};
    });
    StartCoroutine(ConfirmWindows());
    StartCoroutine(Steer());
    StartCoroutine(PickTargets());
}

Routine ChaseAutoplay::Tap(int finger, Vec2 at) {
    Input::PostPointerDown(finger, at);
    // Press and release are posted a frame apart, so the finger is held across a frame.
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
        const UiRect r = ok->GetComponent<RectTransform>()->screenRect();
        okPresses++;
        // Finger 52, apart from steering (50) and targeting (51), so the three taps may overlap.
        StartCoroutine(Tap(kTargetFinger + 1, Vec2(r.x + r.width / 2, r.y + r.height / 2)));
        // With the wait at the top of the loop this leaves 0.75 s before the next look, time for
        // the window to react before its OK is tapped again.
        co_await WaitForSecondsRealtime{0.5f};
    }
}

float ChaseAutoplay::FreestLane(const Vec3& from) const {
    // Starting at -1 lets the first lane win whatever its free distance. With no lanes the truck's
    // own x is returned.
    float best = from.x, bestFree = -1;
    for (float x : lanes) {
        RaycastHit hit;
        // Free distance counts from 4 units ahead of the truck, not from the truck itself.
        const Vec3 origin(x, 1, from.z + 4);
        const float free = Physics::Raycast(origin, Vec3(0, 0, 1), hit, lookAhead, obstacleMask.value)
                               ? hit.distance
                               : lookAhead;
        // Clearly freer wins; among equals the one that needs the least steering.
        if (free > bestFree + 0.5f ||
            (std::abs(free - bestFree) <= 0.5f && std::abs(x - from.x) < std::abs(best - from.x))) {
            // Example with the truck at x = 0: lane -3 has 20 free and is taken, lane 0 has 20.3,
            // which counts as equal but is nearer, so it replaces it, and lane 3 with 40 then wins
            // as clearly freer.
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
        // Centre of a grid cell, counted row by row: i = 10 is column 2, row 1, so 2.5/8 of the
        // width and 1.5/4 of the height.
        const Vec2 p(r.x + r.width * (float(i % kColumns) + 0.5f) / float(kColumns),
                     r.y + r.height * (float(i / kColumns) + 0.5f) / float(kRows));
        const Ray ray = cam->ScreenPointToRay(p);
        RaycastHit hit;
        if (!Physics::Raycast(ray.origin, ray.direction, hit, InputHandler::kRayLength,
                              input->groundMask.value))
            continue;
        // Only the sideways error matters; how far ahead the point lies is ignored.
        if (const float e = std::abs(hit.point.x - laneX); e < bestError) {
            bestError = e;
            out = p;
        }
    }
    // Also false when no ray met the ground, as the error is then still 1e9. The caller must
    // ignore the point on false, since it may hold a poor match.
    return bestError < 1.5f;
}

Routine ChaseAutoplay::Steer() {
    for (;;) {
        co_await WaitForSecondsRealtime{steerPeriod};
        Player* p = PlayerHandler::PlayerInstance.Get();
        InputHandler* input = inputHandler.Get();
        if (!p || !input) continue;
        const float lane = FreestLane(p->transform()->position());
        // Already heading there: no tap needed.
        if (std::abs(input->seekPointPosition.x - lane) < 0.75f) continue;
        Vec2 at;
        if (!MoveAreaPointFor(lane, at)) continue;
        steerTaps++;
        StartCoroutine(Tap(kSteerFinger, at));
    }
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
        // Null when nothing is targeted or the target's body is gone; any enemy in the fire area
        // may then be picked.
        const Rigidbody* current =
            p->FirstTrackingGroupsTarget ? p->FirstTrackingGroupsTarget->target_rigidbody.Get() : nullptr;
        const Vec3 at = p->transform()->position();
        float best = 1e9f;
        Vec2 tap{0};
        for (const Handle<Enemy>& h : enemies->CurrentSessionEnemies()) {
            Enemy* e = h.Get();
            if (!e || !e->gameObject()->activeInHierarchy()) continue;
            // Stay on a live target: spread fire destroys nothing.
            if (current && e->GetComponent<Rigidbody>() == current) {
                // Distances are never negative, so -1 marks that the current target is still among
                // the active enemies, and the check after the loop skips the tap.
                best = -1;
                break;
            }
            const Vec3 centre = e->transform()->position();
            const Vec3 s = cam->WorldToScreenPoint(centre);
            const float d = Math::Magnitude(centre - at);
            // Drops enemies behind the camera, ones no nearer than the best so far, and ones whose
            // screen point a tap in the fire area could not reach.
            if (s.z <= 0 || d >= best || !fire->ContainsScreenPoint(Vec2(s.x, s.y))) continue;
            best = d;
            tap = Vec2(s.x, s.y);
        }
        // A best still at 1e9 means no enemy qualified.
        if (best < 0 || best >= 1e9f) continue;
        targetTaps++;
        StartCoroutine(Tap(kTargetFinger, tap));
    }
}

} // namespace ih
