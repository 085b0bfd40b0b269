#pragma once
#include <algorithm>
#include <cmath>

namespace ih {

/// A rectangle of screen pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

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

    /// The part of a screen of this size the 3D view is drawn into: the whole screen, or for a
    /// window taller than 4:3 (portrait) a centred 16:9 band across its width, so the landscape
    /// game is letter-boxed rather than squeezed (the bars above and below stay empty).
    static ScreenRect ViewRectFor(int width, int height);
    static ScreenRect viewRect() { return ViewRectFor(s_width, s_height); }
    /// The part of a screen of this size that UI may use: clear of notches and rounded corners,
    /// and the view's band in a portrait window (ViewRectFor). Insets the platform reported
    /// (SetSafeInsets) win over the built-in guess: 4% of the width on each side of screens wider
    /// than 19:10 (phones, whose notch and corners sit at the short edges when held in landscape),
    /// nothing otherwise.
    static ScreenRect SafeAreaFor(int width, int height);
    static ScreenRect safeArea() { return SafeAreaFor(s_width, s_height); }
    /// Insets in pixels the platform knows (display cut-outs); all negative: use the guess.
    static void SetSafeInsets(float left, float right, float bottom, float top) {
        s_insets[0] = left;
        s_insets[1] = right;
        s_insets[2] = bottom;
        s_insets[3] = top;
    }

private:
    static inline int s_width = 1280, s_height = 720;
    static inline float s_insets[4] = {-1, -1, -1, -1};
};

inline ScreenRect Screen::ViewRectFor(int width, int height) {
    float w = float(width < 1 ? 1 : width), h = float(height < 1 ? 1 : height);
    ScreenRect r{0, 0, w, h};
    if (w * 3 < h * 4) {
        // Taller than 4:3: a landscape band across the middle, on whole pixels so the picture
        // and the touches read against it agree to the pixel.
        r.height = std::min(h, std::round(w * 9.f / 16.f));
        r.y = std::floor((h - r.height) * 0.5f);
    }
    return r;
}

inline ScreenRect Screen::SafeAreaFor(int width, int height) {
    float w = float(width < 1 ? 1 : width), h = float(height < 1 ? 1 : height);
    ScreenRect r{0, 0, w, h};
    if (w * 3 < h * 4) return ViewRectFor(width, height);
    if (s_insets[0] >= 0 && s_insets[1] >= 0 && s_insets[2] >= 0 && s_insets[3] >= 0) {
        r = ScreenRect{s_insets[0], s_insets[2], w - s_insets[0] - s_insets[1],
                       h - s_insets[2] - s_insets[3]};
        if (r.width < 1 || r.height < 1) r = ScreenRect{0, 0, w, h};
        return r;
    }
    if (w * 10 > h * 19) {
        r.x = std::floor(w * 0.04f);
        r.width = w - 2 * r.x;
    }
    return r;
}

} // namespace ih
