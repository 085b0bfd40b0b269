#include "engine/render/GlMultisampleTarget.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <string>

namespace ih {

namespace {
// The colour format of the window's back buffer. OpenGL ES resolves samples onto the window only
// from a target of the same format (desktop GL converts), so the target copies the window's.
GLenum WindowColorFormat() {
    const GLenum back = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;
    GLint bits[4] = {8, 8, 8, 8}, encoding = GL_LINEAR;
    const GLenum names[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, names[i], &bits[i]);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                          &encoding);
    if (encoding == GL_SRGB) return GL_SRGB8_ALPHA8;
    if (bits[0] == 5 && bits[1] == 6 && bits[2] == 5) return GL_RGB565;
    return bits[3] > 0 ? GL_RGBA8 : GL_RGB8;
}
} // namespace

uint32_t GlMultisampleTarget::Prepare(int w, int h) {
    GLint maxSamples = 0;
    if (m_wanted < 2 || m_failed) {
        if (m_fbo) Release(true);
        return 0;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(m_wanted, int(maxSamples));
    if (samples < 2) return 0;
    if (m_fbo && w == m_width && h == m_height && samples == m_samples) return m_fbo;
    Release(true);
    const GLenum format = WindowColorFormat();
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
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
        return 0;
    }
    while (glGetError() != GL_NO_ERROR) {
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
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
