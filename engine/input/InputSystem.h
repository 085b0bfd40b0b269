#pragma once
#include "engine/core/EngineLoop.h"

namespace ih {

/// Joins Input to the loop: applies the frame's queued input events in the input phase, after
/// the sources (platform event pump, scripted input) have posted theirs.
class InputSystem final : public EngineSystem {
public:
    /// Sources post with smaller orders (the platform at kOrder - 100, scripts at kOrder - 50).
    static constexpr int kOrder = -100;
    int order() const override { return kOrder; }
    void PollInput() override;
};

} // namespace ih
