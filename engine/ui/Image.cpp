/*
 * Draws one rectangle, textured when a texture is set and plainly filled otherwise.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace ih {

IH_REGISTER_COMPONENT(Image);

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("cornerRadius", cornerRadius);
}

void Image::Draw(UiDrawList& list, const UiRect& screenRect, const Canvas& canvas) {
    Color c = drawColor();
    // A fully transparent image adds no quads, yet it can still catch presses.
    if (c.w <= 0) return;
    // The radius is in canvas units: 8 at scale 2 becomes 16 pixels.
    if (m_texture)
        list.AddImage(screenRect, m_texture, m_uv, c, cornerRadius * canvas.scale());
    else
        list.AddRect(screenRect, c, cornerRadius * canvas.scale());
}

void Image::SetTexture(UiTextureId texture, const Vec4& uv) {
    m_texture = texture;
    m_uv = uv;
}

} // namespace ih
