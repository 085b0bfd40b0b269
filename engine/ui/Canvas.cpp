/*
 * Computes how canvas units map to screen pixels and keeps the result for drawing and hit tests.
 * FitScreen derives origin, scale and size from the scale mode and stores them through SetMapping,
 * which world canvases use directly. Enabling and disabling enters and removes the canvas in
 * UiSystem.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Canvas);

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("scaleMode", scaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
    v.Field("metresPerUnit", metresPerUnit);
    v.Field("keepScreenSize", keepScreenSize);
    v.Field("worldCamera", worldCamera);
}

void Canvas::OnEnable() {
    UiSystem::Get().AddCanvas(this);
}

void Canvas::OnDisable() {
    UiSystem::Get().RemoveCanvas(this);
}

float Canvas::ScaleForScreen(float screenWidth, float screenHeight, const Vec2& reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.f;
    // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for 0.5.
    float lw = std::log2(screenWidth / reference.x), lh = std::log2(screenHeight / reference.y);
    float m = std::clamp(match, 0.f, 1.f);
    // With match 0.5, 2560x720 against 1280x720 gives logarithms 1 and 0, so the scale is 2^0.5,
    // about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::FitScreen(int width, int height) {
    if (scaleMode == CanvasScaleMode::Expand) {
        const ScreenRect safe = Screen::SafeAreaFor(width, height);
        float s = ExpandScale(safe.width, safe.height, referenceResolution);
        SetMapping(Vec2(safe.x, safe.y), s, Vec2(safe.width, safe.height) / s, true, 0);
        return;
    }
    // The floor keeps the division below from meeting a zero or negative scale.
    float s = scaleMode == CanvasScaleMode::ConstantPixelSize
                  ? std::max(scaleFactor, 1e-3f)
                  : ScaleForScreen(float(width), float(height), referenceResolution, matchWidthOrHeight);
    SetMapping(Vec2(0), s, Vec2(float(width), float(height)) / s, true, 0);
}

float Canvas::ExpandScale(float width, float height, const Vec2& reference) {
    if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) return 1.f;
    // The smaller ratio lets both sides fit: 1024x768 against 1280x720 gives min(0.8, 1.07) = 0.8,
    // a canvas of 1280x960 units.
    return std::min(width / reference.x, height / reference.y);
}

void Canvas::SetMapping(const Vec2& origin, float scale, const Vec2& size, bool visible, float depth) {
    m_origin = origin;
    m_scale = scale;
    m_size = size;
    m_visible = visible;
    m_depth = depth;
}

UiRect Canvas::CanvasToScreen(const UiRect& r) const {
    Vec2 p = CanvasToScreen(Vec2(r.x, r.y));
    // The origin shifts only the corner; width and height are just scaled.
    return UiRect{p.x, p.y, r.width * m_scale, r.height * m_scale};
}

} // namespace ih
