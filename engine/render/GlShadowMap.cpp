/*
 * Renders depth as seen from the light into a texture that shaders can compare against. Init
 * builds the program, texture and framebuffer; Begin and End bracket the caster draws, which the
 * caller issues with program() and viewProjectionUniform(). A framebuffer that turns out
 * incomplete is released again, which puts m_fbo back to 0 and makes ready() false.
 */
#include "engine/render/GlShadowMap.h"

#include "engine/render/ShaderSources.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace ih {

bool GlShadowMap::Init(int size, std::string& error) {
    if (!m_program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    m_uViewProjection = m_program.Uniform("uViewProjection");
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A request of 8192 becomes 4096, or the driver's limit if that is lower, and 100 becomes 256.
    m_size = std::clamp(size, 256, std::min(4096, int(maxSize)));
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // 24-bit depth as unsigned ints: the one depth format OpenGL ES 3.0 lets a shader compare
    // with linear filtering.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_size, m_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1 where the reference depth is at or before the stored one; linear filtering
    // can blend neighbouring results into softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off; desktop GL 3.3
    // may otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        Release(true);
        return false;
    }
    return true;
}

void GlShadowMap::Release(bool alive) {
    if (alive) {
        if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
        if (m_texture) glDeleteTextures(1, &m_texture);
    }
    m_fbo = m_texture = 0;
    m_size = 0;
    m_program.Release(alive);
}

void GlShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
    glDepthMask(GL_TRUE);
    // The clear obeys the depth mask, set just above, and the scissor test, which the caller must
    // have turned off.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides are drawn (thin boxes and planes cast too); the slope offset keeps lit faces
    // off their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Depth moves away from the light by 1.5 times the polygon's depth slope plus 2 of the
    // smallest depth steps.
    glPolygonOffset(1.5f, 2.f);
    m_program.Use();
}

void GlShadowMap::End(uint32_t framebuffer, int width, int height) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_CULL_FACE);
}

} // namespace ih
