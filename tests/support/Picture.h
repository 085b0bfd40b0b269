#pragma once
// Screenshots the windowed checks take, read back to look at their pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace ih::test {

/// A picture as 8-bit RGB, rows from the top (y grows downwards), three bytes a pixel.
struct Picture {
    int w = 0, h = 0;             ///< size in pixels; 0 x 0 until a Load succeeds
    std::vector<std::uint8_t> px; ///< w * h * 3 bytes, row after row

    /// Reads the image file at `path` (PNG, or any 8-bit format the loader knows) as RGB, dropping
    /// alpha; false, with the picture left empty, when the file is missing or cannot be decoded.
    bool Load(const std::string& path);
    /// The three bytes of pixel (x, y), 0 <= x < w and 0 <= y < h, y from the top row.
    const std::uint8_t* At(int x, int y) const {
        return &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
    }
};

} // namespace ih::test
