/*
 * Collects the visible particles of the enabled systems into an alpha list and an additive list,
 * then draws each list that has entries in one instanced call. Draw works for one view at a time:
 * it refills both lists, sets the shared uniforms and GL state, and leaves the blend function and
 * the upload to DrawList. The lists keep their capacity between calls, so steady particle counts
 * need no new allocations.
 */
#include "engine/render/GlParticleRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/GlInstancedQuad.h"
#include "engine/render/ShaderSources.h"

#include <epoxy/gl.h>

namespace ih {

bool GlParticleRenderer::Init(std::string& error) {
    if (!m_program.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    m_uViewProjection = m_program.Uniform("uViewProjection");
    m_uCameraRight = m_program.Uniform("uCameraRight");
    m_uCameraUp = m_program.Uniform("uCameraUp");
    m_uCameraPosition = m_program.Uniform("uCameraPosition");
    m_uFog = m_program.Uniform("uFog");
    m_uFogColor = m_program.Uniform("uFogColor");
    m_uAdditive = m_program.Uniform("uAdditive");
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GlInstancedQuad quad = GlInstancedQuad::Create(corners, sizeof(Instance), 2);
    m_vao = quad.vao;
    m_cornerBuffer = quad.cornerBuffer;
    m_instanceBuffer = quad.instanceBuffer;
    m_alpha.reserve(1024);
    m_additive.reserve(1024);
    return true;
}

void GlParticleRenderer::Release(bool alive) {
    if (alive && m_vao) {
        glDeleteVertexArrays(1, &m_vao);
        GLuint buffers[] = {m_cornerBuffer, m_instanceBuffer};
        glDeleteBuffers(2, buffers);
    }
    m_vao = m_cornerBuffer = m_instanceBuffer = 0;
    m_program.Release(alive);
}

// Relies on Draw having the program in use and the vertex array and instance buffer bound; the
// upload goes to whatever GL_ARRAY_BUFFER holds.
void GlParticleRenderer::DrawList(const std::vector<Instance>& list, bool additive, RenderStats& stats) {
    if (list.empty()) return;
    glUniform1f(m_uAdditive, additive ? 1.f : 0.f);
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.size() * sizeof(Instance)), list.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(list.size()));
    stats.drawCalls++;
    stats.particles += int(list.size());
    stats.triangles += 2 * int64_t(list.size());
    stats.uploadedBytes += int64_t(list.size() * sizeof(Instance));
}

void GlParticleRenderer::Draw(const RenderView& view, RenderStats& stats) {
    m_alpha.clear();
    m_additive.clear();
    for (ParticleSystem* ps : ParticleSystem::enabledSystems()) {
        if (ps->particleCount() == 0 || !view.cullingMask.Contains(ps->gameObject()->layer())) continue;
        auto& out = ps->settings.blend == ParticleBlend::Additive ? m_additive : m_alpha;
        for (const Particle& p : ps->particles()) {
            Vec3 w = ps->WorldPosition(p);
            float size = ps->CurrentSize(p);
            // The size serves as the radius of the test sphere, so a particle whose centre is just
            // outside the view is kept while its sphere reaches in.
            if (!view.SphereVisible(w, size)) continue;
            Color c = ps->CurrentColor(p);
            out.push_back(Instance{{w.x, w.y, w.z, size}, {c.x, c.y, c.z, c.w}});
        }
    }
    if (m_alpha.empty() && m_additive.empty()) return;
    m_program.Use();
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(m_uCameraRight, 1, &view.right[0]);
    glUniform3fv(m_uCameraUp, 1, &view.up[0]);
    glUniform3fv(m_uCameraPosition, 1, &view.position[0]);
    const RenderEnvironment& env = view.environment;
    glUniform3f(m_uFog, env.fogStartDistance, env.fogEndDistance, env.fog ? 1.f : 0.f);
    glUniform3fv(m_uFogColor, 1, &env.fogColor[0]);
    glEnable(GL_DEPTH_TEST);
    // Particles are still tested against the scene's depth but write none, so one does not cut
    // holes in those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    DrawList(m_alpha, false, stats);
    // Additive goes last so that alpha-blended particles do not dim light already added.
    DrawList(m_additive, true, stats);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would keep the next camera's depth clear
    // from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace ih
