#pragma once
#include "engine/core/Asset.h"
#include "game/data/DataReturnerBase.h"
#include "game/data/GunData.h"
#include "game/framework/GameEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

/// Design-time settings that fill one family's 27 gun data assets from their codes and list them in
/// that family's returner (`ironhaul-tools setupdatas` / `setupdataRETURNER`; never run in play).
class GunDataTuner final : public Asset {
    IH_ASSET(GunDataTuner)
public:
    static constexpr int kMaxDatas = 27;

    /// The returner to fill.
    std::shared_ptr<DataReturnerBase> gunDataReturner;
    /// At most 27 assets; entry i is tuned as the i-th code in ascending value (LrLdLs first).
    std::vector<std::shared_ptr<GunData>> datas;
    /// Battle-unit pool tags by damage level.
    std::string HighDamageBattleUnitName, MediumDamageBattleUnitName, LowDamageBattleUnitName;
    /// Pause between volleys in seconds, by rate-of-fire level.
    float highRateOfFireValue = 0.2f, mediumRateOfFireValue = 0.4f, lowRateOfFireValue = 0.8f;
    /// Turn factor per second, by targeting-speed level.
    float highTargetingSpeedValue = 6.f, mediumTargetingSpeedValue = 3.f, lowTargetingSpeedValue = 1.5f;

    /// Sets rate of fire, battle unit and targeting speed of every entry from its code's digits
    /// (curve and spread force stay as authored), then calls SetUpDataReturner. Changes nothing
    /// and returns false, with an error line, for more than 27 entries or an empty one.
    bool SetUpDatas();
    /// Replaces the returner's list by one entry per asset, tagged with the code the asset is
    /// tuned as. False (nothing changed) without a returner or with bad entries.
    bool SetUpDataReturner();
    /// Sets the three tuned fields of `data` from the digits of `code` (what SetUpDatas stores).
    void ApplyCode(GunData& data, GameEnums::GunDataType code) const;

    void VisitFields(FieldVisitor& v) override;

private:
    bool CheckDatas() const;
};

} // namespace ih
