#pragma once
#include "engine/render/GlInstancedQuad.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderView.h"

#include <string>

namespace ih {

/// Paints a view's background when its environment asks for a sky: one full-screen quad behind
/// everything (sky gradient above the horizon, fogged endless ground below it).
class GlSkyRenderer {
public:
    bool Init(std::string& error);
    void Release(bool contextAlive);
    /// Draws the background of `view` (nothing when its environment has no sky).
    void Draw(const RenderView& view, RenderStats& stats);

private:
    GlProgram m_program;
    GlInstancedQuad m_quad;
    int m_uInverse = -1, m_uCamera = -1, m_uSky = -1, m_uHorizon = -1, m_uGround = -1, m_uFog = -1,
        m_uGroundHeight = -1;
};

} // namespace ih
