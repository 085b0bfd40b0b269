/*
 * Runs the whole frame: it prepares the multisampled target, draws each camera in turn, lays the
 * overlay on top and resolves to the window. BuildView gathers a camera's matrices, light and
 * shadow data into one RenderView, which the sky, mesh and particle passes are then given. Init
 * must succeed before RenderFrame draws or ReadPixels returns data; both check m_ready, which
 * Release clears.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/GlWindowFormat.h"
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace ih {

bool GlRenderer::Init(std::string& error) {
    // These four are required, and a failure in one undoes them all. The shadow map is optional:
    // without it shadows() stays false and frames are drawn unshadowed.
    if (!m_meshes.Init(error) || !m_particles.Init(error) || !m_overlay.Init(error) || !m_sky.Init(error)) {
        Release(true);
        return false;
    }
    std::string shadowError;
    if (!m_shadowMap.Init(Settings::GetInt("render.shadowMapSize", 2048), shadowError))
        Debug::LogWarning("shadows are off: " + shadowError);
    m_shadowsOn = Settings::GetBool("render.shadows", true);
    m_msaa.SetSamples(Settings::GetInt("render.msaa", 4));
    int version = epoxy_gl_version();
    // epoxy gives 10 * major + minor, so 45 is GL 4.5 and 32 is OpenGL ES 3.2, the versions that
    // brought glGetGraphicsResetStatus into core. Elsewhere the extension has to supply it, or
    // ContextLost must not call it.
    m_robust = epoxy_is_desktop_gl() ? (version >= 45 || epoxy_has_gl_extension("GL_KHR_robustness"))
                                     : (version >= 32 || epoxy_has_gl_extension("GL_KHR_robustness"));
    m_cameras.reserve(8);
    GlWindowFormat::KeepWritesUnencoded();
    m_diagnostics.Init();
    m_ready = true;
    return true;
}

void GlRenderer::Release(bool alive) {
    m_meshes.Release(alive);
    m_particles.Release(alive);
    m_overlay.Release(alive);
    m_sky.Release(alive);
    m_shadowMap.Release(alive);
    m_msaa.Release(alive);
    m_ready = false;
}

bool GlRenderer::ContextLost() const {
    return m_robust && glGetGraphicsResetStatus() != GL_NO_ERROR;
}

void GlRenderer::BuildView(const Camera& cam, RenderView& view) const {
    const Transform* t = cam.transform();
    view.viewProjection = cam.viewProjectionMatrix();
    view.position = t->position();
    view.right = t->right();
    view.up = t->up();
    view.forward = t->forward();
    view.cullingMask = cam.cullingMask;
    view.environment = RenderSettings::active();
    const Light* light = Light::main();
    if (light) {
        view.lightDirection = light->direction();
        view.lightColor = Vec3(light->color) * light->intensity;
    } else {
        // With no main light a fixed one shines down at a slant; normalizing divides by about
        // 1.118, giving roughly (0.27, -0.89, 0.36).
        view.lightDirection = glm::normalize(Vec3(0.3f, -1.f, 0.4f));
        view.lightColor = Vec3(1);
    }
    view.ExtractPlanes();
    // RenderFrame reuses one view for all its cameras, so this flag is set each time; when it is
    // false, shadow and shadowMatrix may still hold an earlier camera's values.
    view.shadows = light && light->shadows && shadows() && view.environment.shadowStrength > 0;
    view.shadowTexture = m_shadowMap.texture();
    view.shadowMapSize = m_shadowMap.size();
    if (view.shadows) {
        const float reach = std::max(150.f, view.environment.shadowDistance * 2);
        view.shadow.Fit(view.position, view.forward, view.lightDirection, view.environment.shadowDistance, reach,
                        m_shadowMap.size(), view.environment.groundHeight);
        // Clip space -1..1 to texture space 0..1.
        Mat4 toTexture(0.5f);
        // Column 3 is the translation, and this also puts the last diagonal element back to 1: x =
        // -1 becomes -0.5 + 0.5 = 0, and x = 1 becomes 1.
        toTexture[3] = Vec4(0.5f, 0.5f, 0.5f, 1);
        view.shadowMatrix = toTexture * view.shadow.viewProjection;
    }
}

void GlRenderer::RenderFrame(int w, int h, RenderStats& stats) {
    stats = RenderStats{};
    if (!m_ready) return;
    m_diagnostics.Check("previous frame");
    const GLuint target = m_msaa.Prepare(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    // The scene fills the view rectangle (a portrait window's letter-box band); the bars round it
    // stay black, and the cameras' clears are held inside it.
    const ScreenRect vr = Screen::ViewRectFor(w, h);
    const int vx = int(vr.x), vy = int(vr.y), vw = int(vr.width), vh = int(vr.height);
    const bool boxed = vx != 0 || vy != 0 || vw != w || vh != h;
    if (boxed) {
        glClearColor(0, 0, 0, 1);
        // Cleared before the scissor test goes on, since glClear obeys the scissor rectangle but
        // not the viewport.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(vx, vy, vw, vh);
    // The world is left-handed and so is clip space: nothing is mirrored, and the meshes' front
    // faces (clockwise seen from outside) stay clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    m_cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Sorting a copy leaves Camera's own list alone, and a stable sort keeps cameras of equal
    // depth in list order.
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (m_cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    RenderView view;
    for (Camera* cam : m_cameras) {
        if (cam->clearFlags == CameraClear::SolidColor) {
            const Color& c = cam->clearColor;
            glClearColor(c.x, c.y, c.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam->clearFlags == CameraClear::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        BuildView(*cam, view);
        // One map serves all cameras: it is refilled here, and this camera's meshes are drawn
        // before the next one overwrites it.
        if (view.shadows) {
            glDisable(GL_SCISSOR_TEST); // the whole map is cleared
            m_shadowMap.Begin();
            m_meshes.DrawShadowCasters(view, m_shadowMap.program(), m_shadowMap.viewProjectionUniform(), stats);
            m_shadowMap.End(target, w, h);
            m_diagnostics.Check("shadow");
            // End has set the full w by h viewport, so the view rectangle and the scissor are put
            // back before the colour passes.
            glViewport(vx, vy, vw, vh);
            if (boxed) glEnable(GL_SCISSOR_TEST);
        }
        if (cam->clearFlags == CameraClear::SolidColor) m_sky.Draw(view, stats);
        m_diagnostics.Check("sky");
        m_meshes.Draw(view, stats);
        m_diagnostics.Check("mesh");
        m_particles.Draw(view, stats);
        m_diagnostics.Check("particle");
    }
    if (boxed) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    // The overlay may cover the bars too, and comes before Resolve so that it lands in the same
    // target as the scene.
    m_overlay.Draw(UiDrawList::Overlay(), w, h, stats);
    m_diagnostics.Check("overlay");
    m_msaa.Resolve();
    m_diagnostics.Check("resolve");
}

bool GlRenderer::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) {
    if (!m_ready || w < 1 || h < 1) return false;
    size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw(stride * size_t(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0); // the resolved frame
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; image files run top-down.
    rgba.resize(raw.size());
    // With h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(raw.data() + size_t(h - 1 - y) * stride, stride, rgba.data() + size_t(y) * stride);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace ih
