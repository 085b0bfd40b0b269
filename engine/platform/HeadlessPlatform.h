#pragma once
#include "engine/core/Platform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace ih {

/// No window, no GL, no audio device: a virtual screen (1280 × 720 unless the settings
/// "headless.width" / "headless.height" say otherwise), input from scripts only, particle
/// systems simulating without drawing, and fixed 1/30 s frames.
class HeadlessPlatform final : public PlatformBackend {
public:
    bool Open(std::string& error) override;
    FrameClock& clock() override { return m_clock; }
    void Close() override;
    RenderSystem& renderSystem() { return m_render; }

private:
    FixedFrameClock m_clock;
    InputSystem m_input;
    RenderSystem m_render;
    bool m_open = false;
};

} // namespace ih
