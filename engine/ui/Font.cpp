/*
 * Loads a TrueType font with stb_truetype and bakes glyphs into a one-byte-per-pixel atlas as they
 * are asked for. GetGlyph looks in the cache first, then finds room with Place, and calls Wipe to
 * start the atlas over when there is none. The bitmap is changed on the CPU and marked dirty;
 * texture() uploads it only when a drawer asks, so many new glyphs cost one upload. A wipe makes
 * earlier atlas positions stale, which callers notice by the generation number.
 */
#include "engine/ui/Font.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace ih {

namespace {
constexpr int kMaxAtlas = 2048;
constexpr int kPad = 1; // keeps linear filtering from bleeding neighbours in

std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> f;
    return f;
}
// Kept apart from the font pointer so that a failed load is remembered and not tried again at each
// call.
bool& DefaultTried() {
    static bool tried = false;
    return tried;
}
} // namespace

Font::~Font() {
    if (m_texture) UiTextures::Destroy(m_texture);
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::string data;
    if (!AssetReader::Read(path, data)) {
        Debug::LogError("UI: cannot read the font " + path);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->m_path = path;
    // stb_truetype keeps a pointer into these bytes, so `m_data` must stay unchanged for as long
    // as `m_info` is used.
    f->m_data.assign(data.begin(), data.end());
    f->m_info = std::make_unique<stbtt_fontinfo>();
    int offset = f->m_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->m_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(f->m_info.get(), f->m_data.data(), offset)) {
        Debug::LogError("UI: " + path + " is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(f->m_info.get(), &f->m_ascent, &f->m_descent, &f->m_lineGap);
    // Pixel sizes are em sizes, as font sizes usually are; the em is what 1 px of scale maps to.
    float s = stbtt_ScaleForMappingEmToPixels(f->m_info.get(), 1.f);
    f->m_unitsPerEm = s > 0 ? 1.f / s : 1000.f;
    f->m_pixels.assign(size_t(f->m_atlasSize) * size_t(f->m_atlasSize), 0);
    return f;
}

Font* Font::Default() {
    if (!DefaultTried()) {
        DefaultTried() = true;
        std::string path = Settings::GetString("font.path", kDefaultPath);
        DefaultSlot() = Load(path);
        if (!DefaultSlot() && path != kDefaultPath) DefaultSlot() = Load(kDefaultPath);
    }
    return DefaultSlot().get();
}

void Font::ResetDefault() {
    DefaultSlot().reset();
    DefaultTried() = false;
}

float Font::Scale(int pixelSize) const {
    // At 16 px and 2048 units per em the scale is 1/128, so 1536 font units become 12 px.
    return float(pixelSize) / m_unitsPerEm;
}

float Font::ascent(int pixelSize) const {
    return float(m_ascent) * Scale(pixelSize);
}
float Font::descent(int pixelSize) const {
    return float(m_descent) * Scale(pixelSize);
}
float Font::lineHeight(int pixelSize) const {
    // The descent is negative, so subtracting it adds its depth: 1500, -500 and a gap of 100 give
    // 2100 units.
    return float(m_ascent - m_descent + m_lineGap) * Scale(pixelSize);
}

bool Font::HasGlyph(char32_t c) const {
    return stbtt_FindGlyphIndex(m_info.get(), int(c)) != 0;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) const {
    return float(stbtt_GetCodepointKernAdvance(m_info.get(), int(left), int(right))) * Scale(pixelSize);
}

// Packs glyphs left to right on shelves as high as their tallest glyph. In an empty atlas a 20 x
// 30 glyph goes to (1, 1) and the next starts at x 22; if that shelf fills up with nothing taller,
// the next shelf starts at y 32.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > m_atlasSize || h + 2 * kPad > m_atlasSize) return false;
    if (m_shelfX + w + kPad > m_atlasSize) { // next shelf
        m_shelfY += m_shelfH + kPad;
        m_shelfX = kPad;
        m_shelfH = 0;
    }
    if (m_shelfY + h + kPad > m_atlasSize) return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w + kPad;
    m_shelfH = std::max(m_shelfH, h);
    return true;
}

void Font::Wipe() {
    // Grow once before starting over, so a screen with many sizes settles instead of thrashing.
    if (m_atlasSize < kMaxAtlas) {
        m_atlasSize *= 2;
        // The old texture has the old size and can't take the larger bitmap, so texture() creates
        // a new one. At full size the texture is kept and only refreshed.
        if (m_texture) UiTextures::Destroy(m_texture);
        m_texture = 0;
    }
    m_pixels.assign(size_t(m_atlasSize) * size_t(m_atlasSize), 0);
    m_glyphs.clear();
    m_shelfX = m_shelfY = kPad;
    m_shelfH = 0;
    m_generation++;
    m_dirty = true;
}

const Font::Glyph& Font::GetGlyph(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The size fills the upper 32 bits and the code point the lower, so no two pairs share a key.
    // Clamping comes first, so sizes 512 and 600 use the same entry.
    uint64_t key = (uint64_t(pixelSize) << 32) | uint64_t(c);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;

    float scale = Scale(pixelSize);
    int glyph = stbtt_FindGlyphIndex(m_info.get(), int(c));
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(m_info.get(), glyph, &adv, &lsb);
    g.advance = float(adv) * scale;
    int ix0, iy0, ix1, iy1; // y down from the baseline
    stbtt_GetGlyphBitmapBox(m_info.get(), glyph, scale, scale, &ix0, &iy0, &ix1, &iy1);
    int w = ix1 - ix0, h = iy1 - iy0;
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(m_info.get(), glyph)) {
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            // This clears the cache, so references returned by earlier GetGlyph calls are dead
            // from here on. Plain inserts leave them valid.
            Wipe();
            if (!Place(w, h, x, y)) return m_glyphs[key] = g; // larger than the atlas: drawn as blank
        }
        // The atlas width is passed as the row stride, so the glyph is drawn straight into its
        // place.
        stbtt_MakeGlyphBitmap(m_info.get(), &m_pixels[size_t(y) * size_t(m_atlasSize) + size_t(x)], w, h,
                              m_atlasSize, scale, scale, glyph);
        g.width = w;
        g.height = h;
        g.x0 = ix0;
        // stb_truetype counts y downwards, glyphs here upwards: a box from -12 to 3 has its bottom
        // at -3 and is 15 high.
        g.y0 = -iy1;
        g.atlasX = x;
        g.atlasY = y;
        m_dirty = true;
    }
    return m_glyphs[key] = g;
}

UiTextureId Font::texture() {
    if (!m_texture) {
        m_texture =
            UiTextures::Create(m_atlasSize, m_atlasSize, UiTextureFormat::Alpha8, m_pixels.data(), true);
        m_dirty = false;
    } else if (m_dirty) {
        UiTextures::Update(m_texture, m_pixels.data());
        m_dirty = false;
    }
    return m_texture;
}

} // namespace ih
