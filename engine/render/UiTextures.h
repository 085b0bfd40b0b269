#pragma once
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace ih {

/// Pixel layout of an overlay texture.
enum class UiTextureFormat : uint8_t {
    RGBA8,  ///< 4 bytes per pixel, straight (not premultiplied) alpha
    Alpha8, ///< 1 byte per pixel, coverage (font atlases); drawn as the quad's colour times coverage
};

/// Id of an overlay texture; 0 means "no texture" (the quad is filled with its colour).
using UiTextureId = uint32_t;

/// Textures for the 2D overlay (font atlases, icons). The pixels are kept on the CPU as well, so
/// textures survive a lost GL context and work in headless runs (where nothing is drawn).
class UiTextures {
public:
    /// Creates a `width` × `height` texture (1..8192 each) from `pixels` (rows top to bottom,
    /// tightly packed; null = all zero). `smooth` picks linear filtering, else nearest. Returns 0
    /// (and logs an error) for a bad size.
    static UiTextureId Create(int width, int height, UiTextureFormat format, const uint8_t* pixels,
                              bool smooth = true);
    /// Replaces all pixels of a texture (same size and format as created). False for an unknown id.
    static bool Update(UiTextureId id, const uint8_t* pixels);
    /// Frees the texture; the id is never handed out again. Unknown ids are ignored.
    static void Destroy(UiTextureId id);
    /// Size in pixels, (0, 0) for an unknown id.
    static Vec2 size(UiTextureId id);
    static bool exists(UiTextureId id);

    // Renderer side.
    struct Entry {
        int width = 0, height = 0;
        UiTextureFormat format = UiTextureFormat::RGBA8;
        bool smooth = true;
        bool dirty = true;    // pixels changed since the last GPU upload
        uint32_t gpuName = 0; // GL texture name, 0 before the first upload
        std::vector<uint8_t> pixels;
    };
    /// The entry of a live texture, or null.
    static Entry* Find(UiTextureId id);
    /// Calls f(id, entry) for every live texture.
    template <class F> static void ForEach(F&& f);
    /// Forgets every GPU name and marks all textures for upload (after a lost GL context).
    static void MarkAllDirty();
    /// Destroys every texture (tests, shutdown); ids start again from 1.
    static void Clear();

    /// GL names of destroyed textures, for the renderer to delete on its next frame.
    static std::vector<uint32_t>& graveyard();

private:
    static std::vector<Entry>& entries(); // index = id - 1; a destroyed entry has width 0
};

template <class F> void UiTextures::ForEach(F&& f) {
    auto& v = entries();
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].width > 0) f(UiTextureId(i + 1), v[i]);
}

} // namespace ih
