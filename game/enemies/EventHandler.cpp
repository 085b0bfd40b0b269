#include "game/enemies/EventHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/framework/IRoadEvent.h"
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
    if (eventPooler)
        for (const std::string& tag : eventPooler->tags)
            if (m_kindCount < kMaxKinds) m_kinds[m_kindCount++].name = tag;
    playerPos_fromLastEvent = playerRigidbody->position();
    StartCoroutine(CheckTraveledDistance());
}

Routine EventHandler::CheckTraveledDistance() {
    if (traveledDistaceToGenerateEvent == 0)
        traveledDistaceToGenerateEvent =
            Random::Range(traveledDistaceToGenerateEventMinMax.x, traveledDistaceToGenerateEventMinMax.y);
    co_await WaitForSecondsRealtime{kCheckPeriod};
    if (Rigidbody* body = player_rigidbody.Get())
        if (Math::Magnitude(body->position() - playerPos_fromLastEvent) > traveledDistaceToGenerateEvent)
            GenerateEvent(body);
    co_await ReplaceWith{CheckTraveledDistance()};
}

void EventHandler::GenerateEvent(Rigidbody* playerRigidbody) {
    if (!playerRigidbody) return;
    const Vec3 player = playerRigidbody->position();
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
    lastEvent = go->transform();
    CountEvent(go->name());
}

void EventHandler::CountEvent(const std::string& kind) {
    for (size_t i = 0; i < m_kindCount; ++i)
        if (m_kinds[i].name == kind) {
            m_kinds[i].count++;
            return;
        }
    if (m_kindCount < kMaxKinds) m_kinds[m_kindCount++] = {kind, 1};
}

std::map<std::string, int64_t> EventHandler::EventsByKind() const {
    std::map<std::string, int64_t> out;
    for (size_t i = 0; i < m_kindCount; ++i)
        if (m_kinds[i].count > 0) out[m_kinds[i].name] = m_kinds[i].count;
    return out;
}

} // namespace ih
