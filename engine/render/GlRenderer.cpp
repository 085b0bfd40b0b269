#include "engine/render/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace ih {

bool GlRenderer::Init(std::string& error) {
    if (!m_meshes.Init(error) || !m_particles.Init(error) || !m_overlay.Init(error)) {
        Release(true);
        return false;
    }
    int version = epoxy_gl_version();
    m_robust = epoxy_is_desktop_gl() ? (version >= 45 || epoxy_has_gl_extension("GL_KHR_robustness"))
                                     : (version >= 32 || epoxy_has_gl_extension("GL_KHR_robustness"));
    m_cameras.reserve(8);
    m_ready = true;
    return true;
}

void GlRenderer::Release(bool alive) {
    m_meshes.Release(alive);
    m_particles.Release(alive);
    m_overlay.Release(alive);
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
    if (const Light* l = Light::main()) {
        view.lightDirection = l->direction();
        view.lightColor = Vec3(l->color) * l->intensity;
    } else {
        view.lightDirection = glm::normalize(Vec3(0.3f, -1.f, 0.4f));
        view.lightColor = Vec3(1);
    }
    view.ExtractPlanes();
}

void GlRenderer::RenderFrame(int w, int h, RenderStats& stats) {
    stats = RenderStats{};
    if (!m_ready) return;
    glViewport(0, 0, w, h);
    // The world is left-handed and so is clip space: nothing is mirrored, and the meshes' front
    // faces (clockwise seen from outside) stay clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    m_cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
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
        m_meshes.Draw(view, stats);
        m_particles.Draw(view, stats);
    }
    m_overlay.Draw(UiDrawList::Overlay(), w, h, stats);
}

bool GlRenderer::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) {
    if (!m_ready || w < 1 || h < 1) return false;
    size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw(stride * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; image files run top-down.
    rgba.resize(raw.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(raw.data() + size_t(h - 1 - y) * stride, stride, rgba.data() + size_t(y) * stride);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace ih
