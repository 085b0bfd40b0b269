#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ih {

/// Screenshots as PNG files.
class FrameCapture {
public:
    /// Writes `width` × `height` RGBA pixels (rows from the top) to `path`, creating missing
    /// parent folders; false with a reason.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error);
};

} // namespace ih
