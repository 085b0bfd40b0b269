/*
 * Works out a UI rectangle from anchors, pivot and offsets, and answers position queries from the
 * last stored result. Resolve is pure arithmetic on the fields and stores nothing. SetLayout keeps
 * a canvas rectangle with its canvas and frame, and the other queries read that, so edited fields
 * show in them only after the next SetLayout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace ih {

IH_REGISTER_COMPONENT(RectTransform);

void RectTransform::VisitFields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
}

UiRect RectTransform::Resolve(const UiRect& parent) const {
    Vec2 pMin(parent.x, parent.y), pSize(parent.width, parent.height);
    Vec2 aMin = pMin + anchorMin * pSize, aMax = pMin + anchorMax * pSize;
    // A negative sizeDelta insets the rectangle; the clamp keeps an inset larger than the stretch
    // from giving a negative size.
    Vec2 size = glm::max(aMax - aMin + sizeDelta, Vec2(0));
    // The pivot's reference point moves with the pivot inside the anchors' stretch.
    Vec2 ref = aMin + (aMax - aMin) * pivot;
    // Parent 200 wide at x 0, anchors and pivot 0.5, sizeDelta 100: ref is 100, so lo.x is 100 -
    // 50 = 50.
    Vec2 lo = ref + anchoredPosition - pivot * size;
    return UiRect{lo.x, lo.y, size.x, size.y};
}

void RectTransform::StretchToParent() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    anchoredPosition = Vec2(0);
    sizeDelta = Vec2(0);
}

UiRect RectTransform::rect() const {
    return UiRect{-pivot.x * m_canvasRect.width, -pivot.y * m_canvasRect.height, m_canvasRect.width,
                  m_canvasRect.height};
}

Canvas* RectTransform::canvas() const {
    return m_canvas.Get();
}

UiRect RectTransform::screenRect() const {
    Canvas* c = m_canvas.Get();
    return c ? c->CanvasToScreen(m_canvasRect) : UiRect{};
}

bool RectTransform::ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const {
    Canvas* c = m_canvas.Get();
    if (!c || !c->visible()) return false;
    Vec2 p = c->ScreenToCanvas(screen);
    // Moves the origin to the pivot, the same space rect() uses.
    local = p - Vec2(m_canvasRect.x, m_canvasRect.y) - pivot * Vec2(m_canvasRect.width, m_canvasRect.height);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    Canvas* c = m_canvas.Get();
    return c && c->visible() && screenRect().Contains(screen);
}

void RectTransform::SetLayout(const UiRect& canvasRect, Canvas* canvas, int64_t frame) {
    m_canvasRect = canvasRect;
    m_canvas = canvas;
    m_layoutFrame = frame;
}

} // namespace ih
