// Enumerations whose names are written once, in the list their declaration is made from: every
// member reads back from its own name, authored spellings stay as they are, and bad input is
// refused without touching the target.
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/ButtonSound.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ih {
namespace {

template <class E> std::vector<std::string> AllNames() {
    std::vector<std::string> out;
    for (size_t i = 0; i < EnumNames<E>::kCount; ++i)
        out.push_back(EnumNames<E>::ToName(E(i)));
    return out;
}

// Every member's name gives the member back, names are distinct, and an unknown name (wrong case
// included) leaves the target as it was.
template <class E> void ExpectRoundTrip(const std::vector<std::string>& expected) {
    EXPECT_EQ(AllNames<E>(), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        E out = E(expected.size() - 1 - i);
        ASSERT_TRUE(EnumNames<E>::FromName(expected[i], out)) << expected[i];
        EXPECT_EQ(size_t(out), i) << expected[i];
    }
    E untouched = E(expected.size() - 1);
    EXPECT_FALSE(EnumNames<E>::FromName("", untouched));
    EXPECT_FALSE(EnumNames<E>::FromName("nosuchmember", untouched));
    std::string lower = expected[0];
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower != expected[0]) {
        EXPECT_FALSE(EnumNames<E>::FromName(lower, untouched)) << lower;
    }
    EXPECT_EQ(size_t(untouched), expected.size() - 1);
    // A value that is no member (a cast in code) reads as the first member.
    EXPECT_STREQ(EnumNames<E>::ToName(E(expected.size() + 3)), expected[0].c_str());
}

TEST(EnumNames, EachListGivesTheAuthoredSpellings) {
    ExpectRoundTrip<ButtonSoundMode>({"OneShot", "ToggleLoop"});
    ExpectRoundTrip<InputLineType>({"SingleLine", "MultiLine"});
    ExpectRoundTrip<CanvasRenderMode>({"ScreenSpace", "WorldSpace"});
    ExpectRoundTrip<CanvasScaleMode>({"ScaleWithScreenSize", "ConstantPixelSize", "Expand"});
    ExpectRoundTrip<SliderDirection>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    ExpectRoundTrip<TextAnchor>({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    ExpectRoundTrip<CurveWrapMode>({"Clamp", "Loop", "PingPong"});
    ExpectRoundTrip<PrimitiveType>({"Box", "Cylinder", "Sphere", "Cone", "Plane", "Capsule"});
    ExpectRoundTrip<CameraClear>({"SolidColor", "Depth", "Nothing"});
    ExpectRoundTrip<ParticleShape>({"Sphere", "Hemisphere", "Cone"});
    ExpectRoundTrip<ParticleBlend>({"Alpha", "Additive"});
    ExpectRoundTrip<ParticleSpace>({"World", "Local"});
    ExpectRoundTrip<TouchPhase>({"Began", "Moved", "Stationary", "Ended", "Canceled"});
}

TEST(EnumNames, KeyNamesCoverEveryKeyButTheCount) {
    EXPECT_EQ(EnumNames<KeyCode>::kCount, size_t(KeyCode::Count));
    const std::vector<std::string> names = AllNames<KeyCode>();
    for (size_t i = 0; i < names.size(); ++i) {
        KeyCode k = KeyCode::None;
        ASSERT_TRUE(keycode::FromName(names[i], k)) << names[i];
        EXPECT_EQ(size_t(k), i);
    }
    EXPECT_STREQ(keycode::Name(KeyCode::Alpha1), "Alpha1");
    EXPECT_STREQ(keycode::Name(KeyCode::KeypadEnter), "KeypadEnter");
    EXPECT_STREQ(keycode::Name(KeyCode::Back), "Back");
    EXPECT_STREQ(keycode::Name(KeyCode::Count), "None");
    KeyCode k = KeyCode::Space;
    EXPECT_FALSE(keycode::FromName("Count", k));
    EXPECT_EQ(k, KeyCode::Space);
}

} // namespace
} // namespace ih
