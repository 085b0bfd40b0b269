#pragma once
#include "game/framework/GameEnums.h"

#include <memory>

namespace ih {

class GunAnglesData;
class GunData;
struct TargetData;

/// A gun mounted on a fire point: the turret, the rocket launcher and the hook gun. Its owner calls
/// Fire() every frame while attacking; the gun's own fire timer decides when a volley leaves.
class Gun {
public:
    virtual ~Gun() = default;

    /// The tuning from the data returner; null when the code was not found (the gun stays silent).
    virtual const std::shared_ptr<GunData>& gunData() const = 0;
    virtual void SetGunData(std::shared_ptr<GunData> data) = 0;
    /// The shared target record (its fields may change under the gun); null before the first one.
    virtual const std::shared_ptr<TargetData>& targetData() const = 0;
    virtual const std::shared_ptr<GunAnglesData>& allowableAngles() const = 0;
    virtual void SetAllowableAngles(std::shared_ptr<GunAnglesData> angles) = 0;
    virtual GameEnums::BattleType battleType() const = 0;
    virtual void SetBattleType(GameEnums::BattleType type) = 0;

    /// Looks up the tuning for the code by its name (e.g. "MrHdLs") in the gun family's returner.
    virtual void SetGunData(GameEnums::GunDataType gunDataType) = 0;
    /// Angle limits (null: the defaults 180 / 60 / -20 / 0); resets the gun's orientation.
    virtual void SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) = 0;
    /// Keeps the record; later changes of its fields reach the gun at once.
    virtual void SetTargetData(std::shared_ptr<TargetData> target) = 0;
    /// One frame of attacking.
    virtual void Fire() = 0;
};

/// The state every gun keeps behind the interface's accessors: its tuning, target record, angle
/// limits and battle type. The three guns derive from this instead of each repeating it.
class GunState : public Gun {
public:
    explicit GunState(GameEnums::BattleType initial) : m_battleType(initial) {}

    const std::shared_ptr<GunData>& gunData() const override { return m_gunData; }
    void SetGunData(std::shared_ptr<GunData> data) override { m_gunData = std::move(data); }
    const std::shared_ptr<TargetData>& targetData() const override { return m_targetData; }
    const std::shared_ptr<GunAnglesData>& allowableAngles() const override { return m_angles; }
    void SetAllowableAngles(std::shared_ptr<GunAnglesData> a) override { m_angles = std::move(a); }
    GameEnums::BattleType battleType() const override { return m_battleType; }
    void SetBattleType(GameEnums::BattleType t) override { m_battleType = t; }
    using Gun::SetGunData;

protected:
    std::shared_ptr<GunData> m_gunData;
    std::shared_ptr<TargetData> m_targetData;
    std::shared_ptr<GunAnglesData> m_angles;
    GameEnums::BattleType m_battleType;
};

} // namespace ih
