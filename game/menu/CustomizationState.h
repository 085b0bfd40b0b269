#pragma once
#include "engine/core/Object.h"
#include "game/framework/GameEnums.h"
#include "game/framework/StateMachine.h"

#include <cstdint>
#include <memory>

namespace ih {

class MenuHandler;
class Truck;
class TruckData;

/// The customization screen: a choice between the truck section (models and fire-point levels)
/// and the gun section (a select-gun button on every gun point), everything previewed on the
/// preview truck. Offers change only the shop's copy of the truck data; leaving one copies the
/// player's truck back over it.
class CustomizationState final : public State<MenuHandler> {
public:
    static CustomizationState* Instance();

    /// The preview truck, looked up on every entry.
    Handle<Truck> PlayerTruck;

    void EnterState(MenuHandler* owner) override;
    void ExitState(MenuHandler* owner) override;
    /// The menu never updates its states per frame; calling this is a programming error.
    void UpdateState(MenuHandler* owner) override;

    void EnterTruckSection(MenuHandler* owner);
    void EnterGunSection(MenuHandler* owner);
    void BackToSectionsWindow(MenuHandler* owner);
    void BackToMainMenu(MenuHandler* owner);

    /// Rebuilds the preview truck from `data` (model, fire point, guns) after refreshing the stats.
    static void RefreshPlayerTruckVisualBy(const std::shared_ptr<TruckData>& data);
    /// The shop's copy takes the player's truck and guns again (drops any offer).
    static void RewriteCustomizationData();
    /// Coins, the experience bar toward the next level and the level's label.
    static void RefreshPlayerStats();
    /// The level the player can buy next.
    static GameEnums::FirePointType GetNextLevel();
    /// Experience the level needs.
    static std::int32_t GetNextLevelExperienceCost(GameEnums::FirePointType nextLevel);
};

} // namespace ih
