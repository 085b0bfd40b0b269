/*
 * Passes the customization screen's authored widgets to a FieldVisitor, each under the name of its
 * member.
 */
#include "game/menu/CustomizationRecord.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ih {

// selectGunButtons is left out on purpose: those buttons are cloned while the menu runs, so there
// is no authored value to visit. A newly authored widget needs its own line here, or visitors will
// not see it.
void Customization::VisitFields(FieldVisitor& v) {
    v.Field("CustomizationWindow", CustomizationWindow);
    v.Field("TruckSectionWindow", TruckSectionWindow);
    v.Field("TrucksSectionButton", TrucksSectionButton);
    v.Field("ChangeTruckButton", ChangeTruckButton);
    v.Field("UpgradeFirePointButton", UpgradeFirePointButton);
    v.Field("TruckInfoWindow", TruckInfoWindow);
    v.Field("GunSectionWindow", GunSectionWindow);
    v.Field("GunSectionButton", GunSectionButton);
    v.Field("SelectGunButtonPrefab", SelectGunButtonPrefab);
    v.Field("ChangeGunButton", ChangeGunButton);
    v.Field("RateOfFireStat", RateOfFireStat);
    v.Field("DamageStat", DamageStat);
    v.Field("TargetingSpeedStat", TargetingSpeedStat);
    v.Field("GunInfoWindow", GunInfoWindow);
    v.Field("coins", coins);
    v.Field("experience", experience);
    v.Field("BuyButton", BuyButton);
}

} // namespace ih
