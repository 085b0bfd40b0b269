/*
 * Checks curve values between the keys, beyond them under the wrap modes, on degenerate key sets,
 * and after reading and writing JSON. The first two tests share one curve whose keys span 3 s,
 * from t=2 to t=5, so a time shifted by whole spans can be compared with one inside the keys.
 */
#include "engine/core/FieldVisitor.h"
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

// The four numbers of a key are time, value, incoming slope and outgoing slope.
AnimationCurve Wave(CurveWrapMode pre, CurveWrapMode post) {
    // 0 at t=2, 1 at t=3, 0 at t=5, with slopes, so the segments are true cubics.
    AnimationCurve c({{2, 0, 0, 2}, {3, 1, 0, 0}, {5, 0, -1, 0}});
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}

TEST(AnimationCurve, HermiteSegmentsPassThroughTheKeysWithTheirTangents) {
    AnimationCurve c = Wave(CurveWrapMode::Clamp, CurveWrapMode::Clamp);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0);
    // Mid-segment Hermite: (v0 + v1) / 2 + dt (out0 - in1) / 8.
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 0.5f + 1 * (2 - 0) / 8.f);
    // With dt = 2, out0 = 0 and in1 = -1 this is 0.5 + 0.25 = 0.75; the test above reaches 0.75
    // too, through dt = 1 and out0 = 2.
    EXPECT_FLOAT_EQ(c.Evaluate(4.f), 0.5f + 2 * (0 - -1) / 8.f);
    // The slope near a key matches its tangent.
    EXPECT_NEAR((c.Evaluate(2.001f) - c.Evaluate(2)) / 0.001f, 2.f, 0.01f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 1, 4, 3).Evaluate(1), 1.5f);
}

TEST(AnimationCurve, OutsideItsKeysItFollowsItsWrapModes) {
    AnimationCurve clamp = Wave(CurveWrapMode::Clamp, CurveWrapMode::Clamp);
    EXPECT_FLOAT_EQ(clamp.Evaluate(-100), 0);
    EXPECT_FLOAT_EQ(clamp.Evaluate(1e6f), 0);

    // With a span of 3, both 5.5 and -0.5 fold to 2.5, so times before the first key must wrap
    // upwards. 3002.5 lies 1000 spans on; floats there are about 0.00024 apart, hence the wider
    // tolerance.
    AnimationCurve loop = Wave(CurveWrapMode::Loop, CurveWrapMode::Loop);
    EXPECT_NEAR(loop.Evaluate(2.5f + 3), loop.Evaluate(2.5f), 1e-5);
    EXPECT_NEAR(loop.Evaluate(2.5f - 3), loop.Evaluate(2.5f), 1e-5);
    // Far into a session (game time in the thousands of seconds) the pattern keeps its phase.
    EXPECT_NEAR(loop.Evaluate(3002.5f), loop.Evaluate(2.5f), 1e-3);

    AnimationCurve pingPong = Wave(CurveWrapMode::Clamp, CurveWrapMode::PingPong);
    EXPECT_NEAR(pingPong.Evaluate(5 + 1), pingPong.Evaluate(5 - 1), 1e-5) << "mirrored after the last key";
    // 8.5 is two spans of 3 past 2.5: one span back, one forward again.
    EXPECT_NEAR(pingPong.Evaluate(8 + 0.5f), pingPong.Evaluate(2 + 0.5f), 1e-5)
        << "forward again after 2 spans";
    EXPECT_FLOAT_EQ(pingPong.Evaluate(-7), 0) << "before the first key it clamps";
}

TEST(AnimationCurve, DegenerateCurvesEvaluateSafely) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    AnimationCurve one({{1, 7, 0, 0}});
    one.postWrapMode = CurveWrapMode::Loop;
    EXPECT_FLOAT_EQ(one.Evaluate(100), 7);
    // Two keys at one time make a span of zero, which a plain modulo would turn into NaN; the test
    // asks just for a finite result.
    AnimationCurve step({{0, 1, 0, 0}, {0, 2, 0, 0}});
    step.postWrapMode = CurveWrapMode::Loop;
    EXPECT_TRUE(std::isfinite(step.Evaluate(5)));
    EXPECT_FLOAT_EQ(Wave(CurveWrapMode::Loop, CurveWrapMode::Loop).Evaluate(NAN), 0);
}

TEST(AnimationCurve, ReadsAndWritesAuthoredJson) {
    // The later key is authored first and preWrapMode is left out, so reading has to sort the keys
    // and keep the Clamp default.
    nlohmann::json j = {
        {"keys", {{{"time", 1}, {"value", 2}}, {{"time", 0}, {"value", 4}, {"outTangent", 1}}}},
        {"postWrapMode", "PingPong"}};
    AnimationCurve c;
    FieldVisitor reader(FieldVisitor::Mode::Read, &j, nullptr, "test");
    c.VisitFields(reader);
    EXPECT_TRUE(reader.errors().empty());
    ASSERT_EQ(c.keys.size(), 2u);
    EXPECT_FLOAT_EQ(c.keys[0].value, 4) << "sorted by time";
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 1);
    EXPECT_EQ(c.preWrapMode, CurveWrapMode::Clamp);
    EXPECT_EQ(c.postWrapMode, CurveWrapMode::PingPong);

    nlohmann::json out = nlohmann::json::object();
    FieldVisitor writer(FieldVisitor::Mode::Write, &out, nullptr, "test");
    c.VisitFields(writer);
    EXPECT_EQ(out["postWrapMode"], "PingPong");
    EXPECT_EQ(out["keys"][1]["value"], 2);

    // One error is expected for the unknown mode name; the absent keys add none.
    nlohmann::json bad = {{"preWrapMode", "Bounce"}};
    FieldVisitor badReader(FieldVisitor::Mode::Read, &bad, nullptr, "test");
    c.VisitFields(badReader);
    EXPECT_EQ(badReader.errors().size(), 1u);
}

} // namespace
} // namespace ih
