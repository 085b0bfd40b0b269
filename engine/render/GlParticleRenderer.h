#pragma once
#include "engine/render/GlProgram.h"
#include "engine/render/RenderView.h"

#include <string>
#include <vector>

namespace ih {

/// Draws the particles of every enabled ParticleSystem as camera-facing sprites: one instanced
/// draw call for all alpha-blended particles and one for all additive ones.
class GlParticleRenderer {
public:
    bool Init(std::string& error);
    void Release(bool contextAlive);
    void Draw(const RenderView& view, RenderStats& stats);

private:
    struct Instance {
        float positionSize[4];
        float color[4];
    };
    void DrawList(const std::vector<Instance>& list, bool additive, RenderStats& stats);

    uint32_t m_vao = 0, m_cornerBuffer = 0, m_instanceBuffer = 0;
    std::vector<Instance> m_alpha, m_additive;
    GlProgram m_program;
    int m_uViewProjection = -1, m_uCameraRight = -1, m_uCameraUp = -1, m_uCameraPosition = -1, m_uFog = -1,
        m_uFogColor = -1, m_uAdditive = -1;
};

} // namespace ih
