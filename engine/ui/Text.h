#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace ih {

/// A text label drawn with the default font ("font.path" setting). Colour mark-up
/// (`<color=green>10</color>`) is applied when `richText` is on; UTF-8 text, Cyrillic included.
/// Laid out again only when something that shapes it changes.
class Text final : public Graphic {
    IH_COMPONENT(Text)
public:
    std::string text;
    /// Em size in canvas units, > 0.
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines to the rectangle's width; off lets lines run past it.
    bool wrap = true;
    bool richText = true;
    /// Multiple of the font's line height.
    float lineSpacing = 1;

    void VisitFields(FieldVisitor& v) override;
    void Draw(UiDrawList& list, const UiRect& screenRect, const Canvas& canvas) override;

    void SetText(std::string_view t) { text = t; }

    /// Shows a caret before shown byte `index` (an input field's), in the text's colour unless
    /// `color` has alpha; `scrollToCaret` shifts a line that runs past the box to keep it visible.
    void SetCaret(bool visible, uint32_t index, const Color& color = Color(0), bool scrollToCaret = false);
    /// Only pixels inside the rectangle are drawn.
    void SetClipToRect(bool clip) { m_clip = clip; }

    /// The last layout (pixels relative to the box's bottom-left) and where the box was drawn.
    const TextLayout& layout() const { return m_layout; }
    Vec2 drawnOrigin() const { return m_drawnOrigin + Vec2(-m_scroll, 0); }
    /// Text shown after mark-up (what the layout indexes).
    const std::string& shownText() const { return m_shown; }

private:
    bool NeedsLayout(const TextStyle& style, float w, float h, uint32_t generation) const;

    TextLayout m_layout;
    std::string m_shown, m_laidText;
    std::vector<ColorRun> m_runs;
    TextStyle m_laidStyle;
    Color m_laidColor{-1};
    float m_laidW = -1, m_laidH = -1;
    bool m_laidRich = true;
    Vec2 m_drawnOrigin{0};
    bool m_caretVisible = false, m_scrollToCaret = false, m_clip = false;
    uint32_t m_caretIndex = 0;
    Color m_caretColor{0};
    float m_scroll = 0;
};

} // namespace ih
