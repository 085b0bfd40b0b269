// Content check of the road events: what the generator, roadblocks and stone blockages take from
// their pools must be able to do its part.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IRoadEvent.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "tools/Validate.h"

#include <vector>

namespace ih {
namespace {

using validate::Content;

/// Each pool's template root, with its file, for the pools of a pooler that exists.
template <class Visit> void ForEachPoolRoot(const Content& content, const char* pooler, Visit visit) {
    // A missing pooler, a pool whose template is not loaded and a template without roots are all
    // passed over in silence. The checks built on this therefore judge just the templates that
    // were found, and a visitor always gets a real root.
    const ObjectPoolerBase* p = content.Pooler(pooler);
    if (!p) return;
    for (size_t i = 0; i < p->pools.size(); ++i) {
        const validate::LoadedDocument* doc = content.FindTemplate(p->pools[i].prefab.name);
        if (GameObject* root = Content::RootOf(doc)) visit(*doc, p->pools[i], *root);
    }
}

// Requires one pool per FirePointType member, matched by tag, so a type added to the enum is asked
// for at once. The why text ends up in the message.
void NeedTypes(const Content& content, validate::Report& report, const char* pooler,
               bool withContainerPlatform, const char* why) {
    const ObjectPoolerBase* p = content.Pooler(pooler);
    if (!p) return;
    for (const auto& m : EnumMembers<GameEnums::FirePointType>()) {
        // DCMP_FPType is left out for callers that never draw it; asking for its pool there would
        // report a problem in valid content.
        if (!withContainerPlatform && m.value == GameEnums::FirePointType::DCMP_FPType) continue;
        bool found = false;
        for (auto& pool : p->pools)
            found = found || pool.tag == m.name;
        if (!found)
            report.Error(p->sourcePath(), "pools",
                         "no pool tagged \"" + std::string(m.name) + "\" (" + why + ")");
    }
}

// Runs four independent passes: event templates, fire-point pool tags, roadblock gun locations and
// stone colliders. None of them stops the others, so one run lists the problems of all four.
void CheckRoadEvents(const Content& content, validate::Report& report) {
    ForEachPoolRoot(content, "EventPooler",
                    [&](const validate::LoadedDocument& doc, auto&, GameObject& root) {
                        // Looks for the IRoadEvent interface, so any component that implements it
                        // will do. It has to sit on the root; one on a child object is not
                        // accepted.
                        if (!root.GetComponent<IRoadEvent>())
                            report.Error(doc.path, doc.name,
                                         "an event pool template without a road event component on its root");
                    });
    NeedTypes(content, report, "RoadBlocksFirePointPooler", false,
              "roadblocks draw every type but DCMP_FPType");
    // Passes true, so unlike the roadblocks above, helicopters need a pool for DCMP_FPType as
    // well.
    NeedTypes(content, report, "HelicoptersFirePointPooler", true, "helicopters draw every type");
    // A roadblock counts its gun points' conditions, and the player aims at a body: each location
    // needs both, and nothing before the gun it gets as its first child.
    ForEachPoolRoot(
        content, "RoadBlocksFirePointPooler",
        [&](const validate::LoadedDocument& doc, auto&, GameObject& root) {
            auto* fp = root.GetComponent<FirePoint>();
            if (!fp) {
                report.Error(doc.path, doc.name, "a roadblock fire point without a FirePoint");
                // Leaves this visitor only; the remaining pools are still visited. Without a
                // FirePoint there are no gun points to look at.
                return;
            }
            for (size_t i = 0; i < fp->gunsPoints.size(); ++i) {
                // An unset location gives null and is skipped before it is used. The index in the
                // field name still counts it, so gunsPoints[2] is the third entry of the list even
                // if the second is unset.
                GameObject* at = fp->gunsPoints[i].gunsLocation.Get();
                const std::string field = "gunsPoints[" + std::to_string(i) + "]";
                if (!at) continue;
                // The three tests are independent: a location without a condition, without a body
                // and with a child of its own gets three lines.
                if (!at->GetComponent<EntityCondition>())
                    report.Error(doc.path, field, "the gun location has no EntityCondition to shoot down");
                if (!at->GetComponent<Rigidbody>())
                    report.Error(doc.path, field,
                                 "the gun location has no Rigidbody for the player to aim at");
                if (at->transform()->childCount() > 0)
                    report.Error(doc.path, field,
                                 "the gun location has children; the gun must be its first child");
            }
        });
    // A blockage keeps only its stone's first collider among the obstacles it clears.
    const int obstacle = LayerMask::NameToLayer("Obstacle");
    ForEachPoolRoot(
        content, "StoneBlockagePooler", [&](const validate::LoadedDocument& doc, auto&, GameObject& root) {
            // The order of this list matters, because the first entry is the one collider a
            // blockage leaves out of its clearing. Adding or moving colliders in a stone template
            // can change which one that is.
            std::vector<Collider*> colliders;
            root.GetComponentsInChildren<Collider>(colliders, true);
            int onObstacle = 0;
            for (Collider* c : colliders)
                onObstacle += c->gameObject()->layer() == obstacle;
            // The empty test must come first, as it guards colliders[0]. At most one message is
            // given per stone: layers Obstacle, Obstacle count 2 and give the second message,
            // while Default, Obstacle gives the first although an Obstacle collider exists.
            if (colliders.empty() || colliders[0]->gameObject()->layer() != obstacle)
                report.Error(doc.path, doc.name, "a stone whose first collider is not on the Obstacle layer");
            else if (onObstacle > 1)
                report.Error(doc.path, doc.name,
                             "a stone with more than one Obstacle collider clears its own");
        });
}

// Makes the check part of each validate run; the static initialiser does the registering, so
// nothing calls CheckRoadEvents by name.
[[maybe_unused]] const bool kCheck = validate::RegisterCheck("road events", &CheckRoadEvents);

} // namespace
} // namespace ih
