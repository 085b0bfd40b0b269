#pragma once
#include "engine/math/MathUtil.h"
#include "engine/render/UiTextures.h"

#include <vector>

namespace ih {

/// A rectangle on the screen in pixels. Screen pixels have their origin at the bottom-left
/// corner with y up, like touch and mouse positions and Camera::WorldToScreenPoint.
struct UiRect {
    float x = 0;      ///< left edge, pixels from the screen's left
    float y = 0;      ///< bottom edge, pixels from the screen's bottom
    float width = 0;  ///< pixels, >= 0
    float height = 0; ///< pixels, >= 0
    bool empty() const { return width <= 0 || height <= 0; }
    /// The overlap of two rectangles (empty when they do not overlap).
    UiRect Intersect(const UiRect& o) const;
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

/// One screen-space quad of the overlay.
struct UiQuad {
    UiRect rect;
    /// RGBA 0..1, straight alpha. Multiplies an RGBA8 texture; with an Alpha8 texture the quad
    /// shows this colour with alpha × coverage.
    Color color{1, 1, 1, 1};
    /// 0: a plain colour fill.
    UiTextureId texture = 0;
    /// (u0, v0) is sampled at the rect's top-left corner and (u1, v1) at its bottom-right; v = 0 is
    /// the first pixel row given to UiTextures::Create. Swap u0/u1 to mirror.
    Vec4 uv{0, 0, 1, 1};
    /// Radius of the rounded corners in pixels, clamped to half the shorter side; 0 = square.
    /// Rounded edges are anti-aliased over about one pixel.
    float cornerRadius = 0;
    /// Only pixels inside this rectangle are drawn. The default covers any screen; an empty clip
    /// draws nothing.
    UiRect clip = kNoClip;
    static constexpr UiRect kNoClip{-1e6f, -1e6f, 2e6f, 2e6f};
};

/// The 2D overlay drawn over the 3D scene: a list of quads drawn in order (later ones on top),
/// alpha-blended, without depth. The renderer draws `UiDrawList::Overlay()` at the end of each
/// rendered frame and never clears it: its owner (the UI) rebuilds it each frame with Clear() and
/// Add...() from LateUpdate or from an EngineSystem::Render whose order() is below
/// RenderSystem::kOrder (1000). Adding allocates nothing once the list has grown to its working size.
class UiDrawList {
public:
    /// Removes every quad and the clip stack.
    void Clear();
    /// Appends a quad as given (its own clip, intersected with the pushed clip, if any).
    void Add(const UiQuad& q);
    /// A plain colour rectangle, optionally with rounded corners.
    void AddRect(const UiRect& r, const Color& c, float cornerRadius = 0);
    /// A textured rectangle; `uv` as in UiQuad, `tint` multiplies the texture.
    void AddImage(const UiRect& r, UiTextureId texture, const Vec4& uv = Vec4(0, 0, 1, 1),
                  const Color& tint = Color(1, 1, 1, 1), float cornerRadius = 0);
    /// Quads added from now on are clipped to `r` (intersected with the current clip) until the
    /// matching PopClip.
    void PushClip(const UiRect& r);
    void PopClip();
    /// The clip quads are given now (UiQuad::kNoClip when none is pushed).
    const UiRect& currentClip() const { return m_clip; }

    const std::vector<UiQuad>& quads() const { return m_quads; }
    size_t size() const { return m_quads.size(); }

    /// The list the renderer draws over the scene.
    static UiDrawList& Overlay();

private:
    std::vector<UiQuad> m_quads;
    std::vector<UiRect> m_clipStack;
    UiRect m_clip = UiQuad::kNoClip;
};

} // namespace ih
