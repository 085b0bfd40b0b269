#pragma once
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// A price list of the shop: coin prices (trucks, fire-point levels, guns) or experience thresholds
/// (fire-point levels), each looked up by the name of the enumeration value being bought.
class ShopCosts final : public Data {
    IH_ASSET(ShopCosts)
public:
    struct ItemCost {
        /// Exact name of the GameEnums value, e.g. "FLATNOSE", "DM_FPType", "RocketLauncher1".
        std::string itemName;
        /// Coins, or experience points for a threshold; >= 0.
        std::int32_t cost = 0;

        void VisitFields(FieldVisitor& v);
    };
    /// A group of items, for the designer's overview only; the lookup ignores the grouping.
    struct ItemType {
        GameEnums::ShopItemType shopItemType = GameEnums::ShopItemType::Truck;
        std::vector<ItemCost> items;

        void VisitFields(FieldVisitor& v);
    };

    std::vector<ItemType> itemsInShop;
    /// The designer's reasoning behind the numbers (measured earnings and so on); never read in play.
    std::string notes;

    void VisitFields(FieldVisitor& v) override;

    /// The cost of the first item named exactly `itemName` (groups and items in order). An item the
    /// list lacks logs "<color=red> Shop does not contain NAME </color>" and costs 0 (it is free).
    std::int32_t ItemsCost(std::string_view itemName) const;
    /// Whether some item is named exactly `itemName` (no log line).
    bool Contains(std::string_view itemName) const;
};

} // namespace ih
