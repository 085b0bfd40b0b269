/*
 * Builds one truck for each pair of body model and fire point type, then records how steady and
 * fast it runs. Start deepens the pools first, since all trucks exist at once, and adds an entry
 * to both m_trucks and s_figures per pair; the update methods rely on the two lists sharing an
 * index. CustomUpdate gives the input and reads the speed, CustomFixedUpdate keeps the largest
 * tilts, and the report section reads the static figures, which outlive the component.
 */
#include "game/demos/Garage.h"

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ih {

IH_REGISTER_COMPONENT(Garage);

namespace {
constexpr int kTrucks = int(GameEnumTable<GameEnums::Truck>::members.size());
constexpr int kFirePoints = int(GameEnumTable<GameEnums::FirePointType>::members.size());

/// A run-time copy of a pooler with every pool at least `size` deep (or as deep as `sizes` asks).
std::shared_ptr<ObjectPoolerBase> Deepened(const char* name, int size,
                                           const std::map<std::string, int>& sizes = {}) {
    auto authored = AssetDatabase::Load<ObjectPoolerBase>(name);
    if (!authored) return nullptr;
    // Raising pool sizes on a clone leaves the loaded asset as authored.
    auto copy = std::static_pointer_cast<ObjectPoolerBase>(authored->Clone());
    for (ObjectPoolerBase::Pool& pool : copy->pools) {
        auto it = sizes.find(pool.tag);
        // Never shrinks a pool: an authored size of 5 stays 5 when 1 is asked, while 1 becomes 4
        // when sizes lists 4 for its tag.
        pool.size = std::max(pool.size, it == sizes.end() ? size : it->second);
    }
    copy->AwakePooler();
    return copy;
}
} // namespace

void Garage::VisitFields(FieldVisitor& v) {
    v.Field("truckTemplate", truckTemplate);
    v.Field("truckData", truckData);
    v.Field("laneSpacing", laneSpacing);
    v.Field("standingSpacing", standingSpacing);
    v.Field("driveInput", driveInput);
    v.Field("driveInWindow", driveInWindow);
    v.Field("cameraOffset", cameraOffset);
    v.Field("cameraLookAhead", cameraLookAhead);
}

// With kMaxTilt at 0.15 this comes to about 17.25 degrees, the bound that the report's upright
// flag tests.
float Garage::TiltLimitDegrees() {
    // A quaternion part of 0.15 about one axis alone is a turn of 2 asin(0.15).
    return 2 * std::asin(Truck::kMaxTilt) * Math::kRad2Deg;
}

bool Garage::Driving() const {
    return Application::isHeadless() || driveInWindow;
}

void Garage::WakePools(size_t trucks) {
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    Data::SetObjectPoolersHolder(holder);
    DataReturnersHolder::Instance();
    // Every truck at once: the authored pools are sized for a chase, not for the whole yard.
    std::map<std::string, int> guns;
    // Counts guns per type over the whole yard: two entries of one type and 12 trucks ask for 24.
    // A type not listed falls back to a depth of 1.
    if (truckData && truckData->firePointData)
        for (const GunConfiguration& c : truckData->firePointData->gunsConfigurations)
            if (c.gunType != GameEnums::Gun::None) guns[std::string(EnumToName(c.gunType))] += int(trucks);
    holder->BattleUnitPooler = Deepened("BattleUnitPooler", 1);
    holder->EffectPooler = Deepened("EffectPooler", 1);
    // Each model is built once per fire point type, so its pool needs kFirePoints copies; the next
    // pool is the mirror case, each type once per model.
    holder->TrucksPooler = Deepened("TrucksPooler", kFirePoints);
    holder->TrucksFirePointPooler = Deepened("TrucksFirePointPooler", kTrucks);
    holder->GunsPooler = Deepened("GunsPooler", 1, guns);
}

void Garage::Start() {
    s_figures.clear();
    s_figures.reserve(size_t(kTrucks * kFirePoints));
    m_trucks.reserve(size_t(kTrucks * kFirePoints));
    // Registered before the data check, so a garage without truck data still reports an empty
    // list.
    RunReport::SetSection("garage", [] {
        nlohmann::json entries = nlohmann::json::array();
        for (const Figures& f : s_figures)
            entries.push_back(
                {{"truck", f.truck},
                 {"firePointType", f.firePoint},
                 {"setUp", f.setUp},
                 {"upright", f.setUp && f.maxRoll <= TiltLimitDegrees() && f.maxPitch <= TiltLimitDegrees()},
                 {"max_roll_deg", f.maxRoll},
                 {"max_pitch_deg", f.maxPitch},
                 {"speed_kmh", f.speedKmh}});
        return entries;
    });
    if (!truckData) {
        Debug::LogError("The garage has no truck data to build its trucks from");
        return;
    }
    WakePools(size_t(kTrucks * kFirePoints));
    const bool driving = Driving();
    const Vec3 origin = transform()->position();
    for (int m = 0; m < kTrucks; ++m) {
        for (int f = 0; f < kFirePoints; ++f) {
            const auto model = GameEnumTable<GameEnums::Truck>::members[size_t(m)];
            const auto type = GameEnumTable<GameEnums::FirePointType>::members[size_t(f)];
            Figures& figures = s_figures.emplace_back();
            figures.truck = std::string(model.name);
            figures.firePoint = std::string(type.name);
            GameObject* go = Instantiate(truckTemplate);
            Truck* truck = go ? go->GetComponent<Truck>() : nullptr;
            // Added even when null, so that an index still means the same pair in m_trucks and
            // s_figures; the updates skip the empty handle.
            m_trucks.emplace_back(truck);
            if (!truck) continue;
            go->SetName(figures.truck + " " + figures.firePoint);
            // Numbers the pairs model by model. Driving lanes are centred on the origin: three
            // lanes 7 m apart would lie at x = -7, 0 and 7. Standing trucks are centred in x only,
            // with rows going from z = 0 towards +z.
            const int lane = m * kFirePoints + f;
            const Vec3 at =
                driving ? Vec3((float(lane) - 0.5f * float(kTrucks * kFirePoints - 1)) * laneSpacing, 0.3f, 0)
                        : Vec3((float(f) - 0.5f * float(kFirePoints - 1)) * standingSpacing.x, 0.3f,
                               float(m) * standingSpacing.y);
            go->transform()->SetPosition(origin + at);
            // A clone per truck, because the two types written below would otherwise change
            // truckData and every truck sharing it.
            auto data = std::static_pointer_cast<TruckData>(truckData->Clone());
            data->truckType = model.value;
            data->firePointType = type.value;
            truck->SetTruckData(data);
            truck->SetUpTruck();
            figures.setUp = truck->firePoint && !truck->frontWheelsVisual.empty();
            if (driving)
                truck->LaunchTruck();
            else
                truck->StopTruck();
        }
    }
}

void Garage::CustomUpdate() {
    if (!Driving()) return;
    for (size_t i = 0; i < m_trucks.size(); ++i) {
        Truck* truck = m_trucks[i].Get();
        if (!truck) continue;
        truck->Steering(0);
        truck->Moving(driveInput);
        // Overwritten on each update, so the report gets the last speed; standing trucks never get
        // here and stay at 0.
        s_figures[i].speedKmh = truck->CurrentSpeed();
    }
    if (!Application::isHeadless()) FollowWithCamera();
}

void Garage::FollowWithCamera() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 sum(0);
    int n = 0;
    for (const Handle<Truck>& h : m_trucks)
        if (const Truck* truck = h.Get()) {
            sum += truck->transform()->position();
            n++;
        }
    if (n == 0) return;
    const Vec3 middle = sum / float(n);
    const Vec3 eye = middle + cameraOffset;
    cam->transform()->SetPosition(eye);
    // The middle cancels out, so the view direction is cameraLookAhead - cameraOffset and stays
    // fixed while the pack moves: the defaults give (0, -45, 105), forward and down.
    cam->transform()->SetRotation(Math::LookRotation(middle + cameraLookAhead - eye));
}

void Garage::CustomFixedUpdate() {
    // Registered before the trucks: this sees each pose as the last physics step left it, before
    // the frame's clamp puts it back.
    for (size_t i = 0; i < m_trucks.size(); ++i) {
        Truck* truck = m_trucks[i].Get();
        if (!truck) continue;
        const Transform* t = truck->transform();
        Figures& f = s_figures[i];
        // The y part of the unit right axis is the sine of its tilt, so 0.26 gives about 15
        // degrees. The clamp keeps a rounding overshoot past 1 from turning asin into NaN; pitch
        // works the same way from the forward axis.
        f.maxRoll =
            std::max(f.maxRoll, std::abs(std::asin(Math::Clamp(t->right().y, -1.f, 1.f))) * Math::kRad2Deg);
        f.maxPitch = std::max(f.maxPitch,
                              std::abs(std::asin(Math::Clamp(t->forward().y, -1.f, 1.f))) * Math::kRad2Deg);
    }
}

} // namespace ih
