#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/UiDrawList.h"

namespace ih {

class Canvas;

/// The rectangle of a UI object, next to its Transform. Positions and sizes are canvas units (the
/// reference resolution's pixels on a screen canvas), y up, relative to the parent's rectangle:
/// the anchors pick a point or stretch of the parent (0..1 per axis), the pivot a point of this
/// rectangle (0..1), `anchoredPosition` moves the pivot from its anchor reference point and
/// `sizeDelta` is the size beyond the anchors' stretch. The layout fills in the results once per
/// frame (and when pointers or scripts need them).
class RectTransform final : public Component {
    IH_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f}; ///< 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f}; ///< 0..1 of the parent's rectangle
    Vec2 pivot{0.5f, 0.5f};     ///< 0..1 of this rectangle
    Vec2 anchoredPosition{0};   ///< canvas units
    Vec2 sizeDelta{100, 100};   ///< canvas units

    void VisitFields(FieldVisitor& v) override;

    /// Computes this rectangle inside a parent rectangle (canvas units) — the layout rule itself.
    UiRect Resolve(const UiRect& parent) const;
    /// Sets anchors and offsets so the rectangle covers its parent exactly.
    void StretchToParent();

    // Results of the last layout.
    /// Relative to the pivot, canvas units (x, y = -pivot × size).
    UiRect rect() const;
    /// In canvas units from the canvas's bottom-left corner.
    const UiRect& canvasRect() const { return m_canvasRect; }
    /// On the screen, pixels from the bottom-left corner.
    UiRect screenRect() const;
    /// The root canvas this rectangle was laid out in (null before the first layout or when it
    /// is not under a canvas).
    Canvas* canvas() const;
    /// Converts a screen point to this rectangle's local space (canvas units from the pivot);
    /// false when the rectangle is not on a visible canvas.
    bool ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const;
    /// Whether the screen point lies inside this rectangle.
    bool ContainsScreenPoint(const Vec2& screen) const;

    // Layout side.
    void SetLayout(const UiRect& canvasRect, Canvas* canvas, int64_t frame);
    int64_t layoutFrame() const { return m_layoutFrame; }

private:
    UiRect m_canvasRect;
    Handle<Canvas> m_canvas;
    int64_t m_layoutFrame = -1;
};

} // namespace ih
