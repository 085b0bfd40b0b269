/*
 * Keeps one multisampled framebuffer alive between frames and rebuilds it when the frame size or
 * the effective sample count changes. Prepare runs first and hands back the framebuffer to draw
 * into; Resolve then brings the drawn colour to the window. A refusal in either step sets
 * m_failed, and from then on Prepare returns 0.
 */
#include "engine/render/GlMultisampleTarget.h"

#include "engine/core/Debug.h"
#include "engine/render/GlWindowFormat.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <string>

namespace ih {

uint32_t GlMultisampleTarget::Prepare(int w, int h) {
    GLint maxSamples = 0;
    if (m_wanted < 2 || m_failed) {
        if (m_fbo) Release(true);
        return 0;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(m_wanted, int(maxSamples));
    if (samples < 2) return 0;
    // The clamped count is compared, not the wanted one: raising the request from 4 to 8 with a
    // driver limit of 4 gives 4 again, so nothing is rebuilt.
    if (m_fbo && w == m_width && h == m_height && samples == m_samples) return m_fbo;
    Release(true);
    const GLenum format = GlWindowFormat::ColorFormat();
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // Both attachments take the same sample count; a mismatch would leave the framebuffer
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("multisampling is off: the driver refused a " + std::to_string(samples) +
                          "-sample target");
        m_failed = true;
        Release(true);
        // The refusal is answered; what it left in the error state would only fail later checks.
        while (glGetError() != GL_NO_ERROR) {
        }
        return 0;
    }
    m_checked = false;
    m_width = w;
    m_height = h;
    m_samples = samples;
    return m_fbo;
}

void GlMultisampleTarget::Resolve() {
    if (!m_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // OpenGL ES 3.0 wants equal source and destination rectangles for a multisampled blit, so no
    // scaling happens here.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only the first blit after a build pays for glGetError, which may make the driver wait.
    if (m_checked) return;
    m_checked = true;
    if (glGetError() != GL_NO_ERROR) {
        // A window whose format differs from the target cannot take a resolving blit.
        Debug::LogWarning("multisampling is off: the window cannot take the resolved frame");
        m_failed = true;
    }
}

void GlMultisampleTarget::Release(bool alive) {
    if (alive) {
        if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
        if (m_color) glDeleteRenderbuffers(1, &m_color);
        if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    }
    m_fbo = m_color = m_depth = 0;
    m_width = m_height = m_samples = 0;
}

} // namespace ih
