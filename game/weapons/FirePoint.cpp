#include "game/weapons/FirePoint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/weapons/Gun.h"

#include <algorithm>

namespace ih {

IH_REGISTER_COMPONENT(FirePoint);

void FirePoint::VisitFields(FieldVisitor& v) {
    v.Field("gunsPoints", gunsPoints);
}

void FirePoint::CreateFirePointsDictionaries() {
    GunPointsDictionary.clear();
    for (GunPoint& point : gunsPoints) {
        point.locationPath = GunPoint::PathOf(point.gunsLocation.Get());
        GunPointsDictionary.try_emplace(point.locationPath, &point);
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
    // Paths are read from the names now: either side may not have been switched on yet.
    std::vector<GunPoint> merged;
    merged.reserve(gunsPoints.size() + other.gunsPoints.size());
    for (const GunPoint& own : gunsPoints) {
        const std::string path = GunPoint::PathOf(own.gunsLocation.Get());
        const bool replaced =
            std::any_of(other.gunsPoints.begin(), other.gunsPoints.end(),
                        [&](const GunPoint& o) { return GunPoint::PathOf(o.gunsLocation.Get()) == path; });
        if (!replaced) merged.push_back(own);
    }
    merged.insert(merged.end(), other.gunsPoints.begin(), other.gunsPoints.end());
    gunsPoints = std::move(merged);
    CreateFirePointsDictionaries();
}

std::vector<Gun*>& FirePoint::Group(GameEnums::TrackingGroup trackingGroup) {
    const size_t i = size_t(trackingGroup);
    if (i < TrackingGroupsDictionary.size() && TrackingGroupsDictionary[i])
        return *TrackingGroupsDictionary[i];
    m_noGroup.clear();
    return m_noGroup;
}

GunPoint* FirePoint::FindGunPoint(std::string_view locationPath) const {
    auto it = GunPointsDictionary.find(locationPath);
    return it == GunPointsDictionary.end() ? nullptr : it->second;
}

void FirePoint::SetUpTargets(const std::shared_ptr<TargetData>& targetData,
                             GameEnums::TrackingGroup trackingGroup) {
    for (Gun* gun : Group(trackingGroup))
        gun->SetTargetData(targetData);
}

void FirePoint::RemoveGun(Gun* gun) {
    for (auto* list : {&StaticGroupGuns, &FirstTrackingGroupGuns, &SecondTrackingGroupGuns})
        list->erase(std::remove(list->begin(), list->end(), gun), list->end());
}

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
