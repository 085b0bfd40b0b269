/*
 * Breaks text into lines, places them in a box and makes textured quads for glyphs that have a
 * width. The passes of Build are linked by m_penX, which has a slot per byte plus one for the end:
 * the start of a code point holds its x within the line, and its other bytes stay NaN.
 * CaretPosition, PenX and IndexAt use that array and the lines to go between byte indices and
 * points, so they describe the last Build.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ih {

namespace {
constexpr uint32_t kNone = ~0u;
} // namespace

void TextLayout::Clear() {
    m_quads.clear();
    m_lines.clear();
    m_penX.assign(1, 0.f);
    m_textSize = 0;
    m_contentWidth = 0;
}

void TextLayout::Build(Font& font, std::string_view shown, const std::vector<ColorRun>& runs,
                       const TextStyle& style, float boxWidth, float boxHeight) {
    // The limit ends the loop even if the font's generation changes in both attempts; the second
    // result is then kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Clear();
        uint32_t generation = font.generation();
        int bake = style.bakeSize > 0 ? style.bakeSize : std::max(1, int(std::lround(style.pixelSize)));
        // Font metrics come at the bake size and s scales them to drawn pixels: 30 drawn from a
        // bake of 24 gives 1.25.
        float s = style.pixelSize > 0 ? style.pixelSize / float(bake) : 1.f;
        float ascent = std::round(font.ascent(bake) * s);
        m_ascent = ascent;
        m_lineHeight = std::round(font.lineHeight(bake) * s * std::max(0.f, style.lineSpacing));
        uint32_t n = uint32_t(shown.size());
        m_textSize = n;
        m_penX.assign(size_t(n) + 1, std::nanf(""));

        // Pass 1: break into lines, remembering each code point's pen x within its line.
        uint32_t lineStart = 0, lastBreak = kNone;
        float x = 0, widthAtBreak = 0;
        char32_t prev = 0;
        for (size_t i = 0; i < n;) {
            uint32_t b = uint32_t(i);
            char32_t c = utf8::Next(shown, i);
            if (c == '\n') {
                m_penX[b] = x;
                // The newline belongs to neither line. "a\n" gives the lines [0, 1) and [2, 2), so
                // a caret after the newline has an empty line to stand on.
                m_lines.push_back({lineStart, b, 0, 0, x});
                lineStart = uint32_t(i);
                x = 0, prev = 0, lastBreak = kNone;
                continue;
            }
            if (c == '\r') {
                // Takes no width but still gets a pen position, so it remains a valid caret index.
                m_penX[b] = x;
                continue;
            }
            const Font::Glyph& g = font.GetGlyph(c, bake);
            float adv = g.advance * s;
            float kern = prev ? font.Kerning(prev, c, bake) * s : 0.f;
            m_penX[b] = x + kern;
            // Spaces may hang past the edge instead of starting a new line. Requiring b >
            // lineStart puts at least one code point on each line, even in a box narrower than a
            // glyph.
            if (style.wrap && boxWidth > 0 && c != ' ' && b > lineStart && x + kern + adv > boxWidth) {
                if (lastBreak != kNone) { // break at the last space; the space itself is dropped
                    m_lines.push_back({lineStart, lastBreak, 0, 0, widthAtBreak});
                    lineStart = lastBreak + 1;
                    // Moves the unfinished word to the new line's start: if it began at 60 and
                    // this glyph is at 90, they become 0 and 30. NaN slots stay NaN.
                    float shift = m_penX[lineStart];
                    for (uint32_t k = lineStart; k <= b; ++k)
                        m_penX[k] -= shift;
                    x -= shift;
                } else { // one word longer than the line: break inside it
                    m_lines.push_back({lineStart, b, 0, 0, x});
                    lineStart = b;
                    // Kerning is dropped because the previous glyph is now on another line.
                    x = 0, kern = 0;
                    m_penX[b] = 0;
                }
                lastBreak = kNone;
            }
            if (c == ' ') {
                lastBreak = b;
                // Measured before the space, so the dropped space does not push a centred or
                // right-aligned line off its place.
                widthAtBreak = x + kern;
            }
            x += kern + adv;
            prev = c;
        }
        m_penX[n] = x;
        m_lines.push_back({lineStart, n, 0, 0, x});

        // Pass 2: place the lines in the box.
        int col = int(style.alignment) % 3, row = int(style.alignment) / 3;
        float total = contentHeight();
        // Top edge of the text block, y up. A box of 100 with 40 of text, centred, gives 70,
        // leaving 30 above and below.
        float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + total) * 0.5f : total;
        for (size_t k = 0; k < m_lines.size(); ++k) {
            Line& l = m_lines[k];
            m_contentWidth = std::max(m_contentWidth, l.width);
            l.x = std::round(col == 0 ? 0.f : col == 1 ? (boxWidth - l.width) * 0.5f : boxWidth - l.width);
            l.baseline = std::round(top - ascent - float(k) * m_lineHeight);
        }

        // Pass 3: glyph quads, coloured by the runs.
        float atlas = float(font.atlasSize());
        size_t r = 0;
        for (const Line& l : m_lines) {
            for (size_t i = l.begin; i < l.end;) {
                uint32_t b = uint32_t(i);
                char32_t c = utf8::Next(shown, i);
                if (c == '\n' || c == '\r') continue;
                const Font::Glyph& g = font.GetGlyph(c, bake);
                // Blank glyphs need no quad; pass 1 has already counted their advance.
                if (g.width == 0) continue;
                // Runs and glyphs are both in byte order, so r only moves forward. Text beyond the
                // last run keeps its colour, and an empty run list gives white.
                while (r + 1 < runs.size() && runs[r].end <= b)
                    r++;
                Color color = r < runs.size() ? runs[r].color : Color(1);
                GlyphQuad q;
                q.rect = UiRect{std::round(l.x + m_penX[b]) + float(g.x0) * s, l.baseline + float(g.y0) * s,
                                float(g.width) * s, float(g.height) * s};
                q.uv = Vec4(float(g.atlasX) / atlas, float(g.atlasY) / atlas,
                            float(g.atlasX + g.width) / atlas, float(g.atlasY + g.height) / atlas);
                q.color = color;
                m_quads.push_back(q);
            }
        }
        m_generation = font.generation();
        if (m_generation == generation) return; // else the atlas was wiped midway: lay out once more
    }
}

Vec2 TextLayout::CaretPosition(uint32_t index, int* line) const {
    if (m_lines.empty()) {
        if (line) *line = 0;
        return Vec2(0);
    }
    index = std::min(index, m_textSize);
    size_t k = 0;
    // The last line starting at or before the index wins, so at a break inside a word the caret
    // goes to the start of the next line.
    for (size_t j = 0; j < m_lines.size(); ++j)
        if (m_lines[j].begin <= index) k = j;
    const Line& l = m_lines[k];
    if (line) *line = int(k);
    return Vec2(l.x + PenX(uint32_t(k), index), l.baseline);
}

float TextLayout::PenX(uint32_t line, uint32_t index) const {
    const Line& l = m_lines[line];
    if (index > l.end) return l.width;
    // Continuation bytes of a code point have no pen position; use the code point's start.
    while (index > l.begin && std::isnan(m_penX[index]))
        index--;
    return std::isnan(m_penX[index]) ? 0.f : m_penX[index];
}

uint32_t TextLayout::IndexAt(const Vec2& p) const {
    if (m_lines.empty()) return 0;
    // A point below all the lines falls back to the last one.
    size_t k = m_lines.size() - 1;
    // Lines run from top to bottom, so the first whose lower edge is at or under the point is
    // taken; a point above the text gets the first line.
    for (size_t j = 0; j < m_lines.size(); ++j)
        if (p.y >= m_lines[j].baseline + m_ascent - m_lineHeight) {
            k = j;
            break;
        }
    const Line& l = m_lines[k];
    uint32_t best = l.begin;
    float bestDist = 1e30f;
    for (uint32_t i = l.begin; i <= l.end; ++i) {
        // Skipping NaN slots keeps the result on a code point boundary.
        if (std::isnan(m_penX[i])) continue;
        float d = std::fabs(l.x + m_penX[i] - p.x);
        // After a break inside a word, slot l.end already holds the next line's 0. The strict
        // comparison keeps this line's own start on that tie.
        if (d < bestDist) bestDist = d, best = i;
    }
    return best;
}

} // namespace ih
