#pragma once
#include "engine/render/UiTextures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace ih {

/// A TrueType font whose glyphs are rasterised on first use into one coverage atlas (a CPU bitmap
/// that becomes an Alpha8 overlay texture when something is drawn). Glyphs are cached per pixel
/// size; when the atlas is full it is wiped and `generation()` changes, so laid-out text re-bakes.
class Font {
public:
    /// One rasterised glyph at one pixel size. Offsets are pixels from the pen position on the
    /// baseline, y up.
    struct Glyph {
        float advance = 0;          ///< pixels to the next pen position
        int x0 = 0, y0 = 0;         ///< bottom-left of the bitmap relative to the pen
        int width = 0, height = 0;  ///< bitmap size in pixels (0 for blanks such as space)
        int atlasX = 0, atlasY = 0; ///< top-left of the bitmap in the atlas
    };

    /// Reads a .ttf/.otf file; null (with one error line) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The font of the setting "font.path" (DejaVu Sans by default), loaded once. When the setting
    /// names a file that cannot be read, the default font is tried next; null when none loads.
    static Font* Default();
    /// Forgets the default font (tests that change the setting).
    static void ResetDefault();
    /// The path used when the setting is absent.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();

    /// The glyph for `c` at `pixelSize` (em size in pixels, 1..512), baked now if new. Code points
    /// missing from the font give the font's missing-glyph box.
    const Glyph& GetGlyph(char32_t c, int pixelSize);
    /// Extra advance between two code points, pixels (usually <= 0).
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    /// Pixels above the baseline, at `pixelSize`.
    float ascent(int pixelSize) const;
    /// Pixels below the baseline (negative), at `pixelSize`.
    float descent(int pixelSize) const;
    /// Baseline-to-baseline distance, pixels.
    float lineHeight(int pixelSize) const;
    bool HasGlyph(char32_t c) const;

    /// The atlas as a CPU bitmap (rows top to bottom, one coverage byte per pixel).
    const std::vector<uint8_t>& atlasPixels() const { return m_pixels; }
    int atlasSize() const { return m_atlasSize; }
    /// Changes whenever the atlas is wiped; glyph positions from before are stale then.
    uint32_t generation() const { return m_generation; }
    /// The overlay texture of the atlas, created or refreshed now if glyphs were added (draw side).
    UiTextureId texture();
    const std::string& path() const { return m_path; }

private:
    Font() = default;
    float Scale(int pixelSize) const;
    bool Place(int w, int h, int& x, int& y);
    void Wipe();

    std::string m_path;
    std::vector<unsigned char> m_data;
    std::unique_ptr<stbtt_fontinfo> m_info;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0; // font units
    float m_unitsPerEm = 1000;

    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::vector<uint8_t> m_pixels;
    int m_atlasSize = 1024;
    int m_shelfX = 1, m_shelfY = 1, m_shelfH = 0;
    uint32_t m_generation = 1;
    bool m_dirty = true;
    UiTextureId m_texture = 0;
};

} // namespace ih
