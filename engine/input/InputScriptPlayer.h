#pragma once
#include "engine/core/EngineLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <array>
#include <vector>

namespace ih {

/// Replays an InputScript: in each frame's input phase it posts the events that fall due, before
/// InputSystem applies them. Headless and windowed runs replay the same frames alike.
class InputScriptPlayer final : public EngineSystem {
public:
    static constexpr int kOrder = -150;
    /// Pointer sources of scripted fingers are kFingerSourceBase + finger.
    static constexpr int kFingerSourceBase = 1 << 20;

    explicit InputScriptPlayer(InputScript script);
    int order() const override { return kOrder; }
    void PollInput() override;

    /// Every event has fired.
    bool finished() const { return m_remaining == 0; }
    /// Events skipped because their named object was not on screen.
    int skipped() const { return m_skipped; }

private:
    bool Due(const InputScript::Step& s) const;
    void Fire(size_t index, const InputScript::Step& s);
    bool Place(size_t index, const InputScript::Step& s, Vec2& out);

    InputScript m_script;
    std::vector<bool> m_fired;
    size_t m_first = 0; // every step before it has fired
    size_t m_remaining = 0;
    int m_skipped = 0;
    std::array<Vec2, Input::kMaxTouches> m_fingerAt{};
    Vec2 m_mouseAt{0};
};

} // namespace ih
