#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/UiDrawList.h"

namespace ih {

class Camera;

/// Where a canvas is shown: over the whole screen, or standing in the 3D scene.
#define IH_CANVAS_RENDER_MODES(X) X(ScreenSpace) X(WorldSpace)
enum class CanvasRenderMode : uint8_t { IH_CANVAS_RENDER_MODES(IH_ENUM_MEMBER) };
/// How a screen canvas maps its units to pixels: ScaleWithScreenSize is designed at
/// `referenceResolution` and scaled to the screen; with ConstantPixelSize one unit is
/// `scaleFactor` pixels whatever the screen. Expand covers the screen's safe area
/// (Screen::SafeAreaFor), scaled so that the whole reference rectangle fits inside it: a 4:3 tablet
/// gets more height, a 21:9 phone more width, and a layout anchored to the edges never runs off the
/// screen or under a notch.
#define IH_CANVAS_SCALE_MODES(X) X(ScaleWithScreenSize) X(ConstantPixelSize) X(Expand)
enum class CanvasScaleMode : uint8_t { IH_CANVAS_SCALE_MODES(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(CanvasRenderMode, IH_CANVAS_RENDER_MODES)
IH_ENUM_NAMES(CanvasScaleMode, IH_CANVAS_SCALE_MODES)

/// The root of a UI tree: every RectTransform below it is laid out inside its rectangle, and its
/// graphics are drawn and hit in hierarchy order (later siblings on top). A screen canvas covers
/// the screen; a world canvas stands at its Transform's position, turned to face the camera, its
/// own RectTransform giving its size (canvas units) and pivot; it is drawn over the 3D scene (the
/// overlay has no depth), farther world canvases first. Canvases inside canvases are ordinary
/// containers.
class Canvas final : public Component {
    IH_COMPONENT(Canvas)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    /// Screen canvases with a higher order are drawn over (and hit before) lower ones; every
    /// screen canvas is over every world canvas.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Pixels the layout is designed for (landscape phone by default).
    Vec2 referenceResolution{1280, 720};
    /// 0 scales with the screen width, 1 with the height, values between blend (in log space).
    float matchWidthOrHeight = 0.5f;
    /// Pixels per unit for ConstantPixelSize, > 0.
    float scaleFactor = 1;
    /// World canvases: metres per canvas unit (0.01: 100 units make a metre), > 0.
    float metresPerUnit = 0.01f;
    /// World canvases: keep the size an Expand screen canvas of `referenceResolution` gives its
    /// units, however far the canvas stands (`metresPerUnit` is then unused): markers that follow
    /// a point of the scene but must stay big enough for a finger.
    bool keepScreenSize = false;
    /// World canvases: the camera they face and are pressed through; the main camera when unset.
    Handle<Camera> worldCamera;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The pixels-per-unit of a ScaleWithScreenSize canvas on a screen of this size.
    static float ScaleForScreen(float screenWidth, float screenHeight, const Vec2& reference, float match);
    /// The pixels-per-unit of an Expand canvas over an area of this size (pixels).
    static float ExpandScale(float width, float height, const Vec2& reference);

    // Results of the last layout.
    /// Pixels per canvas unit.
    float scale() const { return m_scale; }
    /// Screen pixel of the canvas's bottom-left corner.
    Vec2 origin() const { return m_origin; }
    /// Canvas rectangle, units, from (0, 0).
    Vec2 size() const { return m_size; }
    /// False for a world canvas behind the camera (nothing drawn or hit).
    bool visible() const { return m_visible; }
    /// Distance from the camera along its view (world canvases), for drawing far ones first.
    float depth() const { return m_depth; }

    Vec2 CanvasToScreen(const Vec2& p) const { return m_origin + p * m_scale; }
    UiRect CanvasToScreen(const UiRect& r) const;
    Vec2 ScreenToCanvas(const Vec2& p) const { return m_scale > 0 ? (p - m_origin) / m_scale : Vec2(0); }

    /// Sets the mapping of a screen canvas for a screen of this size (the layout does this).
    void FitScreen(int width, int height);
    /// Sets the mapping directly (world canvases, projected by the layout).
    void SetMapping(const Vec2& origin, float scale, const Vec2& size, bool visible, float depth);

private:
    float m_scale = 1, m_depth = 0;
    Vec2 m_origin{0}, m_size{0};
    bool m_visible = false;
};

} // namespace ih
