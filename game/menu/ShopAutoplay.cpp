#include "game/menu/ShopAutoplay.h"

#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "game/menu/AutoplayShopping.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/CustomizationState.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/FirePoint.h"

namespace ih {

IH_REGISTER_COMPONENT(ShopAutoplay);

void ShopAutoplay::Start() {
    if (!RunOptions::Get().autoplay) return;
    // The main menu has just read the save back: the session played meanwhile is in it.
    AutoplayShopping::ArriveInMenu();
    Truck* preview = CustomizationHandler::PreviewTruck();
    FirePoint* fp = preview ? preview->firePoint.Get() : nullptr;
    std::vector<GameEnums::GunLocation> points;
    if (fp)
        for (const GunPoint& p : fp->gunsPoints)
            if (auto at = EnumFromName<GameEnums::GunLocation>(p.locationPath)) points.push_back(*at);
    ShopPurchases rules = CustomizationHandler::Instance()->Rules();
    if (AutoplayShopping::Visit(rules, points)) {
        // The showroom shows what was bought, as after a purchase on the screen.
        CustomizationState::RewriteCustomizationData();
        CustomizationState::RefreshPlayerTruckVisualBy(PlayerStaticRunTimeData::playerTruckData);
    }
    AutoplayShopping::LeaveForChase();
    AutoplayShopping::Report();
}

} // namespace ih
