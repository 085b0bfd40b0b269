#include "game/road/RoadTile.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/road/PhysicalEnvironmentHolder.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"

#include <algorithm>

namespace ih {

IH_REGISTER_COMPONENT(RoadTile);

namespace {
constexpr const char* kPlayerTag = "Player";

// A truck's colliders sit on its body model (mounted from the shared body pool, so they carry no
// tag of their own); the truck object that owns the rigid body is the one tagged.
bool IsPlayer(const Collider* c) {
    if (!c) return false;
    if (c->gameObject()->CompareTag(kPlayerTag)) return true;
    const Rigidbody* body = c->attachedRigidbody();
    return body && body->gameObject()->CompareTag(kPlayerTag);
}
} // namespace

void RoadTile::VisitFields(FieldVisitor& v) {
    v.Field("roadTileConfiguration", roadTileConfiguration);
    v.Field("NextRoadTileCapabilitiesHolder", NextRoadTileCapabilitiesHolder);
    v.Field("objects", objects);
    v.Field("environmentHolders", environmentHolders);
}

void RoadTile::Awake() {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* holder = t->GetChild(i)->gameObject()->GetComponent<PhysicalEnvironmentHolder>();
        if (!holder) continue;
        // A group listed by hand and found again as a child is reset once, not twice: a second
        // reset would leave its props a kilogram heavier every time the tile comes round.
        bool listed =
            std::any_of(environmentHolders.begin(), environmentHolders.end(),
                        [holder](const Handle<PhysicalEnvironmentHolder>& h) { return h.Get() == holder; });
        if (!listed) environmentHolders.push_back(holder);
    }
    const int obstacle = LayerMask::NameToLayer("Obstacle");
    std::vector<Collider*> colliders;
    gameObject()->GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders)
        if (c->gameObject()->layer() == obstacle) m_obstacles.push_back(c->gameObject());
}

void RoadTile::OnTriggerEnter(Collider* other) {
    if (IsPlayer(other)) StartCoroutine(SwitchObjects(true));
}

void RoadTile::OnTriggerExit(Collider* other) {
    if (IsPlayer(other)) StartCoroutine(SwitchObjects(false));
}

Routine RoadTile::SwitchObjects(bool on) {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (GameObject* o = objects[i].Get()) o->SetActive(on);
        co_await WaitForEndOfFrame{};
    }
}

void RoadTile::ResetPhysicalEnvironment() {
    for (const Handle<GameObject>& o : m_obstacles)
        if (GameObject* go = o.Get()) go->SetActive(true);
    StartCoroutine(EnvironmentReset());
}

void RoadTile::SetUpPossibleTilesData() {
    roadTileConfiguration.tileName = gameObject()->name();
    if (NextRoadTileCapabilitiesHolder)
        NextRoadTileCapabilitiesHolder->SetUpCapabilities(roadTileConfiguration);
}

Routine RoadTile::EnvironmentReset() {
    for (size_t i = 0; i < environmentHolders.size(); ++i) {
        if (PhysicalEnvironmentHolder* h = environmentHolders[i].Get()) h->ResetEnvironment();
        co_await WaitForEndOfFrame{};
    }
}

} // namespace ih
