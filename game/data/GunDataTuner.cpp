/*
 * Tunes a family's gun assets by their position in the list, then lists them in the family's
 * returner. SetUpDatas checks the list, applies the code of each index through ApplyCode and ends
 * in SetUpDataReturner, which can also be run alone. Both pair index i with the i-th code, so
 * reordering datas changes an asset's tuning as well as its tag.
 */
#include "game/data/GunDataTuner.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/GameEnums.h"

#include <fmt/format.h>

namespace ih {

IH_REGISTER_ASSET(GunDataTuner);

void GunDataTuner::VisitFields(FieldVisitor& v) {
    v.Field("gunDataReturner", gunDataReturner);
    v.Field("datas", datas);
    v.Field("HighDamageBattleUnitName", HighDamageBattleUnitName);
    v.Field("MediumDamageBattleUnitName", MediumDamageBattleUnitName);
    v.Field("LowDamageBattleUnitName", LowDamageBattleUnitName);
    v.Field("highRateOfFireValue", highRateOfFireValue);
    v.Field("mediumRateOfFireValue", mediumRateOfFireValue);
    v.Field("lowRateOfFireValue", lowRateOfFireValue);
    v.Field("highTargetingSpeedValue", highTargetingSpeedValue);
    v.Field("mediumTargetingSpeedValue", mediumTargetingSpeedValue);
    v.Field("lowTargetingSpeedValue", lowTargetingSpeedValue);
}

// Both set-up methods call this before they write anything, so a list that is too long or has an
// empty entry leaves the assets and the returner as they were. The length limit also keeps the
// index into the codes within one entry per code.
bool GunDataTuner::CheckDatas() const {
    if (datas.size() > size_t(kMaxDatas)) {
        Debug::LogError(name() + ": datas holds " + std::to_string(datas.size()) + " assets, at most " +
                        std::to_string(kMaxDatas) + " (one per gun data code)");
        return false;
    }
    for (size_t i = 0; i < datas.size(); ++i)
        if (!datas[i]) {
            Debug::LogError(name() + ": datas[" + std::to_string(i) + "] is empty");
            return false;
        }
    return true;
}

bool GunDataTuner::SetUpDatas() {
    if (!CheckDatas()) return false;
    const auto& codes = GunDataTypesByValue();
    for (size_t i = 0; i < datas.size(); ++i) {
        GunData& data = *datas[i];
        GameEnums::GunDataType code = codes[i];
        std::string codeName(EnumToName(code));
        int value = int(code);
        Debug::Log("Name of data = " + data.name() + " and it would be " + codeName);
        Debug::Log(
            fmt::format("dataType value = {0} and it would be {1}", value, codeName + std::to_string(value)));
        for (char digit : std::to_string(value))
            Debug::Log(fmt::format("<color=red> {0} </color>", digit));

        ApplyCode(data, code);
    }
    // The assets are already tuned at this point, so a false from here, as when no returner is
    // set, does not undo their new values.
    return SetUpDataReturner();
}

void GunDataTuner::ApplyCode(GunData& data, GameEnums::GunDataType code) const {
    // Levels 1 and 2 pick the low and medium settings and anything else the high one. With level 1
    // in all three and the default numbers, a gun gets a 0.8 s pause, the low damage unit and a
    // turn factor of 1.5.
    GunDataLevels levels = LevelsOf(code);
    data.rateofFire = levels.rate == 1   ? lowRateOfFireValue
                      : levels.rate == 2 ? mediumRateOfFireValue
                                         : highRateOfFireValue;
    // Damage is carried by the projectile kind, not by the gun data.
    data.battleUnit = levels.damage == 1   ? LowDamageBattleUnitName
                      : levels.damage == 2 ? MediumDamageBattleUnitName
                                           : HighDamageBattleUnitName;
    data.targetingSpeed = levels.speed == 1   ? lowTargetingSpeedValue
                          : levels.speed == 2 ? mediumTargetingSpeedValue
                                              : highTargetingSpeedValue;
}

bool GunDataTuner::SetUpDataReturner() {
    if (!gunDataReturner) {
        Debug::LogError(name() + ": gunDataReturner is not set");
        return false;
    }
    if (!CheckDatas()) return false;
    // Tag by the code each asset is tuned as: asset names must be unique across the data folder,
    // so the turret and rocket families cannot both be named after the bare codes.
    const auto& codes = GunDataTypesByValue();
    // Cleared only after both checks have passed, so a failed call keeps the old list. The new
    // entries share the assets in datas; copies are made later, when the returner wakes.
    gunDataReturner->dataToHold.clear();
    for (size_t i = 0; i < datas.size(); ++i)
        gunDataReturner->dataToHold.push_back({datas[i], std::string(EnumToName(codes[i]))});
    return true;
}

} // namespace ih
