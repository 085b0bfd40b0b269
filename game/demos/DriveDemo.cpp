/*
 * Runs a pared-down chase in which one armed truck drives along +z past dummies that are placed
 * ahead again once they fall behind or are switched off. Start wakes the pools, subscribes the
 * listener, creates the player and camera, places the dummies and then starts the camera and input
 * updates. CustomUpdate moves the dummies and refreshes the figures, while the Bot coroutine,
 * started only under autoplay, plays by posting pointer events. The figures are static and shared
 * by the report callback, the listener and the bot.
 */
#include "game/demos/DriveDemo.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/framework/ISessionListener.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/SessionEvents.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"

#include <cmath>
#include <cstdio>

namespace ih {

IH_REGISTER_COMPONENT(DriveDemo);

namespace {
// Pointer sources of the bot's two fingers (any number but the mouse's).
constexpr int kBoostFinger = 40, kTapFinger = 41;
// Dummies stand on the ground with their centre (where guns aim) this high, metres.
constexpr float kDummyHeight = 1;

// Loads a pooler by asset name and wakes it before handing it out. A name that loads nothing gives
// null, which then lands in the holder's slot.
std::shared_ptr<ObjectPoolerBase> Woken(const char* name) {
    auto p = AssetDatabase::Load<ObjectPoolerBase>(name);
    if (p) p->AwakePooler();
    return p;
}
} // namespace

void DriveDemo::VisitFields(FieldVisitor& v) {
    v.Field("playerHandler", playerHandler);
    v.Field("inputHandler", inputHandler);
    v.Field("truckData", truckData);
    v.Field("dummyTemplate", dummyTemplate);
    v.Field("dummyCount", dummyCount);
    v.Field("dummySideOffset", dummySideOffset);
    v.Field("recycleBehind", recycleBehind);
    v.Field("placeAhead", placeAhead);
    v.Field("dummySpacing", dummySpacing);
    v.Field("dummySpeed", dummySpeed);
    v.Field("dummyCondition", dummyCondition);
    v.Field("botTapInterval", botTapInterval);
    v.Field("readout", readout);
}

void DriveDemo::WakePools() {
    // Only what one armed truck needs: no road, enemies or events here.
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    Data::SetObjectPoolersHolder(holder);
    // Called for its effect, not its result: a holder made here wakes the data returners, where
    // the gun data comes from.
    DataReturnersHolder::Instance();
    holder->BattleUnitPooler = Woken("BattleUnitPooler");
    holder->EffectPooler = Woken("EffectPooler");
    holder->GunsPooler = Woken("GunsPooler");
    holder->TrucksFirePointPooler = Woken("TrucksFirePointPooler");
    holder->TrucksPooler = Woken("TrucksPooler");
}

// Static, like ShowTargetCondition, because the listener that calls it is a file-level object with
// no pointer to the demo component.
void DriveDemo::CountDefeated() {
    s_figures.defeated++;
}

void DriveDemo::ShowTargetCondition() {
    Player* p = PlayerHandler::PlayerInstance.Get();
    EntityCondition* c = p ? p->FirstTrackingGroupsTarget->target_condition.Get() : nullptr;
    GameObject* marker = p ? p->targetPoint.Get() : nullptr;
    // The slider is looked up under the target marker and moved only when there is also a target
    // with a condition; otherwise it keeps its last value.
    if (Slider* s = marker ? marker->GetComponentInChildren<Slider>(true) : nullptr; s && c)
        s->SetValue(c->currentCondition());
}

namespace {
// The demo stands in for the chase session's bookkeeping.
struct DemoListener final : ISessionListener {
    void EnemyDefeated() override { DriveDemo::CountDefeated(); }
    void TargetConditionChanged() override { DriveDemo::ShowTargetCondition(); }
};
DemoListener s_listener;
} // namespace

void DriveDemo::Start() {
    // Being static, the figures would otherwise carry over from an earlier demo in the same
    // process.
    s_figures = {};
    // The callback captures nothing and reads the static figures when it is called, so the report
    // shows their values at that time and does not depend on this component.
    RunReport::SetSection("drive", [] {
        return nlohmann::json{{"distance", s_figures.distance},  {"shots", s_figures.shots},
                              {"hits", s_figures.hits},          {"defeated", s_figures.defeated},
                              {"taps", s_figures.taps},          {"targeted", s_figures.targeted},
                              {"speed_kmh", s_figures.speedKmh}, {"condition", s_figures.condition}};
    });
    PlayerHandler* ph = playerHandler.Get();
    InputHandler* ih = inputHandler.Get();
    if (!ph || !ih) {
        Debug::LogError("The drive demo needs its player handler and input handler");
        return;
    }
    WakePools();
    // Truck data that is already set wins. Otherwise a clone is used, so that run-time changes
    // stay off the authored asset.
    if (!PlayerStaticRunTimeData::playerTruckData && truckData)
        PlayerStaticRunTimeData::playerTruckData = std::static_pointer_cast<TruckData>(truckData->Clone());
    SessionEvents::Subscribe(&s_listener);

    // The chase's start-up order, without road, enemies, events and session.
    ih->SetUpControlsUI();
    ph->CreatePlayer();
    ph->CreateCamera();
    Player* p = PlayerHandler::PlayerInstance.Get();
    if (!p) return;
    m_startZ = p->transform()->position().z;
    // The gun counters run on for the whole process, so their present values are kept as a
    // baseline: 120 shots now and 150 later make 30 for this demo.
    m_startShots = RunStatistics::guns.shots;
    m_startHits = RunStatistics::guns.hits;
    // The first dummy stands at half the usual distance ahead, and each Place call moves m_nextZ
    // on by dummySpacing for the next one.
    m_nextZ = m_startZ + placeAhead * 0.5f;
    m_dummies.reserve(size_t(std::max(dummyCount, 0)));
    for (int i = 0; i < dummyCount; ++i) {
        GameObject* go = Instantiate(dummyTemplate);
        EntityCondition* c = go ? go->GetComponent<EntityCondition>() : nullptr;
        if (!c) {
            Debug::LogError("The dummy template " + dummyTemplate.name + " gives nothing with a condition");
            break;
        }
        m_dummies.emplace_back(c);
        Place(c, m_nextZ);
    }
    ph->StartUpdateCamera();
    ih->StartUpdateInputs();
    if (RunOptions::Get().autoplay) StartCoroutine(Bot());
}

void DriveDemo::OnDestroy() {
    // The listener outlives the component, so it has to be taken off here or it would go on
    // receiving events after the demo is gone.
    SessionEvents::Unsubscribe(&s_listener);
}

void DriveDemo::Place(EntityCondition* dummy, float z) {
    // Flipping the sign on every placement puts successive dummies on alternate sides of the road.
    m_side = -m_side;
    dummy->transform()->SetPosition(Vec3(float(m_side) * dummySideOffset, kDummyHeight, z));
    dummy->gameObject()->SetActive(true);
    // A recycled dummy may come back damaged or defeated, so its condition is set anew each time.
    dummy->ResetCondition(dummyCondition);
    m_nextZ = z + dummySpacing;
}

void DriveDemo::CustomUpdate() {
    Player* p = PlayerHandler::PlayerInstance.Get();
    if (!p) return;
    const float z = p->transform()->position().z;
    for (Handle<EntityCondition>& h : m_dummies) {
        EntityCondition* d = h.Get();
        if (!d) continue;
        // With the truck at z = 100 and recycleBehind at 10, a dummy at z = 89 is moved ahead; so
        // is an inactive one, wherever it stands.
        if (!d->gameObject()->activeSelf() || d->transform()->position().z < z - recycleBehind) {
            // The larger value keeps the spacing from the last placement and the minimum distance
            // from the truck: with z = 100, placeAhead = 60 and m_nextZ = 150, the dummy goes to
            // 160, but with m_nextZ = 180 it goes to 180.
            Place(d, std::max(m_nextZ, z + placeAhead));
            continue;
        }
        d->transform()->SetPosition(d->transform()->position() + Vec3(0, 0, dummySpeed * Time::deltaTime()));
    }
    s_figures.distance = z - m_startZ;
    s_figures.shots = RunStatistics::guns.shots - m_startShots;
    s_figures.hits = RunStatistics::guns.hits - m_startHits;
    if (Truck* t = p->truck.Get()) {
        s_figures.speedKmh = t->CurrentSpeed();
        if (EntityCondition* c = t->trucksCondition.Get()) s_figures.condition = c->currentCondition();
    }
    if (Text* text = readout.Get()) {
        char line[96];
        std::snprintf(line, sizeof line, "%.0f km/h   %.0f m   %d down", double(s_figures.speedKmh),
                      double(s_figures.distance), s_figures.defeated);
        text->text = line;
    }
}

// Presses and releases in a coroutine of its own, so Bot can go on while the finger is down. The
// wait is in real time and does not stretch with the game's time scale.
Routine DriveDemo::BotTap(Vec2 at) {
    Input::PostPointerDown(kTapFinger, at);
    co_await WaitForSecondsRealtime{0.1f};
    Input::PostPointerUp(kTapFinger, at);
}

Routine DriveDemo::Bot() {
    // A finger held on the forward boost button for the whole run.
    co_await NextFrame{};
    InputHandler* ih = inputHandler.Get();
    Button* boost = ih ? ih->controls.forwardBoost.Get() : nullptr;
    RectTransform* boostRect = boost ? boost->GetComponent<RectTransform>() : nullptr;
    if (boostRect) {
        const UiRect r = boostRect->screenRect();
        // No release is posted for this finger. The taps use another pointer number, so lifting
        // the tap finger does not end the boost.
        Input::PostPointerDown(kBoostFinger, Vec2(r.x + r.width / 2, r.y + r.height / 2));
    } else if (ih) {
        // Without a button rectangle there is nowhere to press, so the boost is started directly.
        ih->StartForwardBoost();
    }
    for (;;) {
        co_await WaitForSecondsRealtime{botTapInterval};
        // Handles are read again after each wait, since the objects may have gone in the meantime;
        // if one is missing, this round is skipped and the loop tries again later.
        ih = inputHandler.Get();
        Player* p = PlayerHandler::PlayerInstance.Get();
        Camera* cam = PlayerHandler::Camera.Get();
        RectTransform* fire = ih ? ih->controls.fireArea.Get() : nullptr;
        if (!p || !cam || !fire) continue;
        // The nearest live dummy ahead that shows in the fire area.
        const Vec3 at = p->transform()->position();
        // This start value doubles as the mark for no dummy found.
        float best = 1e9f;
        Vec2 tap{0};
        for (Handle<EntityCondition>& h : m_dummies) {
            EntityCondition* d = h.Get();
            if (!d || !d->gameObject()->activeInHierarchy()) continue;
            const Vec3 centre = d->transform()->position();
            const Vec3 s = cam->WorldToScreenPoint(centre);
            const float dist = Math::Magnitude(centre - at);
            // Skips points behind the camera, whose screen position means nothing, and dummies the
            // truck has already passed.
            if (s.z <= 0 || dist >= best || centre.z < at.z) continue;
            if (!fire->ContainsScreenPoint(Vec2(s.x, s.y))) continue;
            // Stay on the current target while it can be seen: spread fire destroys nothing.
            best = p->FirstTrackingGroupsTarget->target_condition.Get() == d ? -1.f : dist;
            tap = Vec2(s.x, s.y);
        }
        // No dummy qualified, so tap still holds its zero start value and must not be posted.
        if (best >= 1e9f) continue;
        s_figures.taps++;
        StartCoroutine(BotTap(tap));
        // Longer than the 0.1 s press in BotTap, so the release has normally been posted before
        // the target is looked at. At most one targeted is counted for each tap, which makes the
        // two figures comparable.
        co_await WaitForSecondsRealtime{0.2f};
        if (p->FirstTrackingGroupsTarget->target_rigidbody) s_figures.targeted++;
    }
}

} // namespace ih
