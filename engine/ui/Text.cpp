/*
 * Draws a label by rebuilding its layout when an input has changed, then adding an image per
 * visible glyph and an optional caret to the draw list. Draw compares the current inputs with
 * copies kept from the last build. Caret, scroll and tint are applied while drawing and need no
 * new layout, whereas the text's own colour is stored in the runs and does.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Text);

namespace {
// World canvases change size every frame as the camera moves; baking glyphs only at steps of
// about 12 % keeps the atlas from filling with one size per pixel.
int BakeSize(float pixels, bool world) {
    if (!world || pixels <= 12) return std::max(1, int(std::lround(pixels)));
    float step = std::round(std::log(pixels / 12.f) / std::log(1.12f));
    // Sizes near each other share a step: 32 and 34 pixels both round to step 9 and bake at 33.
    return std::max(1, int(std::lround(12.f * std::pow(1.12f, step))));
}
} // namespace

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("wrap", wrap);
    v.Field("richText", richText);
    v.Field("lineSpacing", lineSpacing);
}

void Text::SetCaret(bool visible, uint32_t index, const Color& color, bool scrollToCaret) {
    m_caretVisible = visible;
    m_caretIndex = index;
    m_caretColor = color;
    m_scrollToCaret = scrollToCaret;
}

bool Text::NeedsLayout(const TextStyle& style, float w, float h, uint32_t generation) const {
    // The generation is compared because quads hold atlas coordinates, which go stale when the
    // font's atlas is rebuilt. Height matters because it sets the vertical placement.
    return text != m_laidText || richText != m_laidRich || color != m_laidColor || w != m_laidW ||
           h != m_laidH || generation != m_layout.generation() || style.pixelSize != m_laidStyle.pixelSize ||
           style.bakeSize != m_laidStyle.bakeSize || style.alignment != m_laidStyle.alignment ||
           style.wrap != m_laidStyle.wrap || style.lineSpacing != m_laidStyle.lineSpacing;
}

void Text::Draw(UiDrawList& list, const UiRect& screenRect, const Canvas& canvas) {
    Font* font = Font::Default();
    if (!font || fontSize <= 0) return;
    TextStyle style;
    style.pixelSize = fontSize * canvas.scale();
    style.bakeSize = BakeSize(style.pixelSize, canvas.renderMode == CanvasRenderMode::WorldSpace);
    style.alignment = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    float w = screenRect.width, h = screenRect.height;
    if (NeedsLayout(style, w, h, font->generation())) {
        if (richText)
            RichText::Parse(text, color, m_shown, m_runs);
        else {
            m_shown = text;
            // One run over the whole string lets plain text take the same path as marked-up text.
            m_runs.assign(1, ColorRun{0, uint32_t(m_shown.size()), color});
        }
        m_layout.Build(*font, m_shown, m_runs, style, w, h);
        // These copies must cover each input NeedsLayout tests, or the label would rebuild every
        // frame or miss a change.
        m_laidText = text;
        m_laidRich = richText;
        m_laidColor = color;
        m_laidStyle = style;
        m_laidW = w;
        m_laidH = h;
    }

    // Whole pixels keep screen text crisp.
    m_drawnOrigin = Vec2(std::round(screenRect.x), std::round(screenRect.y));
    Vec2 caret = m_layout.CaretPosition(m_caretIndex);
    m_scroll = 0;
    // Leaves 2 pixels for the caret: at x 130 in a box 100 wide, the scroll is 32 and the caret
    // lands at 98.
    if (m_scrollToCaret && !wrap && caret.x > w - 2) m_scroll = std::round(caret.x - (w - 2));
    Vec2 o = m_drawnOrigin - Vec2(m_scroll, 0);

    // Nothing returns between this and PopClip, which keeps the clip stack balanced.
    if (m_clip) list.PushClip(screenRect);
    UiTextureId tex = font->texture();
    const Color& t = tint();
    for (const TextLayout::GlyphQuad& g : m_layout.quads()) {
        Color c = g.color * t;
        if (c.w <= 0) continue;
        list.AddImage(UiRect{g.rect.x + o.x, g.rect.y + o.y, g.rect.width, g.rect.height}, tex, g.uv, c);
    }
    if (m_caretVisible) {
        // Zero alpha means no caret colour was given, so the text's tinted colour is used.
        Color c = m_caretColor.w > 0 ? m_caretColor : color * t;
        // At least one pixel, so the caret stays visible in small text; 28 pixel text gives 2.
        float thickness = std::max(1.f, std::round(style.pixelSize / 14.f));
        // The descent is measured at the bake size; the ratio converts it to drawn pixels.
        float below = std::round(font->descent(style.bakeSize) * style.pixelSize / float(style.bakeSize));
        float height = std::max(1.f, std::round(style.pixelSize * 1.15f));
        list.AddRect(UiRect{o.x + caret.x, o.y + caret.y + below, thickness, height}, c);
    }
    if (m_clip) list.PopClip();
}

} // namespace ih
