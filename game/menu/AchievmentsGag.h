#pragma once
#include "game/framework/MonoCached.h"

namespace ih {

/// The achievements button until achievements exist: pressing it tells the player that the
/// feature is on its way.
class AchievmentsGag final : public MonoCached {
    IH_COMPONENT(AchievmentsGag)
public:
    /// Shows the not-yet-available message.
    void ShowNotImplemented();

    void Start() override;
};

} // namespace ih
