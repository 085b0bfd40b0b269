#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <vector>

namespace ih {

class PhysicalEnvironment;

/// A group of props inside a road tile that remembers how it was laid out, so that a reused tile
/// shows its props standing where the designer put them.
class PhysicalEnvironmentHolder final : public Component {
    IH_COMPONENT(PhysicalEnvironmentHolder)
public:
    /// Props in the group's subtree (its own object included) that were active at creation.
    std::vector<Handle<PhysicalEnvironment>> physicalChilds;
    /// Their local poses at creation, by index.
    std::vector<Vec3> startChildsLocalPositions;
    std::vector<Quat> startChildsLocalRotations;
    /// The group's own local pose at creation.
    Vec3 startLocalPosition{0};
    Quat startLocalRotation{1, 0, 0, 0};

    void Awake() override;
    /// Puts the group and each of its props back where they were created, standing.
    void ResetEnvironment();
};

} // namespace ih
