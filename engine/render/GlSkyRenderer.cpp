/*
 * Paints the sky and ground with one quad, whose shader gets the inverse view-projection, the
 * camera position and the environment's colours. Init builds the program, looks up the uniform
 * locations and creates the quad last; Draw takes a non-zero vertex array as the sign that this
 * was done. Release gives up both the quad and the program.
 */
#include "engine/render/GlSkyRenderer.h"

#include "engine/render/ShaderSources.h"

#include <epoxy/gl.h>

namespace ih {

bool GlSkyRenderer::Init(std::string& error) {
    if (!m_program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    m_uInverse = m_program.Uniform("uInverseViewProjection");
    m_uCamera = m_program.Uniform("uCameraPosition");
    m_uSky = m_program.Uniform("uSkyColor");
    m_uHorizon = m_program.Uniform("uHorizonColor");
    m_uGround = m_program.Uniform("uGroundColor");
    m_uFog = m_program.Uniform("uFog");
    m_uGroundHeight = m_program.Uniform("uGroundHeight");
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    m_quad = GlInstancedQuad::Create(corners, 16, 0);
    return true;
}

void GlSkyRenderer::Release(bool alive) {
    // Without a live context the handles mean nothing, so they are only forgotten, not deleted.
    if (alive && m_quad.vao) {
        glDeleteVertexArrays(1, &m_quad.vao);
        GLuint buffers[] = {m_quad.cornerBuffer, m_quad.instanceBuffer};
        glDeleteBuffers(2, buffers);
    }
    m_quad = GlInstancedQuad{};
    m_program.Release(alive);
}

void GlSkyRenderer::Draw(const RenderView& view, RenderStats& stats) {
    const RenderEnvironment& env = view.environment;
    if (!env.sky || !m_quad.vao) return;
    const Mat4 inverse = glm::inverse(view.viewProjection);
    m_program.Use();
    glUniformMatrix4fv(m_uInverse, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(m_uCamera, 1, &view.position[0]);
    glUniform3fv(m_uSky, 1, &env.skyColor[0]);
    // The horizon takes the fog's colour, so that fogged meshes melt into the sky behind them.
    glUniform3fv(m_uHorizon, 1, &env.fogColor[0]);
    glUniform3fv(m_uGround, 1, &env.groundColor[0]);
    glUniform3f(m_uFog, env.fogStartDistance, env.fogEndDistance, env.fog ? 1.f : 0.f);
    glUniform1f(m_uGroundHeight, env.groundHeight);
    // With depth test and depth writes off, the quad leaves no depth behind that could hide meshes
    // drawn later.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_quad.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    // A depth mask left off would also stop later depth clears. Blending and the depth test stay
    // off on return.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    stats.drawCalls++;
    stats.triangles += 2;
}

} // namespace ih
