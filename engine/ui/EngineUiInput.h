#pragma once
#include "engine/ui/UiInput.h"

#include <array>

namespace ih {

/// The UI's view of the engine's input module: touches (the left mouse button is one on desktop),
/// typed text, and the editing keys with key repeat while held (the input module reports presses
/// only).
class EngineUiInput final : public UiInput {
public:
    /// Seconds a key is held before it repeats, and between repeats.
    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.04f;

    void ReadPointers(std::vector<UiPointer>& out) override;
    std::string_view typedText() override;
    bool KeyPressed(UiKey key) override;
    void SetTextInputActive(bool on) override;

private:
    void UpdateKeys();
    std::array<bool, size_t(UiKey::Count)> m_pressed{};
    std::array<float, size_t(UiKey::Count)> m_nextRepeat{};
};

} // namespace ih
