/*
 * Turns the distance the player covers into road events. StartCheckDistance stores the body,
 * prepares the pool and the event counts and starts a coroutine that measures from
 * playerPos_fromLastEvent at intervals. Once the distance is exceeded, GenerateEvent moves that
 * mark and arms a pooled event, unless the last one is still active.
 */
#include "game/enemies/EventHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/framework/IRoadEvent.h"
#include "game/framework/RunStatistics.h"
#include "game/pools/ObjectPoolersHolder.h"

namespace ih {

IH_REGISTER_COMPONENT(EventHandler);

void EventHandler::VisitFields(FieldVisitor& v) {
    v.Field("traveledDistaceToGenerateEventMinMax", traveledDistaceToGenerateEventMinMax);
}

void EventHandler::StartCheckDistance(const Vec3&, Rigidbody* playerRigidbody) {
    player_rigidbody = playerRigidbody;
    if (!playerRigidbody) {
        Debug::LogError("EventHandler on " + gameObject()->name() + " has no player body; no road events");
        return;
    }
    if (!eventPooler)
        if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) eventPooler = holder->EventPooler;
    // The pool's tags are named before play, so counting an event never allocates.
    RunStatistics::chase.events.Clear();
    if (eventPooler)
        for (const std::string& tag : eventPooler->tags)
            RunStatistics::chase.events.AddKind(tag);
    playerPos_fromLastEvent = playerRigidbody->position();
    StartCoroutine(CheckTraveledDistance());
}

Routine EventHandler::CheckTraveledDistance() {
    // Zero stands for "not drawn yet", so later rounds keep the first value.
    if (traveledDistaceToGenerateEvent == 0)
        traveledDistaceToGenerateEvent =
            Random::Range(traveledDistaceToGenerateEventMinMax.x, traveledDistaceToGenerateEventMinMax.y);
    co_await WaitForSecondsRealtime{kCheckPeriod};
    // Measured in a straight line from the mark, not along the route driven, so doubling back
    // shortens it.
    if (Rigidbody* body = player_rigidbody.Get())
        if (Math::Magnitude(body->position() - playerPos_fromLastEvent) > traveledDistaceToGenerateEvent)
            GenerateEvent(body);
    co_await ReplaceWith{CheckTraveledDistance()};
}

void EventHandler::GenerateEvent(Rigidbody* playerRigidbody) {
    if (!playerRigidbody) return;
    const Vec3 player = playerRigidbody->position();
    // Moved before the check for an active event, so a blocked attempt also costs the player a
    // full new distance: at 400 m, the next try comes only after another 400.
    playerPos_fromLastEvent = player;
    if (Transform* last = lastEvent.Get())
        if (auto* event = last->gameObject()->GetComponent<IRoadEvent>(); event && event->isActive()) return;
    GameObject* go = eventPooler ? eventPooler->SpawnWeightedRandom(Vec3(0), Quat(1, 0, 0, 0)) : nullptr;
    if (!go) return;
    auto* event = go->GetComponent<IRoadEvent>();
    if (!event) {
        Debug::LogError(go->name() + " from the event pool is no road event");
        return;
    }
    event->AwakeEvent(player);
    // Remembered only after a successful arming, so an empty pool or a wrong object leaves the
    // previous event as the one to check.
    lastEvent = go->transform();
    RunStatistics::chase.events.Count(go->name());
}

std::map<std::string, int64_t> EventHandler::EventsByKind() const {
    return RunStatistics::chase.events.ByKind();
}

} // namespace ih
