#pragma once

namespace ih {

/// The drawable area touches are read from and the scene is drawn to, in pixels. Windowed runs
/// follow the window; headless runs have a virtual screen (1280 × 720 unless set otherwise).
class Screen {
public:
    /// Pixels, >= 1.
    static int width() { return s_width; }
    static int height() { return s_height; }
    /// width / height.
    static float aspect() { return float(s_width) / float(s_height); }
    /// Sets the size (the platform on resize; tests and headless set-up). Values below 1 become 1.
    static void SetSize(int width, int height) {
        s_width = width < 1 ? 1 : width;
        s_height = height < 1 ? 1 : height;
    }

private:
    static inline int s_width = 1280, s_height = 720;
};

} // namespace ih
