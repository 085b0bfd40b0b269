/*
 * Keeps a list of gun points, a path lookup over it and three groups of guns that are aimed and
 * fired together. The lookup is a vector sorted by path whose entries point into the point list,
 * so each change to that list has to be followed by a rebuild. A rebuild also empties the groups,
 * which means guns must join them after it, not before. Storage is reserved on waking so that
 * later merges and rebuilds can reuse it.
 */
#include "game/weapons/FirePoint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/GunAnglesData.h"
#include "game/weapons/Gun.h"

#include <algorithm>

namespace ih {

IH_REGISTER_COMPONENT(FirePoint);

void FirePoint::VisitFields(FieldVisitor& v) {
    v.Field("gunsPoints", gunsPoints);
}

namespace {
// GunPoint::PathOf written into the string's own storage: paths up to "ContainerTopBackward" do
// not fit the short-string buffer, and a fresh string per rebuild would allocate in play.
void WritePath(std::string& out, const GameObject* location) {
    // Clearing keeps the capacity. A location "Left" under a parent "Roof" gives "RoofLeft", a
    // root object gives its name alone, and a missing location gives an empty path.
    out.clear();
    if (!location) return;
    if (const Transform* parent = location->transform()->parent()) out += parent->gameObject()->name();
    out += location->name();
}

// Equality is that of the joined text, not of the two parts: parent "AB" with name "C" matches
// parent "A" with name "BC", as both read "ABC". Two points without a location also match each
// other.
bool SamePath(const GunPoint& a, const GunPoint& b) {
    const GameObject* la = a.gunsLocation.Get();
    const GameObject* lb = b.gunsLocation.Get();
    if (!la || !lb) return !la && !lb;
    const Transform* pa = la->transform()->parent();
    const Transform* pb = lb->transform()->parent();
    const std::string_view parentA = pa ? std::string_view(pa->gameObject()->name()) : std::string_view();
    const std::string_view parentB = pb ? std::string_view(pb->gameObject()->name()) : std::string_view();
    const std::string_view nameA = la->name(), nameB = lb->name();
    if (parentA.size() + nameA.size() != parentB.size() + nameB.size()) return false;
    // Compare the concatenations without building them.
    auto at = [](std::string_view p, std::string_view n, size_t i) {
        return i < p.size() ? p[i] : n[i - p.size()];
    };
    for (size_t i = 0, n = parentA.size() + nameA.size(); i < n; ++i)
        if (at(parentA, nameA, i) != at(parentB, nameB, i)) return false;
    return true;
}
} // namespace

// Growing the point list moves its elements and leaves the lookup's pointers dangling, so both
// callers here rebuild the lookup afterwards.
void FirePoint::Reserve(size_t points) {
    gunsPoints.reserve(points);
    GunPointsDictionary.reserve(points);
    for (std::vector<Gun*>* group : {&StaticGroupGuns, &FirstTrackingGroupGuns, &SecondTrackingGroupGuns})
        group->reserve(points);
    m_defaultAngles.reserve(points);
    while (m_defaultAngles.size() < points)
        m_defaultAngles.push_back(std::make_shared<GunAnglesData>());
}

// Hands out the preallocated angle objects in turn, resetting each to the shared defaults first. A
// rebuild restarts the count, so an object taken before it can be handed out and overwritten again
// after it.
std::shared_ptr<GunAnglesData> FirePoint::NextDefaultAngles() {
    if (m_defaultAnglesUsed == m_defaultAngles.size())
        m_defaultAngles.push_back(std::make_shared<GunAnglesData>());
    GunAnglesData& a = *m_defaultAngles[m_defaultAnglesUsed];
    a.HeadHolderMaxAngle = GunAnglesData::headHolderMaxAngle;
    a.HeadMaxAngle = GunAnglesData::headMaxAngle;
    a.HeadMinAngle = GunAnglesData::headMinAngle;
    a.StartDirectionAngle = GunAnglesData::startDirectionAngle;
    return m_defaultAngles[m_defaultAnglesUsed++];
}

void FirePoint::Awake() {
    Reserve(gunsPoints.size() + kSparePoints);
    // Each point takes one mounted gun beside its own parts.
    for (GunPoint& point : gunsPoints)
        if (GameObject* location = point.gunsLocation.Get())
            location->transform()->ReserveChildren(location->transform()->childCount() + 1);
    CreateFirePointsDictionaries();
}

// When several points share a path, the first in the list wins and the later ones stay out of the
// lookup. The keys are views into each point's own path string, so neither the string nor the
// point may change or move until the next rebuild.
void FirePoint::CreateFirePointsDictionaries() {
    GunPointsDictionary.clear();
    m_defaultAnglesUsed = 0;
    for (GunPoint& point : gunsPoints) {
        WritePath(point.locationPath, point.gunsLocation.Get());
        const std::string_view path = point.locationPath;
        // Finds the first entry not less than the path, which is both the place of a duplicate and
        // the insertion spot that keeps the order: "B" among "A" and "C" lands at index 1.
        auto it = std::lower_bound(GunPointsDictionary.begin(), GunPointsDictionary.end(), path,
                                   [](const auto& entry, std::string_view p) { return entry.first < p; });
        if (it == GunPointsDictionary.end() || it->first != path)
            GunPointsDictionary.insert(it, {path, &point});
    }
    StaticGroupGuns.clear();
    FirstTrackingGroupGuns.clear();
    SecondTrackingGroupGuns.clear();
    TrackingGroupsDictionary[size_t(GameEnums::TrackingGroup::FirstTrackingGroup)] = &FirstTrackingGroupGuns;
    TrackingGroupsDictionary[size_t(GameEnums::TrackingGroup::SecondTrackingGroup)] =
        &SecondTrackingGroupGuns;
    TrackingGroupsDictionary[size_t(GameEnums::TrackingGroup::StaticGroup)] = &StaticGroupGuns;
}

void FirePoint::MergeFirePoints(const FirePoint& other) {
    // Paths are read from the names now: either side may not have been switched on yet. The own
    // points move within the list (their path strings keep their storage) and the other's are
    // appended, so a merge in play allocates nothing once the room made at creation suffices.
    auto replaced = [&](const GunPoint& own) {
        return std::any_of(other.gunsPoints.begin(), other.gunsPoints.end(),
                           [&](const GunPoint& o) { return SamePath(own, o); });
    };
    // On a shared path the other side's point replaces the own one: own A, B, C merged with B, D
    // becomes A, C, B, D.
    gunsPoints.erase(std::remove_if(gunsPoints.begin(), gunsPoints.end(), replaced), gunsPoints.end());
    if (gunsPoints.size() + other.gunsPoints.size() > gunsPoints.capacity())
        Reserve(gunsPoints.size() + other.gunsPoints.size() + kSparePoints);
    gunsPoints.insert(gunsPoints.end(), other.gunsPoints.begin(), other.gunsPoints.end());
    CreateFirePointsDictionaries();
}

// A group outside the table, or one asked for before the first rebuild has filled it, yields an
// empty list, so callers can loop without a check.
std::vector<Gun*>& FirePoint::Group(GameEnums::TrackingGroup trackingGroup) {
    const size_t i = size_t(trackingGroup);
    if (i < TrackingGroupsDictionary.size() && TrackingGroupsDictionary[i])
        return *TrackingGroupsDictionary[i];
    m_noGroup.clear();
    return m_noGroup;
}

// The binary search relies on the sorted order kept by the rebuild. The returned pointer is good
// only until the point list next changes.
GunPoint* FirePoint::FindGunPoint(std::string_view locationPath) const {
    auto it = std::lower_bound(GunPointsDictionary.begin(), GunPointsDictionary.end(), locationPath,
                               [](const auto& entry, std::string_view p) { return entry.first < p; });
    return it != GunPointsDictionary.end() && it->first == locationPath ? it->second : nullptr;
}

void FirePoint::SetUpTargets(const std::shared_ptr<TargetData>& targetData,
                             GameEnums::TrackingGroup trackingGroup) {
    for (Gun* gun : Group(trackingGroup))
        gun->SetTargetData(targetData);
}

// Takes the gun out of whichever groups hold it and keeps the firing order of the rest; the gun
// itself and its point are left untouched.
void FirePoint::RemoveGun(Gun* gun) {
    for (auto* list : {&StaticGroupGuns, &FirstTrackingGroupGuns, &SecondTrackingGroupGuns})
        list->erase(std::remove(list->begin(), list->end(), gun), list->end());
}

// Walks the live group list, so firing must not add guns to that list or remove them from it.
void FirePoint::Attack(const std::vector<Gun*>& guns) {
    for (Gun* gun : guns)
        gun->Fire();
}

void FirePoint::StaticAttack() {
    Attack(StaticGroupGuns);
}
void FirePoint::FirstTrackingAttack() {
    Attack(FirstTrackingGroupGuns);
}
void FirePoint::SecondTrackingAttack() {
    Attack(SecondTrackingGroupGuns);
}

} // namespace ih
