#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/UiDrawList.h"

namespace ih {

class Canvas;
class RectTransform;

/// Base of everything a canvas draws (images, text). A graphic that is a raycast target takes
/// pointer presses that land on its rectangle: they go to the nearest pointer handler on its object
/// or above it, and never reach the 3D scene.
class Graphic : public Component {
public:
    /// Name used in errors of fields that refer to any graphic.
    static constexpr const char* kTypeName = "Graphic";
    /// RGBA 0..1.
    Color color{1, 1, 1, 1};
    /// Whether presses on this graphic are caught by the UI.
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& v) override;

    /// Adds this graphic's quads for its rectangle on the screen (pixels).
    virtual void Draw(UiDrawList& list, const UiRect& screenRect, const Canvas& canvas) = 0;

    /// A colour multiplier owned by a selectable's transition (pressed or disabled look).
    void SetTint(const Color& c) { m_tint = c; }
    const Color& tint() const { return m_tint; }
    /// A hidden graphic is laid out but neither drawn nor hit (a toggle's check mark when off).
    void SetHidden(bool hidden) { m_hidden = hidden; }
    bool hidden() const { return m_hidden; }
    /// color × tint.
    Color drawColor() const { return color * m_tint; }

    RectTransform* rectTransform() const;

private:
    Color m_tint{1, 1, 1, 1};
    bool m_hidden = false;
};

} // namespace ih
