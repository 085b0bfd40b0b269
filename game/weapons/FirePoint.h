#pragma once
#include "engine/core/Component.h"
#include "game/framework/GameEnums.h"
#include "game/weapons/GunPoint.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ih {

class Gun;
struct TargetData;

/// The weapon slots of an armed thing: named gun points where guns are mounted, and three gun
/// groups its owner fires as a whole.
class FirePoint final : public Component {
    IH_COMPONENT(FirePoint)
public:
    /// Authored gun points, in order.
    std::vector<GunPoint> gunsPoints;
    /// Location path -> gun point (the first point with a path wins). Rebuilt on every switch-on,
    /// merge and set-up.
    std::map<std::string, GunPoint*, std::less<>> GunPointsDictionary;
    /// The groups, in mounting order.
    std::vector<Gun*> StaticGroupGuns;
    std::vector<Gun*> FirstTrackingGroupGuns;
    std::vector<Gun*> SecondTrackingGroupGuns;
    /// TrackingGroup -> its list, indexed by the group's value.
    std::array<std::vector<Gun*>*, 3> TrackingGroupsDictionary{};

    /// Rebuilds the map from the gun points and empties the three groups.
    void CreateFirePointsDictionaries();
    /// Takes over `other`'s gun points: where both offer a location, `other`'s point is used; this
    /// fire point's remaining points come first, then all of `other`'s, in order.
    void MergeFirePoints(const FirePoint& other);
    /// Gives every gun of the group the same record (kept, so later changes reach them).
    void SetUpTargets(const std::shared_ptr<TargetData>& targetData, GameEnums::TrackingGroup trackingGroup);
    /// Takes the gun out of whichever lists hold it.
    void RemoveGun(Gun* gun);
    void StaticAttack();
    void FirstTrackingAttack();
    void SecondTrackingAttack();

    /// The list of a group (empty for a value that is no group).
    std::vector<Gun*>& Group(GameEnums::TrackingGroup trackingGroup);
    /// The gun point with that location path, or null.
    GunPoint* FindGunPoint(std::string_view locationPath) const;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override { CreateFirePointsDictionaries(); }

private:
    static void Attack(const std::vector<Gun*>& guns);
    std::vector<Gun*> m_noGroup;
};

} // namespace ih
