#pragma once
#include "engine/core/Component.h"

namespace ih {

/// Under --autoplay (nothing otherwise), the bot's visit to the shop each time the menu opens, before
/// the menu bot presses Play: one purchase by AutoplayShopping's policy, booked in the run's "shop"
/// report with the coins every session brought.
class ShopAutoplay final : public Component {
    IH_COMPONENT(ShopAutoplay)
public:
    void Start() override;
};

} // namespace ih
