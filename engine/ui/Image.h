#pragma once
#include "engine/ui/Graphic.h"

namespace ih {

/// A filled rectangle: colour, optional rounded corners, optional overlay texture.
class Image final : public Graphic {
    IH_COMPONENT(Image)
public:
    /// Radius of the corners in canvas units; 0 = square.
    float cornerRadius = 0;

    void VisitFields(FieldVisitor& v) override;
    void Draw(UiDrawList& list, const UiRect& screenRect, const Canvas& canvas) override;

    /// Shows a texture (an icon) tinted by the colour; 0 goes back to a plain fill. `uv` as in UiQuad.
    void SetTexture(UiTextureId texture, const Vec4& uv = Vec4(0, 0, 1, 1));
    UiTextureId texture() const { return m_texture; }

private:
    UiTextureId m_texture = 0;
    Vec4 m_uv{0, 0, 1, 1};
};

} // namespace ih
