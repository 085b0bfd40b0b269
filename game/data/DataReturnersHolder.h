#pragma once
#include "game/data/DataReturnerBase.h"
#include "game/framework/Singleton.h"

#include <memory>

namespace ih {

/// The scene's data returners. Wakes them when it is created, which gives every scene load fresh
/// run-time copies.
class DataReturnersHolder final : public Singleton<DataReturnersHolder> {
    IH_COMPONENT(DataReturnersHolder)
public:
    /// Gun data of turrets (and hook guns), tagged by gun data code name.
    std::shared_ptr<DataReturnerBase> TurretGunDataReturner;
    /// Gun data of rocket launchers, tagged by gun data code name.
    std::shared_ptr<DataReturnerBase> RocketGunDataReturner;
    /// The chase session's task sets.
    std::shared_ptr<DataReturnerBase> TaskDataReturner;

    /// Registers this holder with Data, then wakes the turret, rocket and task returners in that
    /// order. A returner left unset is taken from the data asset of its own name.
    void AwakeDataReturners();

    void Awake() override { AwakeDataReturners(); }
    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
