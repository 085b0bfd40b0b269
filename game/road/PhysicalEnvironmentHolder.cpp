/*
 * Records the local pose of a prop group and of the props below it when it wakes, and writes those
 * poses back on each reset. The three child lists run in parallel: index i in each belongs to the
 * same prop, so they must be cleared and filled together.
 */
#include "game/road/PhysicalEnvironmentHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/road/PhysicalEnvironment.h"

namespace ih {

IH_REGISTER_COMPONENT(PhysicalEnvironmentHolder);

void PhysicalEnvironmentHolder::Awake() {
    std::vector<PhysicalEnvironment*> props;
    gameObject()->GetComponentsInChildren<PhysicalEnvironment>(props);
    physicalChilds.clear();
    startChildsLocalPositions.clear();
    startChildsLocalRotations.clear();
    for (PhysicalEnvironment* p : props) {
        physicalChilds.push_back(p);
        startChildsLocalPositions.push_back(p->transform()->localPosition());
        startChildsLocalRotations.push_back(p->transform()->localRotation());
    }
    startLocalPosition = transform()->localPosition();
    startLocalRotation = transform()->localRotation();
}

void PhysicalEnvironmentHolder::ResetEnvironment() {
    transform()->SetLocalPosition(startLocalPosition);
    transform()->SetLocalRotation(startLocalRotation);
    for (size_t i = 0; i < physicalChilds.size(); ++i) {
        PhysicalEnvironment* prop = physicalChilds[i].Get();
        // A prop whose handle no longer resolves is skipped, but its slot stays, so the later
        // indices still match their poses.
        if (!prop) continue;
        prop->transform()->SetLocalPosition(startChildsLocalPositions[i]);
        prop->transform()->SetLocalRotation(startChildsLocalRotations[i]);
        prop->ResetParameters();
    }
}

} // namespace ih
