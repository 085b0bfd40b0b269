/*
 * Keeps the list of enabled cameras and converts between world space, viewport fractions and
 * screen pixels. OnEnable and OnDisable edit the list that main() and allCameras() read. The point
 * and ray conversions work out the perspective from fieldOfView and aspect() without using
 * projectionMatrix(), so a change to one must be matched in the other. Nothing is cached: each
 * conversion reads the transform afresh.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& Enabled() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<Camera*>();
    return *v;
}
} // namespace

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("clearColor", clearColor);
    v.Field("clearFlags", clearFlags);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
    if (v.reading()) {
        // Keep the projection finite whatever was authored.
        fieldOfView = std::clamp(fieldOfView, 1.f, 179.f);
        if (nearClipPlane < 1e-3f) nearClipPlane = 1e-3f;
        // Keeps f - n above zero for projectionMatrix(): near 0.3 with far 0.2 gives far 300.
        if (farClipPlane <= nearClipPlane * 1.001f) farClipPlane = nearClipPlane * 1000;
    }
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    // Erasing keeps the order of the rest, which main() relies on for its fallback.
    Enabled().erase(std::remove(Enabled().begin(), Enabled().end(), this), Enabled().end());
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

// This is the live list, so enabling or disabling a camera while iterating over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

ScreenRect Camera::pixelRect() const {
    return Screen::viewRect();
}
float Camera::pixelWidth() const {
    return pixelRect().width;
}
float Camera::pixelHeight() const {
    return pixelRect().height;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's pose without scale, inverted: a rotation's inverse is its conjugate.
    Quat inv = glm::conjugate(transform()->rotation());
    Mat4 m = glm::mat4_cast(inv);
    m[3] = Vec4(inv * -transform()->position(), 1);
    return m;
}

Mat4 Camera::projectionMatrix() const {
    // Camera space is left-handed (+z into the screen) like OpenGL's clip space, so the
    // projection keeps z instead of negating it as a right-handed one would; nothing is mirrored.
    float t = std::tan(fieldOfView * 0.5f * Math::kDeg2Rad);
    float n = nearClipPlane, f = farClipPlane;
    Mat4 p(0.f);
    p[0][0] = 1.f / (aspect() * t);
    p[1][1] = 1.f / t;
    // Maps near to -1 and far to +1 after the divide by w, which is z. With n = 1 and f = 3 the
    // terms are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    p[2][2] = (f + n) / (f - n);
    p[2][3] = 1;
    p[3][2] = -2 * f * n / (f - n);
    return p;
}

Vec3 Camera::ViewDirection(const Vec2& vp) const {
    float t = std::tan(fieldOfView * 0.5f * Math::kDeg2Rad);
    return Vec3((vp.x * 2 - 1) * t * aspect(), (vp.y * 2 - 1) * t, 1);
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    Vec3 d = ViewDirection(Vec2(vp));
    Quat q = transform()->rotation();
    Ray r;
    // Since d has z = 1, scaling it by the near distance lands on the near plane; a normalized d
    // would fall short of it off-centre.
    r.origin = transform()->position() + q * (d * nearClipPlane);
    r.direction = glm::normalize(q * d);
    return r;
}

Ray Camera::ScreenPointToRay(const Vec3& sp) const {
    const ScreenRect r = pixelRect();
    return ViewportPointToRay(Vec3((sp.x - r.x) / r.width, (sp.y - r.y) / r.height, 0));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 c = glm::conjugate(transform()->rotation()) * (world - transform()->position());
    float t = std::tan(fieldOfView * 0.5f * Math::kDeg2Rad);
    // Avoids dividing by zero for a point level with the camera; the z returned is still the true
    // one.
    float z = std::abs(c.z) < 1e-20f ? 1e-20f : c.z;
    return Vec3(c.x / (z * t * aspect()) * 0.5f + 0.5f, c.y / (z * t) * 0.5f + 0.5f, c.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const ScreenRect r = pixelRect();
    Vec3 v = WorldToViewportPoint(world);
    return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& sp) const {
    const ScreenRect r = pixelRect();
    Vec3 d = ViewDirection(Vec2((sp.x - r.x) / r.width, (sp.y - r.y) / r.height));
    // The depth sp.z scales a direction with z = 1, so it is measured along the view axis, not
    // along the ray.
    return transform()->position() + transform()->rotation() * (d * sp.z);
}

} // namespace ih
