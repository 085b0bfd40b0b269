/*
 * Collects screen quads in drawing order, each with the clip in force when it was added. AddRect
 * and AddImage both go through Add, which narrows the quad's clip by m_clip; pushing or popping a
 * clip therefore leaves quads already in the list unchanged.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace ih {

UiRect UiRect::Intersect(const UiRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rectangles that only touch do not overlap: x 0 to 10 and 10 to 20 give width 0.
    if (x1 <= x0 || y1 <= y0) return UiRect{x0, y0, 0, 0};
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

void UiDrawList::Clear() {
    m_quads.clear();
    m_clipStack.clear();
    m_clip = UiQuad::kNoClip;
}

void UiDrawList::Add(const UiQuad& q) {
    m_quads.push_back(q);
    m_quads.back().clip = q.clip.Intersect(m_clip);
}

void UiDrawList::AddRect(const UiRect& r, const Color& c, float cornerRadius) {
    UiQuad q;
    q.rect = r;
    q.color = c;
    q.cornerRadius = cornerRadius;
    Add(q);
}

void UiDrawList::AddImage(const UiRect& r, UiTextureId texture, const Vec4& uv, const Color& tint,
                          float cornerRadius) {
    UiQuad q;
    q.rect = r;
    q.color = tint;
    q.texture = texture;
    q.uv = uv;
    q.cornerRadius = cornerRadius;
    Add(q);
}

void UiDrawList::PushClip(const UiRect& r) {
    // The outer clip is saved whole, since an intersection cannot be undone.
    m_clipStack.push_back(m_clip);
    m_clip = r.Intersect(m_clip);
}

void UiDrawList::PopClip() {
    if (m_clipStack.empty()) return;
    m_clip = m_clipStack.back();
    m_clipStack.pop_back();
}

UiDrawList& UiDrawList::Overlay() {
    // Never destroyed: widgets torn down at exit may still clear it.
    static auto* list = new UiDrawList();
    return *list;
}

} // namespace ih
