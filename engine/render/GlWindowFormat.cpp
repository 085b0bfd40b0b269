#include "engine/render/GlWindowFormat.h"

#include "engine/core/Debug.h"

#include <epoxy/gl.h>

namespace ih {

namespace {
GLint BackBufferParameter(GLenum name, GLint fallback) {
    // The window's colour buffer is named GL_BACK on ES and GL_BACK_LEFT on desktop GL.
    const GLenum back = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;
    GLint value = fallback;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, name, &value);
    // A driver that cannot describe its window leaves an error and gets the usual answer.
    return glGetError() == GL_NO_ERROR ? value : fallback;
}
} // namespace

uint32_t GlWindowFormat::ColorFormat() {
    const GLint r = BackBufferParameter(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, 8);
    const GLint g = BackBufferParameter(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, 8);
    const GLint b = BackBufferParameter(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, 8);
    const GLint a = BackBufferParameter(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, 8);
    if (r == 5 && g == 6 && b == 5) return GL_RGB565;
    return a > 0 ? GL_RGBA8 : GL_RGB8;
}

bool GlWindowFormat::Srgb() {
    return BackBufferParameter(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, GL_LINEAR) == GL_SRGB;
}

void GlWindowFormat::KeepWritesUnencoded() {
    if (epoxy_is_desktop_gl() || !Srgb()) return;
    if (epoxy_has_gl_extension("GL_EXT_sRGB_write_control")) {
        glDisable(GL_FRAMEBUFFER_SRGB_EXT);
        return;
    }
    Debug::LogWarning("the window encodes colours as sRGB and the driver cannot stop it: the picture "
                      "will look lighter than it should");
}

} // namespace ih
