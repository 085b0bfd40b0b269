#pragma once
#include "engine/core/EnumNames.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ih {

class Font;

/// Where text sits in its rectangle.
// clang-format off
#define IH_TEXT_ANCHORS(X)                                                                                   \
    X(UpperLeft) X(UpperCenter) X(UpperRight) X(MiddleLeft) X(MiddleCenter) X(MiddleRight) X(LowerLeft)      \
    X(LowerCenter) X(LowerRight)
// clang-format on
enum class TextAnchor : uint8_t { IH_TEXT_ANCHORS(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(TextAnchor, IH_TEXT_ANCHORS)

/// How one block of text is set.
struct TextStyle {
    float pixelSize = 14; ///< em size on screen, pixels
    int bakeSize = 0;     ///< em size glyphs are rasterised at (0: pixelSize rounded); scaled to pixelSize
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      ///< break lines at spaces (or inside a word longer than the line)
    float lineSpacing = 1; ///< multiple of the font's line height
};

/// Glyph quads of laid-out text, relative to the bottom-left corner of its box (pixels, y up), and
/// where each line and each shown byte went, for carets.
class TextLayout {
public:
    struct GlyphQuad {
        UiRect rect;
        Vec4 uv;
        Color color;
    };
    struct Line {
        uint32_t begin = 0, end = 0; ///< shown bytes on this line (end excludes a wrapped space)
        float x = 0;                 ///< left of the first glyph
        float baseline = 0;          ///< pixels above the box bottom
        float width = 0;
    };

    /// Lays out `shown` (UTF-8) coloured by `runs` in a box of `boxWidth` × `boxHeight` pixels.
    /// Reuses its buffers; nothing is drawn.
    void Build(Font& font, std::string_view shown, const std::vector<ColorRun>& runs, const TextStyle& style,
               float boxWidth, float boxHeight);
    void Clear();

    const std::vector<GlyphQuad>& quads() const { return m_quads; }
    const std::vector<Line>& lines() const { return m_lines; }
    /// Line height in pixels.
    float lineHeight() const { return m_lineHeight; }
    /// The width of the widest line, pixels.
    float contentWidth() const { return m_contentWidth; }
    /// Height of all lines, pixels.
    float contentHeight() const { return m_lineHeight * float(m_lines.size()); }
    /// Caret position before shown byte `index` (clamped to the text): x and the baseline, pixels in
    /// the box. `line` receives the line index.
    Vec2 CaretPosition(uint32_t index, int* line = nullptr) const;
    /// The shown byte index nearest to a point in the box (pixels, y up).
    uint32_t IndexAt(const Vec2& p) const;
    /// Font atlas generation the quads refer to.
    uint32_t generation() const { return m_generation; }

private:
    float PenX(uint32_t line, uint32_t index) const;

    std::vector<GlyphQuad> m_quads;
    std::vector<Line> m_lines;
    // Pen x of each shown byte that starts a code point, relative to its line's x (NaN inside a
    // code point).
    std::vector<float> m_penX;
    float m_lineHeight = 0, m_contentWidth = 0, m_ascent = 0;
    uint32_t m_textSize = 0;
    uint32_t m_generation = 0;
};

} // namespace ih
