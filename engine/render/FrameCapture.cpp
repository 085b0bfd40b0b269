/*
 * Checks an RGBA buffer and writes it as a PNG through stb_image_write, whose code is compiled in
 * here as static functions.
 */
#include "engine/render/FrameCapture.h"

#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ih {

bool FrameCapture::WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                            std::string& error) {
    // Widening to size_t before multiplying keeps a large image from overflowing int.
    if (w < 1 || h < 1 || rgba.size() < size_t(w) * size_t(h) * 4) {
        error = "no pixels";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not read; a missing folder shows up as the write failing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace ih
