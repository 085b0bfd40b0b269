#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Ray.h"

#include <string_view>
#include <vector>

namespace ih {

/// What a camera clears before drawing.
#define IH_CAMERA_CLEARS(X) X(SolidColor) X(Depth) X(Nothing)
enum class CameraClear : uint8_t { IH_CAMERA_CLEARS(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(CameraClear, IH_CAMERA_CLEARS)

/// A perspective view of the scene, looking along its object's forward (+z), +x to the right of
/// the screen and +y up. Screen points are pixels from the bottom-left corner of the screen; the
/// view fills the screen's view rectangle (Screen::viewRect: the whole screen, or the letter-box
/// band of a portrait window), so a screen point maps to what is drawn under it.
class Camera final : public Component {
    IH_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees, 1..179.
    float fieldOfView = 60;
    /// Distances of the clip planes along the view direction, metres; 0 < near < far.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color clearColor{0.45f, 0.6f, 0.78f, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    /// Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0;
    /// Layers this camera draws.
    LayerMask cullingMask{LayerMask::kEverything};

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The enabled camera tagged "MainCamera" (the first enabled one if none is tagged), or null.
    static Camera* main();
    /// Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    /// The screen pixels the view is drawn into (origin bottom-left).
    ScreenRect pixelRect() const;
    /// Size of pixelRect in pixels.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }

    /// World to camera space (+z forward, left-handed like the world).
    Mat4 worldToCameraMatrix() const;
    /// Camera space to clip space (OpenGL conventions; depth -1 at near, +1 at far).
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// The ray from the near plane through a screen point (pixels, z ignored).
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ScreenPointToRay(const Vec2& screenPoint) const { return ScreenPointToRay(Vec3(screenPoint, 0)); }
    /// Viewport points are fractions of pixelRect: (0, 0) bottom-left, (1, 1) top-right.
    Ray ViewportPointToRay(const Vec3& viewportPoint) const;
    /// Screen pixels (x, y) and, in z, the distance in metres in front of the camera (negative:
    /// behind it, where x and y are mirrored and not meaningful).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The world point at screen pixels (x, y), z metres in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;

private:
    /// Camera-space direction (z = 1) through a viewport point.
    Vec3 ViewDirection(const Vec2& viewport) const;
};

} // namespace ih
