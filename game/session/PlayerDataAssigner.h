#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace ih {

class TruckData;

/// The start scene's loader: connects the run-time player data to the two truck data assets, loads
/// the saved record or, on first launch, sets up a new player and writes the first save, then opens
/// the menu.
class PlayerDataAssigner final : public Component {
    IH_COMPONENT(PlayerDataAssigner)
public:
    static constexpr const char* kMenuScene = "MainMenuWithCustomization";

    /// Coins on first launch (the setting "player.startCoins" unless authored).
    std::int32_t startCoins = 0;
    /// The truck the player owns and drives.
    std::shared_ptr<TruckData> playerTruckData;
    /// The shop's working copy.
    std::shared_ptr<TruckData> customizationTruckData;

    PlayerDataAssigner();
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// Logs the persistent data folder (for developers; nothing calls it).
    void DebugPersistentDataPath();
};

} // namespace ih
