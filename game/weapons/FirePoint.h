#pragma once
#include "engine/core/Component.h"
#include "game/framework/GameEnums.h"
#include "game/weapons/GunPoint.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ih {

class Gun;
class GunAnglesData;
struct TargetData;

/// The weapon slots of an armed thing: named gun points where guns are mounted, and three gun
/// groups its owner fires as a whole.
class FirePoint final : public Component {
    IH_COMPONENT(FirePoint)
public:
    /// Authored gun points, in order.
    std::vector<GunPoint> gunsPoints;
    /// Location path -> gun point, sorted by path (the first point with a path wins). Rebuilt on
    /// every switch-on, merge and set-up; the paths are views of the points' own locationPath.
    /// A flat list with room made when the fire point is created, so that mounting a pooled fire
    /// point in play allocates nothing.
    std::vector<std::pair<std::string_view, GunPoint*>> GunPointsDictionary;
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
    /// Default angle limits (180 / 60 / -20 / 0) for the next gun mounted on a point without its
    /// own: a record of this fire point's, one per gun since the last rebuild, set back to the
    /// defaults, so a gun may still change its limits without touching another's.
    std::shared_ptr<GunAnglesData> NextDefaultAngles();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { CreateFirePointsDictionaries(); }

    /// Gun points a fire point makes room for beyond its authored ones (a truck body's own points
    /// merged in), and the room of each group.
    static constexpr size_t kSparePoints = 8;

private:
    static void Attack(const std::vector<Gun*>& guns);
    void Reserve(size_t points);
    std::vector<Gun*> m_noGroup;
    std::vector<std::shared_ptr<GunAnglesData>> m_defaultAngles;
    size_t m_defaultAnglesUsed = 0;
};

} // namespace ih
