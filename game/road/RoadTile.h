#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/road/RoadTileConfiguration.h"

#include <memory>
#include <vector>

namespace ih {

class GameObject;
class PhysicalEnvironmentHolder;
class RoadTileTransitionCapabilitiesData;

/// One stretch of road. It knows what it is and which tiles may follow it, shows its scenery only
/// while the player is on it, and stands its props up again when the road reuses it.
class RoadTile final : public Component {
    IH_COMPONENT(RoadTile)
public:
    /// Props, asphalt and shape of the tile; the design tools fill in its name.
    RoadTileConfiguration roadTileConfiguration;
    /// The tiles that may follow this one, with their weights.
    std::shared_ptr<RoadTileTransitionCapabilitiesData> NextRoadTileCapabilitiesHolder;
    /// Scenery switched on, one per frame in this order, while the player is on the tile.
    std::vector<Handle<GameObject>> objects;
    /// Prop groups: the authored ones, then the direct children that carry one.
    std::vector<Handle<PhysicalEnvironmentHolder>> environmentHolders;
    /// Run time: the road has laid this clone before (it is being reused).
    bool hasBeenLaid = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    /// Stands the tile's obstacles up again at once and starts putting the prop groups back, one
    /// group per frame.
    void ResetPhysicalEnvironment();
    /// The reset as a routine (the road handler starts it when it lays the tile).
    Routine EnvironmentReset();
    /// Design time: names the configuration after the tile and adds the followers that the rules
    /// allow among the configurations registered so far to the tile's transition data.
    void SetUpPossibleTilesData();

private:
    Routine SwitchObjects(bool on);

    /// The tile's obstacles (colliders on the Obstacle layer): road events clear some of them, and
    /// a reused tile comes back as authored.
    std::vector<Handle<GameObject>> m_obstacles;
};

} // namespace ih
