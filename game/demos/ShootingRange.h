#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/framework/MonoCached.h"
#include "game/weapons/GunConfiguration.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ih {

class FirePoint;
class FieldVisitor;
class Gun;
class RangeDummy;
struct TargetData;

/// The weapons test range: fire points with every gun kind shoot at dummies that cross the range;
/// dead dummies come back after a pause. Adds "range" (shots, hits, kills) to the run report.
class ShootingRange final : public MonoCached {
    IH_COMPONENT(ShootingRange)
public:
    /// A truck fire point from the pool, placed on `anchor`, with these guns.
    struct Station {
        Handle<GameObject> anchor;
        GameEnums::FirePointType firePointType = GameEnums::FirePointType::D_FPType;
        std::vector<GunConfiguration> guns;
        void VisitFields(FieldVisitor& v);
    };
    /// A gun placed in the scene itself (kinds no fire point pool carries, like the hook gun).
    struct LooseGun {
        Handle<GameObject> gun;
        GameEnums::GunDataType gunDataType = GameEnums::GunDataType::LrLdLs;
        void VisitFields(FieldVisitor& v);
    };

    std::vector<Station> stations;
    std::vector<LooseGun> looseGuns;
    std::vector<Handle<RangeDummy>> dummies;
    /// Real seconds a dead dummy stays down.
    float reviveSeconds = 3.f;

    /// Dummies destroyed since the range started.
    static inline uint64_t kills = 0;

    /// Called by a dummy whose condition ran out.
    void DummyDown(RangeDummy* dummy);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void CustomUpdate() override;

private:
    struct Live {
        FirePoint* firePoint = nullptr;
        Gun* gun = nullptr;
        std::shared_ptr<TargetData> target;
    };
    void WakePools();
    void Aim(Live& live, const Vec3& from);
    Routine ReviveRoutine(Handle<RangeDummy> dummy);

    std::vector<Live> m_live;
};

} // namespace ih
