#pragma once
#include "engine/core/Component.h"

namespace ih {

/// The scene's dispatcher of MonoCached ticks. Exactly one must be active while MonoCached
/// components run (a second one would call everything twice).
class UpdateManager final : public Component {
    IH_COMPONENT(UpdateManager)
public:
    /// Frames per second every scene paces to (the player's cap: 30 or 60).
    static inline int targetFrameRate = 30;
    UpdateManager() { UseTicks(kTickUpdate | kTickFixed); }
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
};

} // namespace ih
