// Keyframed curves: cubic Hermite between keys with tangents per unit of time, clamped to
// the end keys outside them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/KeyframeCurve.h"

namespace tw::test {
namespace {

TEST(KeyframeCurveTest, HermiteBetweenKeysUsesTangentsPerUnitOfTime) {
    struct Case {
        const char* name;
        KeyframeCurve curve;
        float time;
        float value;
    };
    // Keys two seconds apart, so a tangent that is not scaled by the key spacing shows.
    const KeyframeCurve line = KeyframeCurve::Linear(1, 0, 3, 4);
    const KeyframeCurve smooth = KeyframeCurve::EaseInOut(1, 0, 3, 4);
    const KeyframeCurve bulge({{0, 0, 0, 3}, {1, 0, -3, 0}});
    const Case cases[] = {
        {"on the line", line, 1.5f, 1.0f},
        {"line midpoint", line, 2.0f, 2.0f},
        {"line at three quarters", line, 2.5f, 3.0f},
        {"flat tangents, midpoint", smooth, 2.0f, 2.0f},
        {"flat tangents, a quarter in", smooth, 1.5f, 4.0f * 0.15625f},  // 3s^2 - 2s^3
        {"at the first key", smooth, 1.0f, 0.0f},
        {"at the last key", smooth, 3.0f, 4.0f},
        // Rising out of the first key, falling into the last: 3 (h10 - h11).
        {"tangents only", bulge, 0.5f, 3 * (0.125f + 0.125f)},
        {"tangents only, a quarter in", bulge, 0.25f, 3 * (0.140625f + 0.046875f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6) << c.name;
    }
}

TEST(KeyframeCurveTest, ClampedOutsideTheKeysAndDefinedForFewKeys) {
    const KeyframeCurve curve({{0.5f, 2, 10, 10}, {1, 3, 10, 10}});
    EXPECT_EQ(curve.Evaluate(-100), 2.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 3.0f);
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::numeric_limits<float>::quiet_NaN())));

    EXPECT_EQ(KeyframeCurve().Evaluate(0.3f), 0.0f);
    const KeyframeCurve single({{4, 1.5f, 2, 2}});
    EXPECT_EQ(single.Evaluate(0), 1.5f);
    EXPECT_EQ(single.Evaluate(9), 1.5f);
}

TEST(KeyframeCurveTest, KeysAreKeptInTimeOrder) {
    KeyframeCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1, 5), 1);
    EXPECT_EQ(curve.AddKey(3, 30), 3);
    ASSERT_EQ(curve.Length(), 4u);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);
    // A second key at the same time makes a step: the later key holds from its time on.
    curve.AddKey(1, 7);
    EXPECT_EQ(curve.Evaluate(1.0f), 7.0f);
    EXPECT_LT(curve.Evaluate(0.999f), 5.1f);
}

}  // namespace
}  // namespace tw::test
