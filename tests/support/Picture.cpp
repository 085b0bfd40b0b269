/*
 * Decodes an image file into RGB bytes with stb_image, whose functions are compiled in as static
 * so they cannot clash with another copy.
 */
#include "tests/support/Picture.h"

// The one place the checks compile the image decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ih::test {

bool Picture::Load(const std::string& path) {
    w = h = 0;
    px.clear();
    int width = 0, height = 0, channels = 0;
    // The final 3 asks for three channels whatever the file holds.
    std::uint8_t* img = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!img) return false;
    px.assign(img, img + std::size_t(width) * std::size_t(height) * 3);
    stbi_image_free(img);
    w = width;
    h = height;
    return true;
}

} // namespace ih::test
