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
// Every object below `go` (itself included, inactive ones too) on the obstacle layer, once per
// collider it carries, in the order a search for colliders meets them. Only objects on the layer
// are asked for their colliders: a tile holds hundreds of objects and a handful of obstacles, and
// every tile of the road pool does this as it wakes.
void ListObstacles(GameObject* go, int layer, std::vector<Handle<GameObject>>& out) {
    if (go->layer() == layer)
        for (const auto& c : go->components())
            if (dynamic_cast<const Collider*>(c.get())) out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        ListObstacles(t->GetChild(i)->gameObject(), layer, out);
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
    m_obstacles.clear();
    ListObstacles(gameObject(), LayerMask::NameToLayer("Obstacle"), m_obstacles);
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
