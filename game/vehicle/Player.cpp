/*
 * Drives the player's truck and manages its two targets. InputHandler calls MovePlayerTruck, the
 * boosts and SetUpTargets; CustomUpdate separately fires at the first group's target each frame.
 * Awake creates the target records that the other methods rely on, so it has to run first.
 * Targeted and rammed enemies get handlers on their OnZeroCondition event, which report the defeat
 * through SessionEvents and heal the truck. The ids of those handlers are stored, so that the
 * matching stop methods can take them off again.
 */
#include "game/vehicle/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/framework/SessionEvents.h"
#include "game/framework/TargetData.h"
#include "game/vehicle/PlayerTruck.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Player);

namespace {
using Group = GameEnums::TrackingGroup;

// The session builds on this module, so it hears of these through the events it subscribes to.
void CountDefeatedEnemy() {
    SessionEvents::EnemyDefeated();
}
void ShowTargetCondition() {
    SessionEvents::TargetConditionChanged();
}
// Guards the use of a group as an index into m_listening, which has two entries, so these two
// groups must be numbered 0 and 1.
bool IsTrackingGroup(Group g) {
    return g == Group::FirstTrackingGroup || g == Group::SecondTrackingGroup;
}
} // namespace

// Multiplies before dividing, so the whole-number division loses nothing: truck type number 2 with
// DM_FPType gives 60000 + 2 * 60000 / 10 = 72000.
int32_t Player::BaseCondition(GameEnums::FirePointType type, GameEnums::Truck truckType) {
    int32_t base = 0;
    switch (type) {
    case GameEnums::FirePointType::D_FPType:
        base = 30000;
        break;
    case GameEnums::FirePointType::DM_FPType:
        base = 60000;
        break;
    case GameEnums::FirePointType::DMP_FPType:
        base = 90000;
        break;
    case GameEnums::FirePointType::DCMP_FPType:
        base = 120000;
        break;
    default:
        return 0;
    }
    return base + int32_t(truckType) * base / 10;
}

float Player::HealingFactor(GameEnums::SessionComplexity complexity) {
    switch (complexity) {
    case GameEnums::SessionComplexity::Low:
        return 0.5f;
    case GameEnums::SessionComplexity::Medium:
        return 0.25f;
    case GameEnums::SessionComplexity::High:
        return 0.1f;
    }
    // Reached only by a value outside the three cases; it heals as little as High.
    return 0.1f;
}

void Player::Awake() {
    bumpedEnemies.reserve(10);
    // The truck, from the player's own truck data.
    truck = GetComponent<Truck>();
    Truck* t = truck.Get();
    if (t) {
        t->SetTruckData(PlayerTruck::data);
        t->SetUpTruck();
    }
    // The two target records, created once and changed in place from here on.
    FirstTrackingGroupsTarget = std::make_shared<TargetData>();
    // The fields and the map share the same two records, so a change made through one is seen
    // through the other.
    SecondTrackingGroupTarget = std::make_shared<TargetData>();
    TrackingGroupsTargetsDictionary = {{Group::FirstTrackingGroup, FirstTrackingGroupsTarget},
                                       {Group::SecondTrackingGroup, SecondTrackingGroupTarget}};
    // At rest until the input moves it.
    steeringForce = 0;
    movingForce = 0;
    // The player's truck is far tougher than the same truck as an enemy.
    if (!t || !t->truckData()) return;
    const int32_t condition = BaseCondition(t->truckData()->firePointType, t->truckData()->truckType);
    // A result of 0 means the fire point type has no figure here, and the condition left by the
    // truck's set-up stays.
    if (condition > 0)
        if (EntityCondition* c = t->trucksCondition.Get()) c->ResetCondition(float(condition));
}

void Player::OnEnable() {
    // The frame tick only: the truck and its wheels do the physics-tick work.
    customUpdates().push_back(this);
}

void Player::OnDisable() {
    // Takes out one entry, matching the single one OnEnable adds.
    RemoveFirst(customUpdates(), this);
}

void Player::OnDestroy() {
    // The handlers point at this controller; none may outlive it on an enemy.
    StopListenTargetCondition(Group::FirstTrackingGroup);
    StopListenTargetCondition(Group::SecondTrackingGroup);
    // Each pass removes exactly one entry, so the loop ends: StopListenBumpedEnemy erases the
    // entry of a live enemy, and the entry of a destroyed one is simply popped, as there is no
    // event left to detach from.
    while (!bumpedEnemies.empty()) {
        EntityCondition* e = bumpedEnemies.back().condition.Get();
        if (e)
            StopListenBumpedEnemy(e);
        else
            bumpedEnemies.pop_back();
    }
}

// A target whose object is inactive, such as an enemy returned to its pool, is neither followed by
// the marker nor fired at. The record itself is not cleared.
void Player::CustomUpdate() {
    Rigidbody* body = FirstTrackingGroupsTarget ? FirstTrackingGroupsTarget->target_rigidbody.Get() : nullptr;
    if (!body || !body->gameObject()->activeInHierarchy()) return;
    if (GameObject* marker = targetPoint.Get())
        marker->transform()->SetPosition(body->transform()->position());
    Truck* t = truck.Get();
    if (FirePoint* fp = t ? t->firePoint.Get() : nullptr) fp->FirstTrackingAttack();
}

// MovingForce is called twice and advances on each call, so the first step passes 0.0001 to
// SetBoost and 0.0002 to Moving. The cap of 2 is reached after about 10,000 steps. Calling it once
// would halve that growth.
void Player::MovePlayerTruck() {
    Truck* t = truck.Get();
    if (!t) return;
    t->SetBoost(MovingForce());
    t->Moving(MovingForce());
    t->Steering(SteeringForce());
}

float Player::MovingForce() {
    movingForce = std::min(movingForce + kMovingForceStep, kMaxMovingForce);
    return movingForce;
}

// Dividing by the full length keeps the result within -1 and 1. A seek point at local (5, 0, 20)
// has length about 20.6 and gives about 0.24. A height difference also lengthens the vector and so
// weakens the steering. Without a seek point the last value is returned again.
float Player::SteeringForce() {
    GameObject* seek = seekPoint.Get();
    if (!seek) return steeringForce;
    relativeToSeekPoint = transform()->InverseTransformPoint(seek->transform()->position());
    const float length = Math::Magnitude(relativeToSeekPoint);
    // A seek point on the truck itself gives no direction: keep going straight.
    steeringForce = length > 1e-6f ? relativeToSeekPoint.x / length : 0.f;
    return steeringForce;
}

void Player::ForwardBoost() {
    if (Truck* t = truck.Get()) {
        t->LaunchTruck();
        t->SetBoost(kForwardBoost);
    }
}

void Player::BackwardBoost() {
    if (Truck* t = truck.Get()) {
        t->LaunchTruck();
        t->SetBoost(kBackwardBoost);
    }
}

void Player::StopPlayerTruck() {
    if (Truck* t = truck.Get()) t->StopTruck();
}

// Gives null for other groups, and for both groups before Awake; callers use that as their check.
TargetData* Player::TargetOf(Group g) const {
    if (g == Group::FirstTrackingGroup) return FirstTrackingGroupsTarget.get();
    if (g == Group::SecondTrackingGroup) return SecondTrackingGroupTarget.get();
    return nullptr;
}

// A null body empties the record and attaches no handlers. A body without an EntityCondition still
// becomes the target and is fired at, but no defeat is counted and no healing follows.
void Player::SetUpTargets(Rigidbody* targetRigidbody, Group trackingGroup) {
    TargetData* record = TargetOf(trackingGroup);
    if (!record) return;
    // A new target takes the listeners along: the previous one (often a pooled enemy that comes
    // back later) must not count or heal for this player any more.
    EntityCondition* next = targetRigidbody ? targetRigidbody->GetComponent<EntityCondition>() : nullptr;
    Listening& l = m_listening[size_t(trackingGroup)];
    if (l.active && l.condition.Get() != next) StopListenTargetCondition(trackingGroup);
    // The record the guns aim with, then the guns of the group, then the condition handlers.
    record->target_rigidbody = targetRigidbody;
    record->target_condition = next;
    // The map lookup cannot insert an empty entry here, because the null check on the record has
    // already ruled out groups without one.
    Truck* t = truck.Get();
    if (FirePoint* fp = t ? t->firePoint.Get() : nullptr)
        fp->SetUpTargets(TrackingGroupsTargetsDictionary[trackingGroup], trackingGroup);
    StartListenTarget(trackingGroup);
}

void Player::StartListenTarget(Group g) {
    TargetData* record = TargetOf(g);
    EntityCondition* c = record ? record->target_condition.Get() : nullptr;
    if (!c) return;
    // A target chosen again (a finger held on it) is listened to once.
    StopListenTargetCondition(g);
    Listening& l = m_listening[size_t(g)];
    l.condition = c;
    l.active = true;
    l.ids[0] = c->OnZeroCondition.Add([] { CountDefeatedEnemy(); });
    l.ids[1] = c->OnCurrentConditionChanged.Add([] { ShowTargetCondition(); });
    l.ids[2] = c->OnZeroCondition.Add([this, g] { StopListenTargetCondition(g); });
    // Looks the target up through the record and not through the Listening entry, whose condition
    // the handler before it resets.
    l.ids[3] = c->OnZeroCondition.Add([this, g] {
        TargetData* r = TargetOf(g);
        if (EntityCondition* target = r ? r->target_condition.Get() : nullptr)
            AddHealthForEnemyDestroy(target->maxCondition());
    });
    // The marker is still hidden at this point, so the slider gets its range before it becomes
    // visible.
    if (Slider* slider = TargetSlider()) slider->maxValue = c->maxCondition();
    SetMarkerShown(true);
}

// Takes off the handlers and hides the marker but leaves the target record alone. Calling it for a
// group with nothing attached does nothing, so callers need not check first.
void Player::StopListenTargetCondition(Group g) {
    if (!IsTrackingGroup(g)) return;
    Listening& l = m_listening[size_t(g)];
    if (!l.active) return;
    // Cleared before the handlers come off, so a nested call returns at once. If the condition is
    // already destroyed, only this bookkeeping is reset.
    l.active = false;
    if (EntityCondition* c = l.condition.Get()) {
        c->OnZeroCondition.Remove(l.ids[0]);
        c->OnCurrentConditionChanged.Remove(l.ids[1]);
        c->OnZeroCondition.Remove(l.ids[2]);
        c->OnZeroCondition.Remove(l.ids[3]);
    }
    l.condition.Reset();
    SetMarkerShown(false);
}

// The tag is read from the colliding object, while the condition is searched upward from the
// collider that was hit, as it may sit on a parent. The first group's record is used without a
// null check, so Awake must have run.
EntityCondition* Player::RammedEnemy(const Collision& c) const {
    if (!c.gameObject || !c.gameObject->CompareTag(kEnemyTag) || !c.collider) return nullptr;
    EntityCondition* e = c.collider->gameObject()->GetComponentInParent<EntityCondition>();
    // The current target is listened to already.
    if (!e || e == FirstTrackingGroupsTarget->target_condition.Get()) return nullptr;
    return e;
}

void Player::OnCollisionEnter(const Collision& c) {
    if (EntityCondition* e = RammedEnemy(c)) StartListenBumpedEnemy(e);
}

void Player::OnCollisionExit(const Collision& c) {
    if (EntityCondition* e = RammedEnemy(c)) StopListenBumpedEnemy(e);
}

void Player::StartListenBumpedEnemy(EntityCondition* e) {
    if (!e) return;
    // A second contact with the same enemy adds nothing; otherwise its destruction would count and
    // heal twice.
    for (const BumpedEnemy& b : bumpedEnemies)
        if (b.condition.Get() == e) return;
    BumpedEnemy& b = bumpedEnemies.emplace_back();
    b.condition = e;
    // The handlers capture the enemy and not the vector entry, because entries move when the
    // vector grows or one is erased. The raw pointer is held only by the enemy's own event.
    b.ids[0] = e->OnZeroCondition.Add([this, e] { AddHealthForEnemyDestroy(e->maxCondition()); });
    b.ids[1] = e->OnZeroCondition.Add([] { CountDefeatedEnemy(); });
    // Added last, since it erases the entry that holds all three ids.
    b.ids[2] = e->OnZeroCondition.Add([this, e] { StopListenBumpedEnemy(e); });
}

void Player::StopListenBumpedEnemy(EntityCondition* e) {
    auto it = std::find_if(bumpedEnemies.begin(), bumpedEnemies.end(),
                           [e](const BumpedEnemy& b) { return b.condition.Get() == e; });
    // An enemy not in the list is ignored, so a contact that ends after its destruction was
    // handled does no harm.
    if (it == bumpedEnemies.end()) return;
    for (uint64_t id : it->ids)
        e->OnZeroCondition.Remove(id);
    bumpedEnemies.erase(it);
}

// The share depends on the complexity at the moment of destruction: an enemy with a maximum of
// 1000 gives back 250 at Medium.
void Player::AddHealthForEnemyDestroy(float targetConditionMaxValue) {
    Truck* t = truck.Get();
    EntityCondition* own = t ? t->trucksCondition.Get() : nullptr;
    if (!own) return;
    own->AddHealth(targetConditionMaxValue * HealingFactor(SessionEvents::complexity));
}

// Caches the slider after the first successful search; without a marker or slider it searches
// again on the next call. Inactive objects must be included, because the marker starts hidden and
// StartListenTarget asks for the slider before showing it.
Slider* Player::TargetSlider() {
    if (Slider* s = m_targetSlider.Get()) return s;
    GameObject* marker = targetPoint.Get();
    m_targetSlider = marker ? marker->GetComponentInChildren<Slider>(true) : nullptr;
    return m_targetSlider.Get();
}

void Player::SetMarkerShown(bool shown) {
    if (GameObject* marker = targetPoint.Get()) marker->SetActive(shown);
}

} // namespace ih
