#pragma once
#include <cstdint>

namespace ih {

/// The window's back buffer as the renderer must know it. Frames are written as they are shaded,
/// never sRGB-encoded: desktop GL leaves a window's encoding off unless asked, OpenGL ES applies
/// it whenever the window is sRGB.
class GlWindowFormat {
public:
    /// The linear colour format of the window's bits (GL_RGBA8, GL_RGB8 or GL_RGB565): OpenGL ES
    /// resolves samples onto the window only from a target of the same format (desktop GL
    /// converts). GL_RGBA8 when the driver cannot say. Binds framebuffer 0.
    static uint32_t ColorFormat();
    /// On OpenGL ES with an sRGB window, turns the encoding off where the driver allows it
    /// (GL_EXT_sRGB_write_control) and warns where it does not. Call once per context.
    static void KeepWritesUnencoded();
    /// Whether the window's back buffer is sRGB-encoded. Binds framebuffer 0.
    static bool Srgb();
};

} // namespace ih
